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
. "$root/bench/build_targets.sh"
build_targets "$build" match_bench endgame_table
bench="$build/bench/match_bench"
# The endgame table lies in the run folder, where the game reads it.
cd "$build/run"
. "$root/bench/worst_call.sh"
# One profile part per position of the suite.
worst_call worths '*worths_suite_run*' '*master_analyse_pits*' "$bench" --worths-suite
