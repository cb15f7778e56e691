#!/bin/sh
# Remakes src/ui/level_table.cpp, the levels' scores the options show: every
# level against the next one up, level 10 against the master.
#
#   sh bench/level_table.sh [BUILD folder, default build] [GAMES a pair, default 200]
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
games="${2:-200}"
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target level_table endgame_table >/dev/null
# The master reads its endgame table from the run folder, as in the game.
cd "$build/run"
"$build/bench/level_table" "$games" "$root/src/ui/level_table.cpp"
