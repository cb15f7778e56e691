// The hint: in a human's turn, the pit the computer would play at the
// current level, shown by the human's cursor and a mark until the next move.
#pragma once

#include "gfx/images.h" // the mark, game_hint, which the game screen draws

// Screen column of a legal pit the search values best for the side to move
// at the current level; -1 when that side has no move.
int choose_hint();

// In a human's turn: the hint is chosen, the cursor goes to it and the mark
// is set. 1 when a hint was given.
int give_hint();

// The mark goes when a move is played or the position changes otherwise.
void clear_hint();
