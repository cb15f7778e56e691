#!/bin/sh
# Start positions solved exactly by the master's search: one line each, the
# worth for the player who moves first. Published values for Kalah with six
# pits: 4 stones +8 (empty capture +10), 5 stones +10 (+12).
#
#   sh bench/solve.sh [BUILD folder, default build] [STONES..., default 4]
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
[ $# -gt 0 ] && shift
stones="${*:-4}"
. "$root/bench/build_targets.sh"
build_targets "$build" solve_bench
for n in $stones; do
    # The endgames kept in memory: positions with up to 4 stones a pit and 2
    # more on the board (18 stones, 86 MB, with 4 a pit; 22, 548 MB, with 5):
    # larger tables cost more to fill than they save the search.
    endgame=$((4 * n + 2))
    for rules in kalah kalah_empty_capture; do
        # 2^26 entries of the master's table (1.5 GB) keep the search from redoing its work.
        "$build/bench/solve_bench" "$rules" "$n" 26 "$endgame"
    done
done
