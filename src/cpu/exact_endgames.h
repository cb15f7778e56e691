// Exact worths of endgames kept in memory, filled in as a search asks for
// them: for rule sets that sow into the own store, where no position can come
// back (until a stone is banked every move carries stones only forward) and
// a position's worth hangs on its pits alone, not on the stores. A whole
// game's solve reads them where the game's tables stop short.
//
// A position is numbered as in the endgame tables (the mover's six pits
// first, then the opponent's), after all positions with fewer stones.
#pragma once

#include <stdint.h>
#include <vector>

#include "cpu/master_board.h"
#include "rules/rule_set.h"

struct exact_endgames {
    const rule_set *rules;
    int stones;                // positions with up to this many stones on the board
    std::vector<int8_t> worth; // what the mover still wins beyond the stores; UNSOLVED until asked
};

const int8_t EXACT_UNSOLVED = INT8_MIN;

// Whether the rules let a position's worth be kept without its stores and
// with no line that never ends.
bool exact_endgames_fit(const rule_set &rules);

// Room for every position of up to `stones` stones (at most RANK_STONES), none solved yet.
exact_endgames exact_endgames_for(const rule_set &rules, int stones);

// The worth for the side to move of b, which holds at most t.stones on the
// board, solved to the end of the game (with every position below it) the
// first time it is asked.
int exact_endgame_worth(exact_endgames &t, const master_board &b);
