# Shared by the scripts that play the real program in a real X window (sourced).
# The caller sets `work` (its scratch folder, holding the run folder's copy in
# work/run), `run_folder` (the build's run folder), `limit` (seconds any one
# wait may take) and `screen_check` (the program that reads the window), and
# traps EXIT with stop_window_game.
#
# No step waits a fixed time. Each one polls for what the program shows in its
# window (read from Xvfb's frame buffer file) or writes, and fails after
# `limit` seconds saying what it waited for: on a busy machine a step takes as
# long as it takes.

scale=2 # the window shows every screen pixel as a 2x2 square

stop_window_game() {
    [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
    [ -n "${ended:-}" ] && kill "$ended" 2>/dev/null || true
    [ -n "${xserver:-}" ] && kill "$xserver" 2>/dev/null || true
    rm -rf "$work"
}

# Runs "$@" (quietly) until it succeeds. After `limit` seconds, or at once
# when the game has gone meanwhile, the test fails, naming what it waited for
# ($1) and what the last try said.
poll_until() {
    what="$1"
    shift
    deadline=$(($(date +%s) + limit))
    until "$@" >"$work/last-try.txt" 2>&1; do
        gone=""
        [ -n "${game:-}" ] && ! kill -0 "$game" 2>/dev/null && gone=1
        if [ -n "$gone" ] || [ "$(date +%s)" -ge "$deadline" ]; then
            if [ -n "$gone" ]; then
                status=0
                wait "$game" || status=$?
                game=""
                echo "the game ended (status $status) while the test waited for $what"
                kill -0 "$xserver" 2>/dev/null || echo "the X server had ended too"
            else
                echo "waited $limit s in vain for $what"
            fi
            sed 's/^/  last try: /' "$work/last-try.txt"
            [ -s "$work/game.log" ] && sed 's/^/  game: /' "$work/game.log"
            exit 1
        fi
        sleep 0.05
    done
}

# A fresh copy of the run folder in work/run: pictures, help text, an empty scr
# and records, no saved settings and no game kept; another in work/twin for
# the game played without a window, and work/expected for its screens.
fresh_run_folders() {
    cp -r "$run_folder" "$work/run"
    rm -rf "$work/run/mancala.cfg" "$work/run/mancala.sav" "$work/run"/scr/* "$work/run"/records/*
    cp -r "$work/run" "$work/twin"
    mkdir "$work/expected"
}

# Waits until the window shows what the screen_check checks after $1 say.
window_shows() {
    what="$1"
    shift
    poll_until "the window to show $what" \
        "$screen_check" window "$work/fb/Xvfb_screen0" "$window_x" "$window_y" "$scale" "$@"
}

# How often the game's main thread has slept so far. A loop waiting for the
# player rests 5 ms after every poll that found nothing new; a move shown or
# the computer's thinking sleeps once a frame or pause, and drawing not at
# all, so ten more sleeps come quickly only once the game waits for its player.
game_rests() {
    sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$game/status"
}

rested_since() {
    [ "$(game_rests)" -ge "$(($1 + 10))" ]
}

# Waits until the game has read all that was done to it and waits for more.
# It takes what comes while it is busy (a move shown, the computer's pause)
# without acting on it, and a move's last frame is up before its pause ends:
# ten rests between quiet polls after it are past all of that.
wait_until_settled() {
    rests="$(game_rests)"
    poll_until "the game to wait for its player" rested_since "$rests"
}

# The options' lines of text, by their top row.
RULES_LINE=25 SCREENSHOT_LINE=55 HELP_LINE=75 NEW_GAME_LINE=95 RESIGN_LINE=105 BACK_LINE=115
SAVE_CONFIG_LINE=125 EXIT_LINE=145 SOUND_LINE=155 COUNTS_LINE=165 SPEED_LINE=175 SIDE_LINE=185 VARIANT_LINE=195 SET_UP_LINE=205 PAST_GAMES_LINE=215
# Every line, in the order Down walks them (round from the last to the first).
OPTION_LINES="15 $RULES_LINE 35 45 $SCREENSHOT_LINE $HELP_LINE $NEW_GAME_LINE $RESIGN_LINE $BACK_LINE
$SAVE_CONFIG_LINE $EXIT_LINE $SOUND_LINE $COUNTS_LINE $SPEED_LINE $SIDE_LINE $VARIANT_LINE $SET_UP_LINE $PAST_GAMES_LINE"

# Waits for the options, their backdrop up and the line at $1 highlighted.
options_show() {
    window_shows "the options, line $1 highlighted" backdrop "$work/run/background.png" highlight "$1"
}

# From the highlighted line $1, walks the highlight down to the line $2, one
# Down at a time, each waiting for the window to show it.
options_down() {
    walking="" at="$1"
    for round in 1 2; do
        for line in $OPTION_LINES; do
            if [ -n "$walking" ]; then
                xdotool key Down
                options_show "$line"
                [ "$line" = "$2" ] && return 0
            fi
            [ "$line" = "$at" ] && walking=1
        done
    done
    echo "no line $2 among the options"
    exit 1
}

# Waits for the options to ask to confirm "Exit", in red beside the items.
exit_confirmation_shows() {
    window_shows "the request to confirm" colour 255 0 0 140 100 319 109
}

# From the splash, through the options' "Back to game", to the game at its
# start, which the window must show as the picture $1.
into_the_game() {
    window_shows "the splash" is "$work/run/splash.png"
    xdotool key Return # ends the splash
    options_show $BACK_LINE
    xdotool key Return # "Back to game"
    window_shows "the game at its start" is "$1"
}

# From the options: down over the lines given, the last of them "Exit", which
# is chosen and confirmed; then waits for the game to end cleanly.
leave_by_exit() {
    for line in "$@"; do
        xdotool key Down
        options_show "$line"
    done
    xdotool key Return # "Exit"
    exit_confirmation_shows
    xdotool key Return # confirms
    wait_for_clean_exit
}

# A screenshot is complete once its closing IEND chunk is there.
screenshot_written() {
    [ -f "$1" ] && tail -c 12 "$1" | grep -q IEND
}

# Starts a private Xvfb, which picks a free display itself and writes its
# number once it accepts clients, keeps its screen in work/fb and draws no
# pointer over the game's pixels, then the game in work/run; sets `xserver`, `game`, `window` (the game's window,
# focused) and `window_x`, `window_y` (its top-left corner on the screen).
start_window_game() {
    rm -rf "$work/fb" "$work/display"
    mkdir "$work/fb"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -nocursor -fbdir "$work/fb" \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xserver=$!
    poll_until "an X server" test -s "$work/display"
    export DISPLAY=":$(cat "$work/display")"
    unset SDL_VIDEODRIVER

    # Under LeakSanitizer (the sanitizer suite), leaks inside libX11 are not the game's.
    leak_rules="$(cd "$(dirname "$0")" && pwd)/x11_leaks.supp"
    (cd "$work/run" && LSAN_OPTIONS="suppressions=$leak_rules" exec ./mancala) >"$work/game.log" 2>&1 &
    game=$!
    window="$(timeout "$limit" xdotool search --sync --name '^Mancala$' | head -n 1)"
    if [ -z "$window" ]; then
        echo "the game opened no window"
        sed 's/^/  game: /' "$work/game.log"
        kill -0 "$xserver" 2>/dev/null || echo "the X server had ended"
        sed 's/^/  X server: /' "$work/xvfb.log"
        exit 1
    fi
    xdotool windowfocus --sync "$window"
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^[XY]=')"
    window_x="$X"
    window_y="$Y"
}

# Waits for the game to end by itself; fails unless it ended with status 0.
wait_for_clean_exit() {
    ended="$game"
    game=""
    poll_until "the game to end" eval '! kill -0 "$ended" 2>/dev/null'
    status=0
    wait "$ended" || status=$?
    ended=""
    [ "$status" -eq 0 ] || { echo "the game ended with status $status"; cat "$work/game.log"; exit 1; }
}

# With "Save Screenshot" highlighted: chooses it, waits for the picture and
# checks it is $1; the window then shows the game screen $1 again.
screenshot_is() {
    xdotool key Return # "Save Screenshot"
    shot="$work/run/scr/screenshot_0.png"
    poll_until "the screenshot" screenshot_written "$shot"
    "$screen_check" picture "$shot" is "$1" || {
        echo "the screenshot is not the game screen $1"; exit 1; }
    window_shows "the game after the screenshot" is "$1"
}

# After a screenshot: the options again, down to "Exit", confirmed; waits for
# the game to end with status 0.
exit_after_screenshot() {
    # The game takes a button again only 200 ms after it last took it, and it
    # took Escape last; Down, which does nothing on the game screen, comes between.
    xdotool key Down Escape
    options_show $SCREENSHOT_LINE
    leave_by_exit $HELP_LINE $NEW_GAME_LINE $RESIGN_LINE $BACK_LINE $SAVE_CONFIG_LINE $EXIT_LINE
}

# Leaves the X server of the last game, so that another can start.
stop_xserver() {
    kill "$xserver" 2>/dev/null || true
    wait "$xserver" 2>/dev/null || true
    xserver=""
}
