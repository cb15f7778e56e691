#!/bin/sh
# Plays a whole game of the real program in a real X window with the mouse, as
# a desktop user would: taps (clicks) in the options set the Mancala rules and
# start a new game, every move is a click on a pit through the doubled window,
# and at the end a drag over the options highlights "Save Screenshot", which a
# key then activates. Before each click the window must show the game screen
# of the same game played without a window (mouse_game), and the screenshot
# must show its final screen.
# Usage: mouse_game.sh RUN_FOLDER SCREEN_CHECK_PROGRAM MOUSE_GAME_PROGRAM
set -eu
run_folder="$1"
screen_check="$2"
mouse_game="$3"
limit=30 # seconds any one wait may take

work="$(mktemp -d /tmp/mancala-e2e-mouse-XXXXXX)"
. "$(dirname "$0")/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM # a killed test still takes its X server and game with it

fresh_run_folders
"$mouse_game" "$work/twin" "$work/expected" >"$work/plan"
[ -s "$work/plan" ] || { echo "no plan for the game"; exit 1; }
last="$(wc -l <"$work/plan")"

start_window_game

# Screen pixel (x, y) of the game, in window coordinates.
click_at() {
    xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) click 1
}
move_to() {
    xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale))
}

window_shows "the splash" is "$work/run/splash.png"
xdotool key Return # ends the splash
options_show $BACK_LINE
# A tap is read over two polls, the press and the lift: the game must have
# read both before the next tap comes, or it sees one long press.
click_at 120 29 # "Game rules": a tap on its right half switches Awari to Mancala
options_show $RULES_LINE
wait_until_settled
click_at 40 99 # "New game"
window_shows "a new game" is "$work/expected/0.png"

moves=0
while read -r column; do
    # What is clicked while a move is shown or the computer thinks is not a move.
    wait_until_settled
    click_at $((10 + 50 * column + 25)) 131
    moves=$((moves + 1))
    window_shows "the game after move $moves" is "$work/expected/$moves.png"
done <"$work/plan"

# The options, and a drag from "Back to game" up to "Save Screenshot": each item
# under the stylus is highlighted, and the lift activates nothing.
xdotool key Escape
options_show $NEW_GAME_LINE
# Real pointer events (XTEST): SDL does not take the button events that xdotool
# sends to a window directly.
move_to 40 119
xdotool mousedown 1
options_show $BACK_LINE
while read -r y line; do
    move_to 40 "$y"
    options_show "$line"
done <<STEPS
109 $RESIGN_LINE
99 $NEW_GAME_LINE
79 $HELP_LINE
59 $SCREENSHOT_LINE
STEPS
xdotool mouseup 1
wait_until_settled
xdotool key Return # acts on the highlighted item: the screenshot of the game screen

shot="$work/run/scr/screenshot_0.png"
poll_until "the screenshot (the drag did not reach the item?)" screenshot_written "$shot"
"$screen_check" picture "$shot" is "$work/expected/$last.png" || {
    echo "the screenshot is not the final screen of the game played without a window"; exit 1; }

# Out through the options: a tap on "Exit", then the confirming key. The game
# takes a button again only 200 ms after it last took it, and it took Escape
# last; Down, which does nothing on the game screen, comes between.
window_shows "the game after the screenshot" is "$work/expected/$last.png"
xdotool key Down Escape
options_show $SCREENSHOT_LINE
click_at 20 149
exit_confirmation_shows
xdotool key Return

wait_for_clean_exit
echo "played $moves moves with the mouse to the same end as without a window, and left with status 0"
