#!/bin/sh
# A board set up and every pit's worth, in the real window: the options'
# "Set up board" editor given a Mancala position with 9 stones left on the
# board, "Play from here", W shows the worths by the mover's row as the game's
# own code draws them (worths_case checks each against the exact solver), W
# again hides them, a screenshot from the options saves them; then "Exit", and
# the program started again takes the game up from its save. Each key waits
# for the window to show what the one before brought.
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

fresh_run_folders
"$worths_case" "$work/run" "$work/twin" "$work/expected" "$work/keys.txt"

start_window_game
window_shows "the splash" is "$work/run/splash.png"
xdotool key Return # ends the splash
options_show $BACK_LINE
options_down $BACK_LINE $SET_UP_LINE
xdotool key Return # "Set up board"
# The editor's cursor, a cyan frame, on SOUTH's first pit.
window_shows "the board editor" colour 0 255 255 12 108 57 109
# shellcheck disable=SC2046 # one key a word
xdotool key --delay 20 $(cat "$work/keys.txt") # the position, then "Play from here"
window_shows "the game from the set-up board" is "$work/expected/0.png"
xdotool key w
window_shows "every legal pit's worth" is "$work/expected/1.png"
# The game takes a key again only 200 ms after it last took it; Down, which
# does nothing on the game screen, comes between.
xdotool key Down w
window_shows "the worths hidden" is "$work/expected/0.png"
xdotool key Down w
window_shows "the worths shown again" is "$work/expected/1.png"
xdotool key Escape # the options, highlight where it was left: "Set up board"
options_show $SET_UP_LINE
options_down $SET_UP_LINE $SCREENSHOT_LINE # down round the top
screenshot_is "$work/expected/1.png"
[ -z "$keep_shot" ] || cp "$work/run/scr/screenshot_0.png" "$keep_shot"
exit_after_screenshot
stop_xserver

# The program again, in the same folder: the game is taken up from its save.
start_window_game
window_shows "the splash" is "$work/run/splash.png"
xdotool key Return
options_show $BACK_LINE
xdotool key Return # "Back to game"
window_shows "the set-up game taken up from its save" is "$work/expected/0.png"
echo "set up, every pit's worth shown as the solver has it, kept across a restart"
