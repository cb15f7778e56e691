#!/bin/sh
# How much processor the real program takes while it waits for its player:
# runs it in a virtual X server (Xvfb), walks it with xdotool to the options,
# the game screen, the help pager and the exit confirmation, and on each one
# reads its user and system time from /proc over a quiet spell.
# Usage: idle_cpu.sh RUN_FOLDER [SECONDS_PER_SCREEN]
# Prints one line per screen: the share of one processor core, in percent.
set -eu
run_folder="$1"
seconds="${2:-10}"
limit=30 # seconds the program may take to open its window

work="$(mktemp -d /tmp/mancala-idle-XXXXXX)"
. "$(dirname "$0")/../tests/e2e/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM # a killed run still takes its X server and game with it

# A fresh copy of the run folder, without saved settings: Human vs CPU, Awari.
cp -r "$run_folder" "$work/run"
rm -f "$work/run/mancala.cfg"

start_window_game

press() { xdotool key --delay 200 "$@"; sleep 1; }

ticks_per_second="$(getconf CLK_TCK)"
# User plus system time of the game so far, in clock ticks (fields 14 and 15
# of /proc/PID/stat, counted after the closing parenthesis of its name).
cpu_ticks() {
    sed 's/.*) //' "/proc/$game/stat" | awk '{ print $12 + $13 }'
}

measure() {
    before="$(cpu_ticks)"
    sleep "$seconds"
    after="$(cpu_ticks)"
    awk -v used=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" -v name="$1" \
        'BEGIN { printf "%-18s %5.1f %% of one core\n", name, 100 * used / (hz * s) }'
}

press Return                # ends the splash: the options, "Back to game" highlighted
measure "options"
press Return                # the game screen, the human (SOUTH) to move
measure "game screen"
press Escape Up Up Up Return # the options again, up to "Help", opened
measure "help pager"
press Escape Down Down Down Down Down Return # back to the options, down to "Exit"
measure "exit confirmation"
press Escape                # cancels
