#!/bin/sh
# What a frame of the game screen costs: builds the handheld configuration for
# this machine (unscaled screen, Release) in BUILD_DIR, then counts with
# valgrind's callgrind the instructions of three frames drawn and presented on
# SDL's dummy screen: a full redraw after another screen, the frame after one
# sown stone, and one cursor step. The handheld's 200 MHz ARM9 needs about 1.5
# cycles an instruction, which gives the estimate of the full frame there. A
# second line counts the options after one step of the highlight and a help
# page scrolled by one line.
#
#   sh bench/frame_cost.sh [BUILD_DIR, default build-handheld]
set -e
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$source_dir/build-handheld}"
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMANCALA_HANDHELD=ON >/dev/null
cmake --build "$build" -j2 --target frame_bench run_folder >/dev/null
bench="$(cd "$build" && pwd)/bench/frame_bench"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# One profile part per measured frame, written after each, in the program's order.
(cd "$build/run" && SDL_VIDEODRIVER=dummy valgrind --tool=callgrind \
    --callgrind-out-file="$dir/part" --collect-atstart=no \
    --toggle-collect=frame_bench_measured --dump-after=frame_bench_measured \
    "$bench" >/dev/null 2>&1)
# Each part's "totals:" line holds its count (older valgrinds write only "summary:").
count() {
    sed -n 's/^totals: *\([0-9]*\).*/\1/p; s/^summary: *\([0-9]*\).*/\1/p' "$dir/part.$1" | head -n 1
}

stone="$(count 1)"
cursor="$(count 2)"
full="$(count 3)"
ms="$(awk -v n="$full" 'BEGIN { printf "%.1f", n * 1.5 / 200e3 }')"
echo "frame full_instructions=$full stone_instructions=$stone cursor_instructions=$cursor handheld_ms=$ms"
echo "screens menu_instructions=$(count 4) help_instructions=$(count 5)"
