#!/bin/sh
# Remakes src/ui/level_table.cpp, the levels' scores the options show: every
# level against the next one up, level 10 against the master.
#
#   sh bench/level_table.sh [BUILD folder, default build] [GAMES a pair, default 200]
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
games="${2:-200}"
. "$root/bench/build_targets.sh"
build_targets "$build" level_table endgame_table
# The master reads its endgame table from the run folder, as in the game.
cd "$build/run"
"$build/bench/level_table" "$games" "$root/src/ui/level_table.cpp"
