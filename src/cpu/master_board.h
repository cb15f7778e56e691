// The master's compact board: the live rules (must-feed, captures, extra
// turns, the final count) on a small value that is copied to make a move, so
// a search never has to undo one. The endgame table builder plays on it too.
//
// Pits are numbered as the live game numbers them: SOUTH (side 0) owns pits
// 0 to 5 and store 0, NORTH pits 6 to 11 and store 1; pit p faces 11 - p.
#pragma once

#include <stdint.h>

#include "rules/rule_set.h"

struct master_board {
    int8_t pits[12];
    int8_t store[2];
    int8_t player; // side to move
};

// The twelve pits as the side to move reads them, its own row first, each
// row in sowing order: how the endgame tables number a position.
inline void master_mover_pits(const master_board &b, int pits[12])
{
    const int first = 6 * b.player;
    for (int i = 0; i < 12; ++i)
        pits[i] = b.pits[(first + i) % 12];
}

inline int master_row_sum(const master_board &b, int side)
{
    const int8_t *row = b.pits + 6 * side;
    return row[0] + row[1] + row[2] + row[3] + row[4] + row[5];
}

// Whether the side to move may sow `pit` (one of its own): it holds stones
// and, when the opponent's row is empty, its sowing reaches it (or its count
// along the pits does, as the rules say).
inline bool master_pit_legal(const master_board &b, const rule_set &rules, int pit,
                             int opponent_stones)
{
    const int stones = b.pits[pit];
    if (stones == 0)
        return false;
    if (rules.must_feed == FEED_NOT_NEEDED || opponent_stones > 0)
        return true;
    if (rules.must_feed == FEED_BY_SOWING)
        return stones > 6 * b.player + 5 - pit;
    const int target = (pit + stones) % 12;
    return (target < 6) != (b.player == 0);
}

// The legal pits of the side to move, as a bit per pit of its row (bit k is
// pit 6 * player + k).
inline int master_legal_pits(const master_board &b, const rule_set &rules)
{
    const int first = 6 * b.player;
    const int opponent_stones = master_row_sum(b, 1 - b.player);
    int mask = 0;
    for (int k = 0; k < 6; ++k)
        if (master_pit_legal(b, rules, first + k, opponent_stones))
            mask |= 1 << k;
    return mask;
}

// Sows a legal `pit` for the side to move: captures, then the turn passes
// unless the last stone ended in the own store and the rules give an extra turn.
inline void master_play(master_board &b, const rule_set &rules, int pit)
{
    const int side = b.player;
    const int after_store = side == 0 ? 6 : 0;
    int stones = b.pits[pit];
    b.pits[pit] = 0;
    int at = (pit + 1) % 12;
    int last = -1;
    for (;;) {
        if (rules.sows_own_store && at == after_store) {
            ++b.store[side];
            if (--stones == 0)
                break;
        }
        ++b.pits[at];
        if (--stones == 0) {
            last = at;
            break;
        }
        at = at == 11 ? 0 : at + 1;
        if (rules.skips_origin && at == pit)
            at = at == 11 ? 0 : at + 1;
    }
    if (last < 0 && rules.store_gives_extra_turn)
        return;
    if (last >= 0) {
        const bool own = (last < 6) == (side == 0);
        if (rules.capture == CAPTURE_TWOS_AND_THREES) {
            if (!own) {
                const int first = 6 * (1 - side);
                int end = last, chain = 0;
                while (end >= first && (b.pits[end] == 2 || b.pits[end] == 3))
                    chain += b.pits[end--];
                // A grand slam takes nothing where the rules say so.
                if (!rules.grand_slam_takes_nothing || chain != master_row_sum(b, 1 - side)) {
                    b.store[side] = (int8_t)(b.store[side] + chain);
                    for (; last > end; --last)
                        b.pits[last] = 0;
                }
            }
        } else if (own && b.pits[last] == 1 && (b.pits[11 - last] > 0 || rules.empty_capture)) {
            b.store[side] = (int8_t)(b.store[side] + 1 + b.pits[11 - last]);
            b.pits[last] = 0;
            b.pits[11 - last] = 0;
        }
    }
    b.player = (int8_t)(1 - side);
}

// The final count's worth for the side to move, beyond the stores: each side
// banks the stones left in its own row.
inline int master_count_gain(const master_board &b, const rule_set &rules)
{
    if (!rules.rows_to_owner_at_end)
        return 0;
    return master_row_sum(b, b.player) - master_row_sum(b, 1 - b.player);
}

inline int master_stones_on_board(const master_board &b)
{
    return master_row_sum(b, 0) + master_row_sum(b, 1);
}

// More than half the stones in play banked by one side, or exactly half by both.
inline bool master_majority(const master_board &b)
{
    const int total = b.store[0] + b.store[1] + master_stones_on_board(b);
    return 2 * b.store[0] > total || 2 * b.store[1] > total ||
           (2 * b.store[0] == total && 2 * b.store[1] == total);
}

// Whether the game ends here before the side to move plays, by an end of the
// rule set's own (a majority, an empty row), and if so, through `gain`, what
// the final count adds for the side to move beyond the stores.
inline bool master_ends_early(const master_board &b, const rule_set &rules, int *gain)
{
    if (rules.ends_at_majority && master_majority(b)) {
        *gain = 0; // the stones left belong to nobody
        return true;
    }
    if (rules.ends_when_a_row_empties && (master_row_sum(b, 0) == 0 || master_row_sum(b, 1) == 0)) {
        *gain = master_count_gain(b, rules);
        return true;
    }
    return false;
}
