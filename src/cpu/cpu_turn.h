// The computer's move in the game in play: its thinking told to the game's
// observers (the game pauses), a search of `level` plies of the game's own
// position under its own rule set (or the master's at LEVEL_MASTER), then the
// move played like a human one.
#pragma once

#include "cpu/master.h"

// 1 when a move was played; 0, with nothing changed and no pause, when the
// side to move has none (or the game is over).
int cpu_turn();

// The computer's move without playing it: thinking told, the search's column
// put under the cursor of the side to move, or the next column the rules
// allow when they refuse it (the levels' search knows nothing of must-feed).
// Returns that column, or -1 (nothing told) when the side has no move.
int cpu_pick_column();

// Screen column (0 to 5) of the pit the search picks for the side to move
// in the game in play, under the game's own rule set: the levels' search of
// `level` plies, or at LEVEL_MASTER the master's.
int choose_cpu_move();

// Screen column of the pit that level `level` (1 to 10) picks for the side
// to move of `p` under rule set `rules`; the rules may refuse it (must-feed).
int level_column(const position &p, int rules, int level);

// The master's analysis of the game in play for the side to move, within
// the game's master_budget nodes.
master_result analyse_live_game();
// The master's worth of every legal pit of the side to move, all within
// those nodes together.
master_worths analyse_live_pits();
