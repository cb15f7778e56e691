#!/bin/sh
# Hears the real program in a real X window, as a new user would, through
# SDL's disk audio driver, which writes what the mixer plays to a file (one
# buffer per 23 ms, about as fast as it plays). Human vs Human: SOUTH plays a
# pit of four stones, which must sound as four drops about 300 ms apart, one
# per frame; then the same move with the sound Off, which must be silent.
# Each key waits for the window to show what the one before it brought, the
# move waits for the tick before it to have rung out in the recording, and the
# options are left only once the drops are in the recording.
# Usage: sound_in_window.sh RUN_FOLDER SCREEN_CHECK_PROGRAM EXPECTED_SCREEN_PROGRAM SOUND_ONSETS_PROGRAM
set -eu
run_folder="$1"
screen_check="$2"
expected_screen="$3"
sound_onsets="$4"
limit=30 # seconds any one wait may take

work="$(mktemp -d /tmp/mancala-sound-XXXXXX)"
. "$(dirname "$0")/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM

export SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=23

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# The recording so far holds the four drops, and nothing but the game's sounds.
four_drops_heard() {
    if "$sound_onsets" "$run_folder" "$1" >"$work/heard-so-far.txt" &&
        [ "$(grep -c '^sounds/drop' "$work/heard-so-far.txt" || true)" -eq 4 ]; then
        return 0
    fi
    cat "$work/heard-so-far.txt"
    return 1
}

# The recording holds the tick of "Back to game" and has gone on past its end.
# The drops come only after it: the recording's reader tells sounds apart only
# once each has sounded alone for a while, and the next key would otherwise
# come a few milliseconds after the tick has begun.
tick_rung_out() {
    "$sound_onsets" "$run_folder" "$1" >"$work/heard-so-far.txt" &&
        awk '/^sounds\/menu_choose/ && !tick { tick = $2 }
             /^recorded/ { heard_ms = $2 }
             END { exit !(tick && heard_ms > tick + 150) }' "$work/heard-so-far.txt" && return 0
    cat "$work/heard-so-far.txt"
    return 1
}

# Plays one move of a fresh game with the given sound level and leaves by "Exit".
play_a_move() {
    rm -rf "$work/run" "$work/twin" "$work/expected"
    cp -r "$run_folder" "$work/run"
    rm -rf "$work/run/mancala.sav" "$work/run"/scr/* "$work/run"/records/*
    printf 'mancala_game_mode=1\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\nmancala_sound=%s\n' \
        "$1" >"$work/run/mancala.cfg"
    cp -r "$work/run" "$work/twin"
    mkdir "$work/expected"
    "$expected_screen" "$work/twin" "$work/expected" move >/dev/null
    recording="$work/played-$1.raw"
    export SDL_DISKAUDIOFILE="$recording"
    start_window_game
    window_shows "the splash" is "$work/run/splash.png"
    xdotool key Return # ends the splash
    options_show $BACK_LINE
    back_ms="$(now_ms)"
    xdotool key Return # "Back to game", which ticks
    window_shows "the game at its start" is "$work/expected/0.png"
    if [ "$1" -gt 0 ]; then
        poll_until "the tick of \"Back to game\" in the recording" tick_rung_out "$recording"
    fi
    xdotool key Return # SOUTH sows the pit under its cursor: four stones
    window_shows "SOUTH's move" is "$work/expected/1.png"
    if [ "$1" -gt 0 ]; then
        poll_until "four drops in the recording" four_drops_heard "$recording"
    fi
    xdotool key Escape # the options, "Back to game" highlighted
    options_show $BACK_LINE
    down_ms="$(now_ms)"
    xdotool key Down # the highlight moves, which clicks
    options_show $SAVE_CONFIG_LINE
    xdotool key Down
    options_show $EXIT_LINE
    xdotool key Return # "Exit"
    exit_confirmation_shows
    xdotool key Return # confirms
    wait_for_clean_exit
    stop_xserver
}

play_a_move 3
"$sound_onsets" "$run_folder" "$work/played-3.raw" >"$work/heard-3.txt" || {
    echo "the recording holds a sound that is none of the game's"; cat "$work/heard-3.txt"; exit 1; }
drops="$(grep -c '^sounds/drop' "$work/heard-3.txt" || true)"
[ "$drops" -eq 4 ] || { echo "$drops drops heard, not 4"; cat "$work/heard-3.txt"; exit 1; }
# The drops come one after another with no other sound among them, each a
# frame (300 ms) after the last. The recording keeps its own time: the driver
# writes a buffer and sleeps, and on a busy machine its thread wakes late, so
# the recording runs slower than the clock. The ticks of "Back to game" and of
# the first Down, whose keys went at known times, tell how much slower.
pace="$(awk -v wall=$((down_ms - back_ms)) '
    /^sounds\/menu_choose/ && !tick { tick = $2 }
    /^sounds\/menu_move/ && !click { click = $2 }
    END { if (tick && click && wall > 0) printf "%.3f", (click - tick) / wall }' "$work/heard-3.txt")"
[ -n "$pace" ] || { echo "no tick and click to time the recording by"; cat "$work/heard-3.txt"; exit 1; }
awk -v pace="$pace" '
    /^sounds\// { if ($1 ~ /drop/) { gap = $2 - last
                                     if (n && (ended || gap < 0.65 * 300 * pace || gap > 1.35 * 300 * pace)) bad = 1
                                     n++; last = $2 }
                   else if (n) ended = 1 }
     END { exit bad }' "$work/heard-3.txt" || {
    echo "the drops are not one frame apart, one after another (the recording runs at $pace of the clock)"
    cat "$work/heard-3.txt"; exit 1; }

play_a_move 0
"$sound_onsets" "$run_folder" "$work/played-0.raw" >"$work/heard-0.txt" || true
grep -q '^peak 0 ' "$work/heard-0.txt" || { echo "sound Off is not silent"; cat "$work/heard-0.txt"; exit 1; }
samples="$(sed -n 's/^peak 0 samples //p' "$work/heard-0.txt")"
[ "$samples" -gt 22050 ] || { echo "the silent recording is too short: $samples samples"; exit 1; }

apart="$(awk '/^sounds\/drop/ { if (n++) printf "%s%d", (n > 2 ? ", " : ""), $2 - last; last = $2 }' "$work/heard-3.txt")"
echo "four drops one frame apart at level 3 ($apart ms, the recording at $pace of the clock), silence when Off"
