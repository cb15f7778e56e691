// The game being played, as the game loop keeps it: its line of moves from
// the start (rules/game_line.h) and what the player saw at each point of the
// line, so that turns can be taken back and played again. game_state shows
// the line's position at every moment: moves, the end, a resignation, undo
// and redo all go through here, and a new game (the rules tell when one is
// set up) starts a new line.
//
// One undo goes back one whole turn: in "Human vs CPU" to the human's
// previous turn (the computer's replies go with the move they answered), in
// "Human vs Human" one move; in "CPU vs CPU" there is nothing to take back.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/game_line.h"

// What the line does not hold but the player saw when a point of it was
// reached: the cursors, and who was to move, so that undo finds the turns
// without replaying.
struct line_mark {
    int32_t cursor[2];
    int32_t player;
};

struct history_record {
    game_line line;
    std::vector<line_mark> marks; // marks[k]: when the first k moves were in effect
};

extern history_record game_history;

// Starts the line afresh from the game game_state shows (a new game, the
// start of the loop).
void history_start();

// Plays `pit` for the side to move on the line, each step shown as it
// happens. 1 when played; 0, with nothing changed, when the rules refuse it.
int history_play(int pit);

// The end of a game that is done, or that was resigned in the options: it is
// counted on the line and drawn. 1 when it was counted now.
int history_end_game();

// At start-up, after the configuration: the game kept from the last run (the
// save), when it replays to a game the rules allow, becomes the game with its
// whole line, so undo reaches back across the restart. From now on every
// change of the game is kept in the save, and every game counted at its end
// gets a record. 1 when a game was taken up.
int history_resume();
// 1, once, when the game shown is the one taken up at start-up (no new game
// since): the game loop goes on with its line instead of starting one.
int history_take_resumed();

// Back one whole turn, or forward one, without animation: the board, stores,
// side to move, cursors and the last-move story become those of that point
// of the line. 1 when the game changed, else 0.
int undo_turn();
int redo_turn();
