#include "cpu/exact_endgames.h"

#include <algorithm>

#include "cpu/endgame_table.h"

namespace {

// The board from the mover's side: its row first, as side 0, stores left aside.
master_board mover_view(const master_board &b)
{
    int pits[12];
    master_mover_pits(b, pits);
    master_board v;
    for (int i = 0; i < 12; ++i)
        v.pits[i] = (int8_t)pits[i];
    v.store[0] = v.store[1] = 0;
    v.player = 0;
    return v;
}

uint64_t index_of(const master_board &view, int stones)
{
    int pits[12];
    master_mover_pits(view, pits);
    return endgame_positions_below(stones) + endgame_rank(pits);
}

// The worth of `view` (side 0 to move, no stores), minimax to the end of the
// game. A move that banks nothing keeps the stones on the board but carries
// them forward, so the recursion ends.
int solve(exact_endgames &t, const master_board &view, int stones)
{
    int8_t &known = t.worth[index_of(view, stones)];
    if (known != EXACT_UNSOLVED)
        return known;
    const rule_set &rules = *t.rules;
    int worth = 0;
    if (!master_ends_early(view, rules, &worth)) {
        const int legal = master_legal_pits(view, rules);
        if (legal == 0) {
            worth = master_count_gain(view, rules);
        } else {
            worth = -stones;
            for (int k = 0; k < 6; ++k) {
                if (!(legal >> k & 1))
                    continue;
                master_board child = view;
                master_play(child, rules, k);
                const int gain = child.store[0];
                const int rest = solve(t, mover_view(child), stones - gain);
                worth = std::max(worth, child.player == 0 ? gain + rest : gain - rest);
            }
        }
    }
    known = (int8_t)worth;
    return worth;
}

} // namespace

bool exact_endgames_fit(const rule_set &rules)
{
    // Only the mover banks in its own move, and no position recurs.
    return rules.sows_own_store && !rules.ends_at_majority &&
           rules.capture == CAPTURE_FACING_PIT;
}

exact_endgames exact_endgames_for(const rule_set &rules, int stones)
{
    exact_endgames t;
    t.rules = &rules;
    t.stones = std::min(stones, RANK_STONES);
    t.worth.assign((size_t)endgame_positions_below(t.stones + 1), EXACT_UNSOLVED);
    return t;
}

int exact_endgame_worth(exact_endgames &t, const master_board &b)
{
    return solve(t, mover_view(b), master_stones_on_board(b));
}
