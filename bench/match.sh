#!/bin/sh
# The master against level 10: one line per rule set and stone count (each
# opening played twice, the sides swapped; the four lines at once, in four
# processes), then the instructions of the master's costliest move over the benchmark suite,
# counted by valgrind's callgrind, and what that takes on the handheld (an
# ARM926 at 200 MHz, taken as 1.5 cycles per instruction).
#
#   sh bench/match.sh [BUILD folder, default build] [GAMES per line, default 100]
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
games="${2:-100}"
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target match_bench endgame_table >/dev/null
bench="$build/bench/match_bench"
# The endgame table lies in the run folder, where the game reads it.
cd "$build/run"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
pids=
for line in "awari 4" "awari 6" "mancala 4" "mancala 6"; do
    set -- $line
    "$bench" "$games" "$1" "$2" >"$dir/$1-$2" 2>/dev/null &
    pids="$pids $!"
done
for pid in $pids; do wait "$pid"; done
cat "$dir/awari-4" "$dir/awari-6" "$dir/mancala-4" "$dir/mancala-6"
# One profile part per move of the suite.
valgrind --tool=callgrind --callgrind-out-file="$dir/part" --collect-atstart=no \
    --toggle-collect='*master_suite_run*' --dump-after='*master_analyse*' \
    "$bench" --suite >/dev/null 2>&1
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
printf 'master worst_instructions=%s handheld_s=%d.%03d\n' "$worst" $((ms / 1000)) $((ms % 1000))
