// The computer's move: its thinking reported to the play observer (the game
// pauses), a search of `level` plies, then the move
// played on the live board like a human one.
#pragma once

// 1 when a move was played; 0, with nothing changed and no pause, when the
// side to move has none (or the game is over).
int cpu_turn();

// The computer's move without playing it: thinking reported, the search's
// column put under the cursor of the side to move, or the next column the
// rules allow when they refuse it (the search knows nothing of must-feed).
// Returns that column, or -1 (nothing reported) when the side has no move.
int cpu_pick_column();

// Screen column (0 to 5) of the pit the search picks for the side to move.
int choose_cpu_move();
