#!/bin/sh
# Takes back a turn in the real program's window while the computer thinks:
# Human vs CPU at Normal speed, SOUTH plays a pit, and Page Up goes while the
# window shows "CPU Thinking" over SOUTH's move. Once the computer has
# answered, the game must be back at its start, SOUTH to move, the window
# showing the opening screen, with both moves kept in the save to play again.
# Each key waits for the window to show the screen the one before it brought.
# Usage: take_back_in_window.sh RUN_FOLDER SCREEN_CHECK_PROGRAM EXPECTED_SCREEN_PROGRAM
set -eu
run_folder="$1"
screen_check="$2"
expected_screen="$3"
limit=30 # seconds any one wait may take

work="$(mktemp -d /tmp/mancala-take-back-XXXXXX)"
. "$(dirname "$0")/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM

cp -r "$run_folder" "$work/run"
rm -rf "$work/run/mancala.sav" "$work/run"/scr/* "$work/run"/records/*
printf 'mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n' \
    >"$work/run/mancala.cfg"
cp -r "$work/run" "$work/twin"
mkdir "$work/expected"
"$expected_screen" "$work/twin" "$work/expected" right sow >/dev/null

# The save: both moves kept, none of them in effect.
taken_back() {
    grep -qx 'played=0' "$1" && grep -Eqx 'moves=[0-9]+ [0-9]+' "$1"
}

start_window_game
into_the_game "$work/expected/0.png"
xdotool key Right # SOUTH's cursor to column 1
window_shows "SOUTH's cursor on column 1" is "$work/expected/1.png"
xdotool key Return # SOUTH sows that pit; then the computer thinks for 1.5 s
window_shows "\"CPU Thinking\" over SOUTH's move" is "$work/expected/2.png"
xdotool key Prior # Page Up: take back
poll_until "the save to hold both moves taken back" taken_back "$work/run/mancala.sav"
window_shows "the game back at its start" is "$work/expected/0.png"

xdotool key Escape
options_show $BACK_LINE
leave_by_exit $SAVE_CONFIG_LINE $EXIT_LINE
echo "Page Up while the computer thought took the turn back once it had answered"
