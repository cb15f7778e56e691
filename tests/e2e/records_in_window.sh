#!/bin/sh
# Past games in the real window: records of every earlier kind and games of
# other programs in the players' notation, hand-written by records_case (an
# Oware game from a FEN to a majority with comments, a variation, tags out of
# order and CRLF line ends; one whose moves turn illegal; one unfinished).
# Each is opened from a fresh start, stepped to its end and played on from
# there; the unfinished one gets a move more, which the save must keep. Each
# key waits for the window to show the screen records_case drew for it. At
# the end the files from elsewhere must be as they were written.
# Usage: records_in_window.sh RUN_FOLDER SCREEN_CHECK_PROGRAM RECORDS_CASE_PROGRAM [KEEP]
set -eu
run_folder="$1"
screen_check="$2"
records_case="$3"
keep="${4:-}" # a folder to copy the screens into, for a look at them
limit=60 # seconds any one wait may take: opening a game studies it first

work="$(mktemp -d /tmp/mancala-records-XXXXXX)"
. "$(dirname "$0")/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM

fresh_run_folders
expected="$work/expected"
"$records_case" "$work/run" "$work/twin" "$expected"

running="" on_game=""
# From the game screen or the options, out by "Exit".
leave_the_game() {
    [ -n "$running" ] || return 0
    [ -z "$on_game" ] || xdotool key Escape # the options, at the line left
    on_game=""
    options_show $PAST_GAMES_LINE
    options_down $PAST_GAMES_LINE $EXIT_LINE
    xdotool key Return # "Exit"
    exit_confirmation_shows
    xdotool key Return # confirms
    wait_for_clean_exit
    stop_xserver
    running=""
}

# A fresh start with no game kept, the options, "Past games", and the list's
# entries walked down by their first rows' y, $1 joined by commas, each
# highlighted in turn (the list's only cyan), the last one opened.
open_entry() {
    rm -f "$work/run/mancala.sav"
    start_window_game
    running=1
    window_shows "the splash" is "$work/run/splash.png"
    xdotool key Return # ends the splash
    options_show $BACK_LINE
    options_down $BACK_LINE $PAST_GAMES_LINE
    xdotool key Return # "Past games"
    first_entry=1
    for y in $(echo "$1" | tr , ' '); do
        [ -n "$first_entry" ] || xdotool key Down
        first_entry=""
        window_shows "the list, its entry at y $y highlighted" colour 0 255 255 10 $y 309 $((y + 9))
        opened_y=$y
    done
    xdotool key Return
}

while read -r verb first name <&4; do
    case "$verb" in
    open) # YS NAME
        leave_the_game
        open_entry "$first"
        window_shows "$name opened at its start" is "$expected/$name-start.png"
        ;;
    pager) # YS NAME
        leave_the_game
        open_entry "$first"
        window_shows "$name as text" is "$expected/$name.png"
        xdotool key Escape # back to the list
        window_shows "the list again" colour 0 255 255 10 $opened_y 309 $((opened_y + 9))
        xdotool key Escape # back to the options
        ;;
    end) # NAME
        xdotool key Down
        window_shows "$first at its end" is "$expected/$first-end.png"
        ;;
    play) # NAME
        xdotool key Return # play from here
        on_game=1
        window_shows "the game played on from $first" is "$expected/$first-play.png"
        ;;
    move) # NAME
        xdotool key Return # the pit under the cursor
        window_shows "a move played on from $first" is "$expected/$first-moved.png"
        poll_until "the save to be $first.sav" cmp -s "$expected/$first.sav" "$work/run/mancala.sav"
        ;;
    *)
        echo "no step called $verb"
        exit 1
        ;;
    esac
done 4<"$expected/plan.txt"
leave_the_game

# A file from elsewhere is never written; our own may be (its study).
for file in "club night.ogn" stops.ogn unfinished.txt game_1.txt; do
    cmp -s "$expected/$file" "$work/run/records/$file" || {
        echo "records/$file was changed"
        exit 1
    }
done
head -n 1 "$work/run/records/game_2.txt" | grep -q '^\[Variant "Mancala Design"\]' || {
    echo "the earlier record, studied, is not written again in the notation"
    exit 1
}
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    cp "$expected"/*.png "$work/run/records/game_2.txt" "$keep"
fi
echo "every kind of record opened, stepped to its end and played on; no file from elsewhere written"
