// The game screen as the observer of the game in play: what the player sees
// and hears of a move.
#pragma once

struct live_game;

// What the screen keeps of the move it shows: with no pause a move's stones
// make one knock together, not a burst of them, and its captures one capture
// sound, so it notes whether each has been heard yet.
struct shown_move {
    bool knock_heard;
    bool capture_heard;
};

// Gives every sown stone and capture a frame of its own (drawn, presented,
// sounded, then held 300 ms at normal speed, a third of that when fast, not
// at all when instant), sounds every other step as it happens, draws the
// counted game and holds the screen 1.5 s (likewise paced) before the
// computer moves. `shown` is the hooks' context, kept by the caller.
void show_play_on_screen(live_game &game, shown_move &shown);
