#!/bin/sh
# Plays the real program in a real X window, as a user would: ends the splash
# with a key, leaves the options with "Back to game", plays a move with the keys,
# saves a screenshot from the options, checks it against the expected game
# screen, then leaves through "Exit" and its confirmation. Each key waits for
# the window to show the screen the one before it brought: the game screens
# as the game's own code draws them for that play (expected_screen), the
# options by their backdrop and highlighted line.
# Usage: play_in_window.sh RUN_FOLDER SCREEN_CHECK_PROGRAM EXPECTED_SCREEN_PROGRAM
set -eu
run_folder="$1"
screen_check="$2"
expected_screen="$3"
limit=30 # seconds any one wait may take

work="$(mktemp -d /tmp/mancala-e2e-XXXXXX)"
. "$(dirname "$0")/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM # a killed run still takes its X server and game with it

fresh_run_folders
"$expected_screen" "$work/twin" "$work/expected" right move >/dev/null

start_window_game

into_the_game "$work/expected/0.png"
xdotool key Right # SOUTH's cursor to column 1
window_shows "SOUTH's cursor on column 1" is "$work/expected/1.png"
xdotool key Return # SOUTH plays that pit; the computer answers
window_shows "the move and the computer's answer" is "$work/expected/2.png"
xdotool key Escape # the options
options_show $BACK_LINE
for line in $RESIGN_LINE $NEW_GAME_LINE $HELP_LINE $SCREENSHOT_LINE; do
    xdotool key Up
    options_show "$line"
done
screenshot_is "$work/expected/2.png"
exit_after_screenshot
echo "played, saved a matching screenshot and left with status 0"
