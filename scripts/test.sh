#!/bin/sh
# Installs what is missing, builds and runs every test: the fuzzers (the file
# readers, and the game's loops played with arbitrary input) for a bounded
# time, each from the seeds in fuzz/corpus, printing the coverage each reached;
# then the test suite as built for play, then again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and last cross-built for the handheld's ARM
# processor under qemu-arm (scripts/test-arm.sh), which also checks what the
# handheld program takes from the device's libraries and makes the card's zip.
# Before the tests, the game's own code is compiled as C++98 under g++ and
# clang++, as the handheld kits take it. The X-window tests run in the first
# pass only. Each stage prints its wall-clock time. Any failure, crash or
# sanitizer report fails the run.
set -e
cd "$(dirname "$0")/.."
. scripts/stage.sh
started="$(date +%s)"
sh scripts/install-deps.sh
jobs="$(nproc)"

stage "Fuzzing the file readers and the game's loops"
# RelWithDebInfo: the play fuzzer runs whole game loops, and speed buys inputs.
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMANCALA_FUZZ=ON \
    -DMANCALA_SANITIZE=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_targets
for fuzzer in build-fuzz/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    name="$(basename "$fuzzer")"
    # The seeds kept in the repository start a scratch corpus in the build folder,
    # so what the fuzzer adds never lands in the work tree.
    corpus="build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    if [ -d "fuzz/corpus/$name" ]; then
        cp fuzz/corpus/"$name"/* "$corpus"/
    fi
    options="-max_len=4096"
    # The game's own allocations live for the run; a whole game per input is
    # slow enough without running each one twice to look for leaks.
    # A game loop that never comes back to a poll must fail the run, not stall it.
    [ "$name" = fuzz_play ] && options="-max_len=2048 -detect_leaks=0 -timeout=60"
    # A picture that makes the loader hang must fail the run, not stall it.
    [ "$name" = fuzz_picture ] && options="-max_len=4096 -timeout=10"
    # Long saves too: the seeds of 10,000 moves are about 22 KB each.
    [ "$name" = fuzz_save ] && options="-max_len=32768 -timeout=10"
    # A record replays its moves as the save does.
    [ "$name" = fuzz_record ] && options="-max_len=8192 -timeout=10"
    # shellcheck disable=SC2086
    if ! "$fuzzer" "$corpus" -max_total_time="${FUZZ_SECONDS:-30}" $options \
            >"build-fuzz/$name.log" 2>&1; then
        tail -n 40 "build-fuzz/$name.log"
        echo "$name found a failure"
        exit 1
    fi
    # The last status line: coverage reached, features, corpus size.
    reached="$(grep -E '^#[0-9]+' "build-fuzz/$name.log" | tail -n 1 |
        sed -E 's/.*(cov: [0-9]+).*(ft: [0-9]+).*(corp: [0-9]+)[^ ]*.*/\1 \2 \3 inputs/')"
    runs="$(grep -E '^Done [0-9]+ runs' "build-fuzz/$name.log" | sed -E 's/Done ([0-9]+) runs.*/\1/')"
    echo "$name: ${reached:-no status line}, ${runs:-?} runs, no failure"
done

stage "Include graph of src/: no cycle, no layer reached from below"
python3 tools/include_graph.py

stage "The game's own code as C++98, under g++ and clang++"
sh scripts/check-cxx98.sh

stage "Tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

stage "Tests under AddressSanitizer and UndefinedBehaviorSanitizer (the X-window ones ran above)"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMANCALA_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE window

stage "Cross build for the handheld's processor, tests under qemu-arm"
sh scripts/test-arm.sh
stage_end
echo "== All stages: $(($(date +%s) - started)) s"
