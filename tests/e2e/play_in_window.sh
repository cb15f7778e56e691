#!/bin/sh
# Plays the real program in a real X window, as a user would: ends the splash
# with a key, leaves the options with "Back to game", plays a move with the keys,
# saves a screenshot from the options, checks it against the expected game
# screen, then leaves through "Exit" and its confirmation.
# Usage: play_in_window.sh RUN_FOLDER EXPECTED_SCREEN_PROGRAM
set -eu
run_folder="$1"
expected_screen="$2"
limit=30 # seconds any one step may take

work="$(mktemp -d /tmp/mancala-e2e-XXXXXX)"
. "$(dirname "$0")/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM # a killed run still takes its X server and game with it

# A fresh copy of the run folder: pictures, help text, an empty scr, no saved settings.
cp -r "$run_folder" "$work/run"
rm -f "$work/run/mancala.cfg" "$work/run"/scr/*

start_window_game

press() { xdotool key --delay 150 "$@"; }

press Return               # ends the splash
press Return               # "Back to game" is highlighted when the options open
press Right Return         # SOUTH plays the pit in column 1; the computer answers
press Escape               # the options again
press Up Up Up Up Return   # "Save Screenshot"

shot="$work/run/scr/screenshot_0.png"
waited=0
# Complete once its closing IEND chunk is there.
until [ -f "$shot" ] && tail -c 12 "$shot" | grep -q IEND; do
    waited=$((waited + 1)); [ "$waited" -le $((limit * 10)) ] || { echo "no screenshot written"; cat "$work/game.log"; exit 1; }
    sleep 0.1
done
"$expected_screen" "$work/run" "$shot"

# The options again, "Save Screenshot" still highlighted. The game ignores the
# same buttons pressed again within 200 ms of their last use, and the first
# Escape may have been taken only just before the screenshot: hold this one.
xdotool keydown Escape
sleep 0.4
xdotool keyup Escape
press Down Down Down Down Down Down Return   # "Exit"
press Return                  # confirms

wait_for_clean_exit
echo "played, saved a matching screenshot and left with status 0"
