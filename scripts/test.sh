#!/bin/sh
# Installs what is missing, builds and runs every test: the fuzzers of the file
# readers for a bounded time, then the test suite as built for play, then again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and last cross-built
# for the handheld's ARM processor under qemu-arm (scripts/test-arm.sh). The
# game's own code is also compiled once as C++11. Any failure, crash or
# sanitizer report fails the run.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
jobs="$(nproc)"

echo "== Fuzzing the file readers"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DMANCALA_FUZZ=ON \
    -DMANCALA_SANITIZE=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_targets
for fuzzer in build-fuzz/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    name="$(basename "$fuzzer")"
    mkdir -p "build-fuzz/corpus/$name"
    if ! "$fuzzer" "build-fuzz/corpus/$name" -max_total_time="${FUZZ_SECONDS:-30}" \
            -max_len=4096 >"build-fuzz/$name.log" 2>&1; then
        tail -n 40 "build-fuzz/$name.log"
        echo "$name found a failure"
        exit 1
    fi
    echo "$name: $(grep -c . "build-fuzz/$name.log") log lines, no failure"
done

echo "== The game's own code as C++11, as older handheld compilers take it"
cmake -S . -B build-cxx11 -DCMAKE_BUILD_TYPE=Release -DMANCALA_CXX11=ON -DMANCALA_TESTS=OFF >/dev/null
cmake --build build-cxx11 -j"$jobs" --target mancala

echo "== Tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMANCALA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

echo "== Cross build for the handheld's processor, tests under qemu-arm"
sh scripts/test-arm.sh
