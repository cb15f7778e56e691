// The hint: in a human's turn, at any level, the pit the master values best
// for the human (always a legal one), shown by the human's cursor and a mark
// until the position changes, with its worth written under the score.
#pragma once

// Screen column of the legal pit the master values best for the side to move
// (its worth kept in the game's hint); -1 when that side has no move.
int choose_hint();

// In a human's turn: the hint is chosen, the cursor goes to it and the mark
// is set. 1 when a hint was given.
int give_hint();

// In a human's turn: the master's worth of every legal pit of the side to
// move is shown by its row, or hidden when it is shown already. Like the
// hint it tosses no coins. 1 when the screen changed.
int toggle_worths();
