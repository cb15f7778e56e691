# Shared by the scripts that play the real program in a real X window (sourced).
# The caller sets `work` (its scratch folder, holding the run folder's copy in
# work/run) and `limit` (seconds any one wait may take), and traps EXIT with
# stop_window_game.

stop_window_game() {
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
    [ -n "${xserver:-}" ] && kill "$xserver" 2>/dev/null || true
    rm -rf "$work"
}

# Starts a private Xvfb, which picks a free display itself and writes its
# number once it accepts clients, then the game in work/run; sets `xserver`,
# `game` and `window` (the game's window, focused).
start_window_game() {
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xserver=$!
    waited=0
    until [ -s "$work/display" ]; do
        waited=$((waited + 1)); [ "$waited" -le $((limit * 10)) ] || { echo "no X server"; cat "$work/xvfb.log"; exit 1; }
        sleep 0.1
    done
    export DISPLAY=":$(cat "$work/display")"
    unset SDL_VIDEODRIVER

    # Under LeakSanitizer (the sanitizer suite), leaks inside libX11 are not the game's.
    leak_rules="$(cd "$(dirname "$0")" && pwd)/x11_leaks.supp"
    (cd "$work/run" && LSAN_OPTIONS="suppressions=$leak_rules" exec ./mancala) >"$work/game.log" 2>&1 &
    game=$!
    window="$(timeout "$limit" xdotool search --sync --name '^Mancala$' | head -n 1)"
    [ -n "$window" ] || { echo "the game opened no window"; exit 1; }
    xdotool windowfocus --sync "$window"
}

# Waits for the game to end by itself; fails unless it ended with status 0.
wait_for_clean_exit() {
    waited=0
    while kill -0 "$game" 2>/dev/null; do
        waited=$((waited + 1)); [ "$waited" -le $((limit * 10)) ] || { echo "the game did not end"; exit 1; }
        sleep 0.1
    done
    status=0
    wait "$game" || status=$?
    game=""
    [ "$status" -eq 0 ] || { echo "the game ended with status $status"; cat "$work/game.log"; exit 1; }
}
