#!/bin/sh
# Plays a whole game of the real program in a real X window with the mouse, as
# a desktop user would: taps (clicks) in the options set the Mancala rules and
# start a new game, every move is a click on a pit through the doubled window,
# and at the end a drag over the options highlights "Save Screenshot", which a
# key then activates. The screenshot must show the final screen of the same
# game played without a window.
# Usage: mouse_game.sh RUN_FOLDER MOUSE_GAME_PROGRAM
set -eu
run_folder="$1"
mouse_game="$2"
limit=30  # seconds any one wait may take
scale=2   # the window shows every screen pixel as a 2x2 square
margin=0.8 # seconds beyond the game's own pauses before the next click

work="$(mktemp -d /tmp/mancala-e2e-mouse-XXXXXX)"
. "$(dirname "$0")/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM # a killed test still takes its X server and game with it

cp -r "$run_folder" "$work/run"
rm -f "$work/run/mancala.cfg" "$work/run"/scr/*
"$mouse_game" plan "$work/run" >"$work/plan"
[ -s "$work/plan" ] || { echo "no plan for the game"; exit 1; }
# The plan's own play kept its game; the window game must start from none.
rm -rf "$work/run/mancala.sav" "$work/run/records"
mkdir "$work/run/records"

start_window_game

# Screen pixel (x, y) of the game, in window coordinates.
click_at() {
    xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) click 1
}
move_to() {
    xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale))
}

xdotool key --delay 150 Return # ends the splash
sleep 0.5
click_at 120 29  # "Game rules": a tap on it switches Awari to Mancala
sleep 0.5
click_at 40 99   # "New game"
sleep 1

moves=0
while read -r column busy_ms; do
    click_at $((10 + 50 * column + 25)) 131
    moves=$((moves + 1))
    sleep "$(echo "$busy_ms" | awk -v m="$margin" '{ print $1 / 1000 + m }')"
done <"$work/plan"

# The options, and a drag from "Back to game" up to "Save Screenshot": each item
# under the stylus is highlighted, the lift is a swipe and activates nothing.
xdotool key Escape
sleep 0.5
# Real pointer events (XTEST): SDL does not take the button events that xdotool
# sends to a window directly.
move_to 40 119
xdotool mousedown 1
for y in 109 99 89 79 69 59; do
    sleep 0.05
    move_to 40 "$y"
done
sleep 0.05
xdotool mouseup 1
sleep 0.5
xdotool key Return # acts on the highlighted item: the screenshot of the game screen

shot="$work/run/scr/screenshot_0.png"
waited=0
until [ -f "$shot" ] && tail -c 12 "$shot" | grep -q IEND; do
    waited=$((waited + 1)); [ "$waited" -le $((limit * 10)) ] || { echo "no screenshot written: the drag did not reach the item"; cat "$work/game.log"; exit 1; }
    sleep 0.1
done
"$mouse_game" check "$work/run" "$shot"

# Out through the options: a tap on "Exit", then the confirming key.
xdotool key Escape
sleep 0.5
click_at 20 149
sleep 0.5
xdotool key Return

wait_for_clean_exit
echo "played $moves moves with the mouse to the same end as without a window, and left with status 0"
