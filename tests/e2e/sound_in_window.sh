#!/bin/sh
# Hears the real program in a real X window, as a new user would, through
# SDL's disk audio driver, which writes what the mixer plays to a file (one
# buffer per 23 ms, about as fast as it plays). Human vs Human: SOUTH plays a
# pit of four stones, which must sound as four drops about 300 ms apart, one
# per frame; then the same move with the sound Off, which must be silent.
# Usage: sound_in_window.sh RUN_FOLDER SOUND_ONSETS_PROGRAM
set -eu
run_folder="$1"
sound_onsets="$2"
limit=30 # seconds any one step may take

work="$(mktemp -d /tmp/mancala-sound-XXXXXX)"
. "$(dirname "$0")/window_game.sh"
trap stop_window_game EXIT
trap 'exit 1' INT TERM

export SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=23

# Plays one move of a fresh game with the given sound level and leaves by "Exit".
play_a_move() {
    rm -rf "$work/run"
    cp -r "$run_folder" "$work/run"
    rm -f "$work/run"/scr/*
    printf 'mancala_game_mode=1\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\nmancala_sound=%s\n' \
        "$1" >"$work/run/mancala.cfg"
    export SDL_DISKAUDIOFILE="$work/played-$1.raw"
    start_window_game
    xdotool key --delay 150 Return # ends the splash
    sleep 0.5
    xdotool key Return             # "Back to game"
    sleep 0.5
    xdotool key Return             # SOUTH sows the pit under its cursor: four stones
    sleep 2.5                      # four frames of 300 ms, and the last one rings out
    xdotool key Escape             # the options, "Back to game" highlighted
    sleep 0.5
    xdotool key --delay 150 Down Down Return # "Exit"
    sleep 0.3
    xdotool key Return             # confirms
    wait_for_clean_exit
    kill "$xserver" 2>/dev/null || true
    wait "$xserver" 2>/dev/null || true
    xserver=""
    rm -f "$work/display"
}

play_a_move 3
"$sound_onsets" "$run_folder" "$work/played-3.raw" >"$work/heard-3.txt" || {
    echo "the recording holds a sound that is none of the game's"; cat "$work/heard-3.txt"; exit 1; }
drops="$(grep -c '^sounds/drop' "$work/heard-3.txt" || true)"
[ "$drops" -eq 4 ] || { echo "$drops drops heard, not 4"; cat "$work/heard-3.txt"; exit 1; }
# The drops come one after another with no other sound among them, each
# 300 ms after the last (a loaded machine may stretch the driver's buffers a little).
awk '/^sounds\// { if ($1 ~ /drop/) { if (n && (ended || $2 - last < 200 || $2 - last > 420)) bad = 1; n++; last = $2 }
                   else if (n) ended = 1 }
     END { exit bad }' "$work/heard-3.txt" || {
    echo "the drops are not one frame apart, one after another"; cat "$work/heard-3.txt"; exit 1; }

play_a_move 0
"$sound_onsets" "$run_folder" "$work/played-0.raw" >"$work/heard-0.txt" || true
grep -q '^peak 0 ' "$work/heard-0.txt" || { echo "sound Off is not silent"; cat "$work/heard-0.txt"; exit 1; }
samples="$(sed -n 's/^peak 0 samples //p' "$work/heard-0.txt")"
[ "$samples" -gt 22050 ] || { echo "the silent recording is too short: $samples samples"; exit 1; }

echo "four drops one frame apart at level 3, silence when Off"
