// The master: the strongest computer player, and the analysis behind the hint.
//
// It searches the live rules exactly (must-feed, captures, extra turns, the
// final count when the side to move has no legal move, and the ends a rule
// set has of its own: a majority banked, an empty row), by iterative
// deepening under a budget counted in nodes, so the same position always gets
// the same answer. It tosses no coins. Awari positions with few stones come
// from the endgame tables when they are there; Mancala, Kalah and Oware
// endgames are searched to the end of the game.
//
// Repetition: the game ends when a position occurs a third time, each side
// banking its own row. A position that has already occurred, earlier in the
// game (since the last capture) or on the line being searched, is counted as
// if the game ended there, and so is an endgame table entry that rests on a
// line that never ends; either makes the worth a guess (exact 0), as the
// search cannot follow the line to the position the game will count. What is
// proven rests only on ends of the game that no repetition can change.
#pragma once

#include "rules/position.h"
#include "rules/rule_set.h"

// Enough for a searched move of well under a second on the handheld.
const long MASTER_NODE_BUDGET = 100000;

struct master_result {
    int pit;     // the chosen pit (live numbering), -1 when the side to move has none
    int worth;   // final score difference (own store less the other's) it expects
    int exact;   // 1 when worth is proven: no horizon, and no repetition can change it, none by repetition
    int depth;   // plies of the last finished iteration
    long nodes;  // positions visited
};

// Entries of its table of searched positions, as a power of two.
const int MASTER_TABLE_BITS = 16;

// The best legal pit of the side to move in p, with its worth.
master_result master_analyse(const position &p, const rule_set &rules,
                             long node_budget = MASTER_NODE_BUDGET);

// The worth of every legal pit of the side to move, by row index (pit 6 x
// side + k): the final score difference it expects for that side.
struct master_worths {
    int searched[6]; // 1 for a legal pit the budget let the search value
    int worth[6];
    int exact[6];    // 1 when proven to the end of the game
    long nodes;      // positions visited, all pits together
};

// Each legal pit searched deeper and deeper until its worth is proven or the
// budget, shared by all of them, runs out; the last depth each finished counts.
master_worths master_analyse_pits(const position &p, const rule_set &rules,
                                  long node_budget = MASTER_NODE_BUDGET);

// The same search with a table of 2^table_bits entries (a whole game solved
// needs far more than a move does); with bounded_horizon, a horizon that
// settles a test the stones left on the board cannot change (the worth still
// to be won lies within them) instead of guessing; and, where the rules let a
// position's worth hang on its pits alone (exact_endgames_fit), every
// position with up to exact_endgame_stones on the board solved exactly in
// memory as the search meets it (0: none). The same worths, fewer nodes to
// prove them.
master_result master_analyse_with_table(const position &p, const rule_set &rules,
                                        long node_budget, int table_bits, bool bounded_horizon,
                                        int exact_endgame_stones);
