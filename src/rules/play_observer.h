// How a move reaches the screen and the speaker: the rules tell an observer
// each step they take and what it is (a stone into a pit or a store, a
// capture, an extra turn, the end of the game), and the game in play carries
// two: one that draws, presents, pauses and plays a sound, one that keeps the
// game on the card. With no observer the rules play silently, so they, the
// search and self-play run with no screen.
#pragma once

#include <stdint.h>

struct position;
struct game_line;

// What a step did; a move tells STEP_LIFTED first, then its stones one by one.
const int STEP_LIFTED = 5;     // the mover took the `stones` of `pit` in hand: a move begins
const int STEP_SOWN = 0;       // a stone went into `pit`
const int STEP_STORED = 1;     // a stone went into the mover's store
const int STEP_CAPTURED = 2;   // `stones` went from `pit` into the mover's store
const int STEP_EXTRA_TURN = 3; // the sowing ended in the mover's store and it has a move: it moves again
const int STEP_GAME_OVER = 4;  // the game is counted; `reason` says why it ended
// The sowing ended on a chain that holds every stone the opponent has (from
// `pit` back, `stones` in all), a grand slam, which the rules let take nothing.
const int STEP_GRAND_SLAM = 6;

struct play_step {
    int32_t kind;   // STEP_*
    int32_t side;   // the mover (for STEP_GAME_OVER, the side that was to move)
    int32_t pit;    // pit played, sown or captured from, -1 when none
    int32_t stones; // stones captured, or stones now in the pit or store sown
    int32_t reason; // END_* with STEP_GAME_OVER, else END_NONE
};

// Each hook may be null. Every hook is handed the observer's context, which
// whoever attaches the hooks gives with them: what they keep for the hooks,
// so that no hook needs a global of its own.
struct play_observer {
    void *context;
    // A step has been taken; `now` is the position just after it.
    void (*step_played)(void *context, const play_step &step, const position &now);
    // end_game has counted the game, or found it counted: the final position
    // is to be drawn (the game loop presents it).
    void (*game_ended)(void *context);
    // The computer is about to choose its move: the game lets the player see
    // that it thinks before the move is shown.
    void (*cpu_thinking)(void *context);
    // The game in play has changed (a move, the end, a resignation, a new
    // game, a turn taken back or played again); `counted_now` when the change
    // counted the game at its end.
    void (*game_changed)(void *context, const game_line &line, int counted_now);
};

// Each calls the observer's hook with its context, if the observer and the
// hook are there.
void report_step(const play_observer *observer, const play_step &step, const position &now);
void report_game_ended(const play_observer *observer);
void report_cpu_thinking(const play_observer *observer);
void report_game_changed(const play_observer *observer, const game_line &line, int counted_now);
