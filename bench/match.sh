#!/bin/sh
# The master against level 10: one line per rule set and stone count, then the
# instructions of the master's costliest move over the benchmark suite,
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
"$bench" "$games"
. "$root/bench/worst_call.sh"
# One profile part per move of the suite.
worst_call master '*master_suite_run*' '*master_analyse*' "$bench" --suite
