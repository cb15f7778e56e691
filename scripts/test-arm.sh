#!/bin/sh
# Cross-builds the game and its tests for the handheld's processor (ARM926EJ-S,
# ARMv5TE, armel) and runs the whole suite under qemu-arm.
#
# Installs the cross compiler and qemu-user from Debian, then assembles the
# target's sysroot in build-arm/sysroot from Debian's armel packages through a
# private apt configuration (its own lists, cache and an empty package
# database in build-arm/apt): the host's own package state stays as it was.
# The X-window tests need a display and are left out; in their place the
# handheld build plays a scripted session under the emulator, and its
# screenshot must match, pixel for pixel, the one the same session gives on
# this machine.
set -e
cd "$(dirname "$0")/.."
. scripts/stage.sh
top="$(pwd)"
# What the native build needs, and the cross compiler and the user-mode emulator.
sh scripts/install-deps.sh arm
. scripts/packages.sh
jobs="$(nproc)"

build="$top/build-arm"
sysroot="$build/sysroot"
apt="$build/apt"
# What the build links against, as on this machine; apt adds what these need in turn.
wanted="libc6-dev $libraries"

if [ "$(cat "$sysroot/.packages" 2>/dev/null)" != "$wanted" ]; then
    stage "Assembling the armel sysroot in $sysroot"
    rm -rf "$apt" "$sysroot"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" \
        "$apt/preferences.d" "$apt/debs" "$sysroot"
    : >"$apt/status"
    # The host's package sources, read for armel instead of the host's architecture.
    [ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$apt/sources.list"
    [ -f "$apt/sources.list" ] || : >"$apt/sources.list"
    for source in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$source" ] && cp "$source" "$apt/sources.list.d/"
    done
    cat >"$apt/apt.conf" <<CONF
APT::Architecture "armel";
APT::Architectures { "armel"; };
APT::Install-Recommends "false";
APT::Install-Suggests "false";
Dir::State "$apt";
Dir::State::lists "$apt/lists";
Dir::State::status "$apt/status";
Dir::Cache "$apt/cache";
Dir::Etc::sourcelist "$apt/sources.list";
Dir::Etc::sourceparts "$apt/sources.list.d";
Dir::Etc::preferences "$apt/preferences";
Dir::Etc::preferencesparts "$apt/preferences.d";
Debug::NoLocking "true";
APT::Sandbox::User "root";
#clear APT::Update::Post-Invoke-Success;
#clear APT::Update::Post-Invoke;
#clear DPkg::Pre-Invoke;
#clear DPkg::Post-Invoke;
CONF
    export APT_CONFIG="$apt/apt.conf"
    apt-get update -qq
    # The resolver picks the closure of dependencies against the empty package
    # database; apt-get download fetches exactly those.
    apt-get install -s -qq $wanted | sed -n 's/^Inst \([^ ]*\) .*/\1/p' >"$apt/closure"
    echo "$(wc -l <"$apt/closure") packages"
    (cd "$apt/debs" && xargs apt-get download -qq <"$apt/closure")
    unset APT_CONFIG
    for deb in "$apt"/debs/*.deb; do
        dpkg-deb -x "$deb" "$sysroot"
    done
    # Absolute links point into the host; make them point within the sysroot.
    find "$sysroot" -type l | while read -r link; do
        target="$(readlink "$link")"
        case "$target" in
        /*) ln -snfr "$sysroot$target" "$link" ;;
        esac
    done
    rm -rf "$apt/debs" "$apt/cache"
    echo "$wanted" >"$sysroot/.packages"
fi

stage "The handheld build's scripted session on this machine"
cmake -S . -B "$build/native" -DCMAKE_BUILD_TYPE=Release -DMANCALA_HANDHELD=ON >/dev/null
cmake --build "$build/native" -j"$jobs" --target handheld_session run_folder
"$build/native/tests/handheld_session" "$build/native/run" --save "$build/native-session.png"

stage "Cross build for the ARM926EJ-S, the game's own code as C++98"
cmake -S . -B "$build/target" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/arm926ejs-linux-gnueabi.cmake" -DMANCALA_SYSROOT="$sysroot" \
    -DMANCALA_HANDHELD=ON -DMANCALA_CXX98=ON \
    -DMANCALA_SESSION_REFERENCE="$build/native-session.png" >/dev/null
cmake --build "$build/target" -j"$jobs"
arm-linux-gnueabi-readelf -A "$build/target/mancala" | grep -E "Tag_CPU_(name|arch):"

stage "What the handheld program takes from the device's libraries, against docs/device-functions.txt"
sh scripts/check-device-functions.sh "$build/target/mancala"

stage "The card's zip from the handheld build"
sh scripts/release.sh "$build/target"

stage "Pictures drawn under qemu-arm, byte for byte as on this machine"
(cd "$build/native/run" && find . -name '*.png' ! -path './scr/*') | while read -r picture; do
    cmp "$build/native/run/$picture" "$build/target/run/$picture" || exit 1
done
echo "$(cd "$build/target/run" && find . -name '*.png' ! -path './scr/*' | wc -l) pictures the same"

stage "Sounds made under qemu-arm, byte for byte as on this machine"
(cd "$build/native/run" && find . -name '*.wav') | while read -r sound; do
    cmp "$build/native/run/$sound" "$build/target/run/$sound" || exit 1
done
echo "$(cd "$build/target/run" && find . -name '*.wav' | wc -l) sounds the same"

stage "Endgame tables solved under qemu-arm, byte for byte as on this machine"
for table in awari_endgame.bin oware_endgame.bin; do
    cmp "$build/native/run/$table" "$build/target/run/$table" || exit 1
done
echo "2 endgame tables the same"

stage "Tests under qemu-arm"
ctest --test-dir "$build/target" --output-on-failure -j"$jobs"
stage_end
