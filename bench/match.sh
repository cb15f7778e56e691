#!/bin/sh
# The master against level 10: one line per rule set and stone count (each
# opening played twice, the sides swapped; every line at once, one process
# each), then the instructions of the master's costliest move over the benchmark suite,
# counted by valgrind's callgrind, and what that takes on the handheld (an
# ARM926 at 200 MHz, taken as 1.5 cycles per instruction).
#
#   sh bench/match.sh [BUILD folder, default build] [GAMES per line, default 100]
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
games="${2:-100}"
. "$root/bench/build_targets.sh"
build_targets "$build" match_bench endgame_table
bench="$build/bench/match_bench"
# The endgame table lies in the run folder, where the game reads it.
cd "$build/run"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
pids=
lines="awari-4 awari-6 mancala-4 mancala-6 oware-4 oware-6 kalah-4 kalah-6
kalah_empty_capture-4 kalah_empty_capture-6"
for line in $lines; do
    "$bench" "$games" "${line%-*}" "${line##*-}" >"$dir/$line" 2>/dev/null &
    pids="$pids $!"
done
for pid in $pids; do wait "$pid"; done
for line in $lines; do cat "$dir/$line"; done
. "$root/bench/worst_call.sh"
# One profile part per move of the suite.
worst_call master '*master_suite_run*' '*master_analyse*' "$bench" --suite
