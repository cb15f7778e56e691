#!/bin/sh
# Prints the instructions that the engine's searches of the benchmark suite at
# one level execute, counted by valgrind's callgrind (only the searches: the
# program's start and the suite's set-up are left out).
#
#   sh bench/instructions.sh build/bench/search_bench [LEVEL, default 10]
set -e
bench="${1:?usage: instructions.sh SEARCH_BENCH [LEVEL]}"
level="${2:-10}"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=no \
    --toggle-collect='*engine_suite_run*' "$bench" --engine "$level" >/dev/null 2>&1
# The file's "totals:" line (older valgrinds write "summary:") holds the count.
sed -n 's/^\(totals\|summary\): *\([0-9]*\).*/\2/p' "$out" | head -n 1
