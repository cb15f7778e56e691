#!/bin/sh
# Installs, from Debian's packages, whatever the build, the tests and the
# end-to-end run need and this machine lacks. Needs root (or sudo).
set -e
packages="cmake g++ clang libclang-rt-dev pkg-config libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libpng-dev googletest libgtest-dev xvfb xdotool xfonts-base valgrind"
missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo"
echo "Installing:$missing"
$as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq $missing
