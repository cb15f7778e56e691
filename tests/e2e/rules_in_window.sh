#!/bin/sh
# A whole game of Oware (Abapa) or of Kalah with the empty capture in the real
# window, against the computer: the rules, variant and level chosen in the
# options with the keys, a board set up in the editor, the moves played with
# the keys, a restart that takes the game up from its save, and the end. Each
# key waits for the window to show the screen rules_case drew for it (from
# the game played without a window and held to the tests' own model of the
# rules); the move list must show the lines, and the save and the record must
# hold the text, that rules_case has by hand.
# Usage: rules_in_window.sh oware|kalah RUN_FOLDER SCREEN_CHECK_PROGRAM RULES_CASE_PROGRAM [KEEP]
set -eu
game_case="$1"
run_folder="$2"
screen_check="$3"
rules_case="$4"
keep="${5:-}" # a folder to copy the screens, save and record into, for a look at them
limit=30 # seconds any one wait may take

work="$(mktemp -d /tmp/mancala-rules-XXXXXX)"
. "$(dirname "$0")/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM

fresh_run_folders
expected="$work/expected"
"$rules_case" "$game_case" "$work/twin" "$expected"

# The record but for its Date and Time, which come from the clock.
record_is() {
    [ -f "$work/run/records/game_1.txt" ] &&
        grep -v -e '^\[Date ' -e '^\[Time ' "$work/run/records/game_1.txt" | cmp -s - "$1"
}

# From the game screen: the options, the highlight where it was left, down
# to "Exit", confirmed; the game must end with status 0.
exit_from_the_game() {
    xdotool key Escape
    options_show "$at"
    options_down "$at" $EXIT_LINE
    xdotool key Return # "Exit"
    exit_confirmation_shows
    xdotool key Return # confirms
    wait_for_clean_exit
}

start_window_game
window_shows "the splash" is "$work/run/splash.png"
xdotool key Return # ends the splash
options_show $BACK_LINE
at=$BACK_LINE # the options' highlighted line
while read -r verb first rest <&4; do
    case "$verb" in
    option) # LINE KEY FRAME
        [ "$first" = "$at" ] || options_down "$at" "$first"
        at="$first"
        set -- $rest
        xdotool key "$1"
        window_shows "the options after $1 on line $at" is "$expected/$2.png"
        ;;
    setup) # FRAME KEY...
        options_down "$at" $SET_UP_LINE
        at=$SET_UP_LINE
        xdotool key Return # "Set up board"
        # The editor's cursor, a cyan frame, on SOUTH's first pit.
        window_shows "the board editor" colour 0 255 255 12 108 57 109
        # shellcheck disable=SC2086 # one key a word
        xdotool key --delay 20 $rest
        window_shows "the board set up" is "$expected/$first.png"
        ;;
    play) # KEYS FRAME..., the keys joined by commas
        # shellcheck disable=SC2046 # one key a word
        xdotool key $(echo "$first" | tr , ' ')
        for frame in $rest; do
            window_shows "$frame" is "$expected/$frame.png"
        done
        ;;
    save) # FILE
        poll_until "the save to be $first" cmp -s "$expected/$first" "$work/run/mancala.sav"
        ;;
    restart) # FRAME
        exit_from_the_game
        stop_xserver
        start_window_game
        window_shows "the splash again" is "$work/run/splash.png"
        xdotool key Return
        options_show $BACK_LINE
        at=$BACK_LINE
        xdotool key Return # "Back to game"
        window_shows "the game taken up from its save" is "$expected/$first.png"
        ;;
    list) # FRAME BACK
        xdotool key Tab
        window_shows "the move list $first" is "$expected/$first.png"
        xdotool key Tab
        window_shows "the game again" is "$expected/$rest.png"
        ;;
    record) # FILE
        poll_until "the record to be $first" record_is "$expected/$first"
        ;;
    *)
        echo "no step called $verb"
        exit 1
        ;;
    esac
done 4<"$expected/plan.txt"

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$expected"/*.png "$work/run/mancala.sav" "$work/run/records/game_1.txt" "$keep"
fi
exit_from_the_game
echo "$game_case played to its end in the window, taken up across a restart, kept as the rules have it"
