// The computer's move: its thinking reported to the play observer (the game
// pauses), a search of `level` plies, then the move
// played on the live board like a human one.
#pragma once

#include "cpu/master.h"

// 1 when a move was played; 0, with nothing changed and no pause, when the
// side to move has none (or the game is over).
int cpu_turn();

// The computer's move without playing it: thinking reported, the search's
// column put under the cursor of the side to move, or the next column the
// rules allow when they refuse it (the search knows nothing of must-feed).
// Returns that column, or -1 (nothing reported) when the side has no move.
int cpu_pick_column();

// Screen column (0 to 5) of the pit the search picks for the side to move:
// the levels' search of `level` plies, or at LEVEL_MASTER the master's.
int choose_cpu_move();

// The master's analysis of the live game for the side to move, under
// live_master_budget nodes.
master_result analyse_live_game();
// MASTER_NODE_BUDGET in the game; the play fuzzer, which checks the loops and
// not the search, lowers it to keep its inputs quick.
extern long live_master_budget;
// Screen column of a live pit (either row).
int column_of_live_pit(int pit);
