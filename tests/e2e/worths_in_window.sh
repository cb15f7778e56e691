#!/bin/sh
# Every pit's worth in the real window: a Mancala game taken up from its save
# with 9 stones left on the board, W pressed, the worths shown by the mover's
# row as the game's own code draws them (worths_case checks each against the
# exact solver), W again hides them; a screenshot from the options saves what
# the window showed with them. Each key waits for the window to show what the
# one before brought.
# Usage: worths_in_window.sh RUN_FOLDER SCREEN_CHECK_PROGRAM WORTHS_CASE_PROGRAM [KEEP_SHOT]
set -eu
run_folder="$1"
screen_check="$2"
worths_case="$3"
keep_shot="${4:-}" # where to copy the screenshot, for a look at it
limit=30 # seconds any one wait may take

work="$(mktemp -d /tmp/mancala-e2e-XXXXXX)"
. "$(dirname "$0")/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM

cp -r "$run_folder" "$work/run"
rm -rf "$work/run/mancala.cfg" "$work/run/mancala.sav" "$work/run"/scr/* "$work/run"/records/*
cp -r "$work/run" "$work/twin"
mkdir "$work/expected"
"$worths_case" "$work/run" "$work/twin" "$work/expected"

start_window_game

window_shows "the splash" is "$work/run/splash.png"
xdotool key Return # ends the splash
options_show $BACK_LINE
xdotool key Return # "Back to game"
window_shows "the game taken up from its save" is "$work/expected/0.png"
xdotool key w
window_shows "every legal pit's worth" is "$work/expected/1.png"
# The game takes a key again only 200 ms after it last took it; Down, which
# does nothing on the game screen, comes between.
xdotool key Down w
window_shows "the worths hidden" is "$work/expected/0.png"
xdotool key Down w
window_shows "the worths shown again" is "$work/expected/1.png"
xdotool key Escape
options_show $BACK_LINE
for line in $RESIGN_LINE $NEW_GAME_LINE $HELP_LINE $SCREENSHOT_LINE; do
    xdotool key Up
    options_show "$line"
done
xdotool key Return # "Save Screenshot"
shot="$work/run/scr/screenshot_0.png"
poll_until "the screenshot" screenshot_written "$shot"
"$screen_check" picture "$shot" is "$work/expected/1.png" || {
    echo "the screenshot is not the game screen with the worths"; exit 1; }
[ -z "$keep_shot" ] || cp "$shot" "$keep_shot"
echo "every pit's worth shown and hidden in the window, as the solver has them"
