#!/bin/sh
# The cost of W, every legal pit's worth at once: the instructions of the
# costliest position of the search benchmark's suite, counted by valgrind's
# callgrind, and what that takes on the handheld (an ARM926 at 200 MHz, taken
# as 1.5 cycles per instruction), beside the master's one move (bench/match.sh).
#
#   sh bench/worths_cost.sh [BUILD folder, default build]
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target match_bench endgame_table >/dev/null
bench="$build/bench/match_bench"
# The endgame table lies in the run folder, where the game reads it.
cd "$build/run"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# One profile part per position of the suite.
valgrind --tool=callgrind --callgrind-out-file="$dir/part" --collect-atstart=no \
    --toggle-collect='*worths_suite_run*' --dump-after='*master_analyse_pits*' \
    "$bench" --worths-suite >"$dir/out" 2>&1
key=totals
grep -q '^totals:' "$dir"/part* || key=summary
worst="$(cat "$dir"/part* | sed -n "s/^$key: *\([0-9]*\).*/\1/p" | {
    worst=0
    while read -r n; do
        if [ "$n" -gt "$worst" ]; then worst=$n; fi
    done
    echo "$worst"
})"
# Seconds to a thousandth, in integers: instructions x 1.5 / 200e6.
ms=$(( (worst * 15 / 10 + 100000) / 200000 ))
printf 'worths worst_instructions=%s handheld_s=%d.%03d\n' "$worst" $((ms / 1000)) $((ms % 1000))
