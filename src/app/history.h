// The line of play of the game in progress, so that turns can be taken back
// and played again: a snapshot of the game after every move and at its end,
// in a fixed array beside the game loop. Nothing is allocated during play.
//
// One undo goes back one whole turn: in "Human vs CPU" to the human's
// previous turn (the computer's replies go with the move they answered), in
// "Human vs Human" one move; in "CPU vs CPU" there is nothing to take back.
#pragma once

#include <cstdint>

#include "rules/game_state.h"

// A game that cycles ends by repetition long before this; a longer one
// forgets its oldest turns.
constexpr int HISTORY_SIZE = 1024;

struct history_snapshot {
    int32_t game_over;
    int32_t player;
    int32_t cursor[2];
    int32_t store[2];
    int32_t pits[12];
    story_record story;
    int32_t positions; // length of the repetition table when this was reached
    int32_t playable;  // the game went on from here: a turn may be given back to it
};

struct history_record {
    history_snapshot line[HISTORY_SIZE];
    int32_t count; // snapshots kept
    int32_t at;    // the one the game shows now; those after it can be played again
};

extern history_record game_history;

// Starts the line afresh with the live game as its only snapshot.
void history_start();

// After a move or the end of a game: the state reached becomes the newest
// snapshot, and the turns that could have been played again are dropped.
// A live game equal to the current snapshot (cursors aside) adds nothing;
// a game started anew since (its repetition table restarted) starts the line
// again. 1 when the line changed.
int history_note();

// Back one whole turn, or forward one, without animation: the board, stores,
// side to move, cursors and the last-move story become those of the snapshot,
// and the repetition table follows. 1 when the game changed, else 0.
int undo_turn();
int redo_turn();
