#!/bin/sh
# Prints the instructions that the engine's searches of the benchmark suite at
# one level execute, counted by valgrind's callgrind (only the searches: the
# program's start and the suite's set-up are left out), and on a second line
# the instructions of the costliest single search of the suite.
#
#   sh bench/instructions.sh build/bench/search_bench [LEVEL, default 10]
set -e
bench="${1:?usage: instructions.sh SEARCH_BENCH [LEVEL]}"
level="${2:-10}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# One profile part per search: callgrind writes a part after each call.
valgrind --tool=callgrind --callgrind-out-file="$dir/part" --collect-atstart=no \
    --toggle-collect='*engine_suite_run*' --dump-after='*search_best_move*' \
    "$bench" --engine "$level" >/dev/null 2>&1
# Each part's "totals:" line holds its count (older valgrinds write only "summary:").
key=totals
grep -q '^totals:' "$dir"/part* || key=summary
# Summed in the shell's integers: awk's floating point prints big totals as 4.93703e+09.
cat "$dir"/part* | sed -n "s/^$key: *\([0-9]*\).*/\1/p" | {
    total=0 worst=0
    while read -r n; do
        total=$((total + n))
        if [ "$n" -gt "$worst" ]; then worst=$n; fi
    done
    echo "$total"
    echo "$worst"
}
