// The plain full-width negamax: every line to the full depth, no pruning,
// ties at the root settled by one `rand` call each. The engine must choose
// exactly as this does, with the same coin tosses; tests and the benchmark
// compare the two.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "cpu/search.h"

inline search_hook_table oracle_hooks;

inline int32_t oracle_value(int32_t side, int32_t *move, int32_t depth)
{
    oracle_hooks.push();
    const int32_t next = oracle_hooks.apply(side, move);
    int32_t value;
    if (depth == 0) {
        value = oracle_hooks.evaluate(side);
    } else {
        int32_t count = 0;
        int32_t **list = oracle_hooks.generate(next, &count);
        if (count == 0) {
            value = oracle_hooks.evaluate(side);
        } else {
            int32_t best = SEARCH_LOWEST;
            for (int32_t i = 0; i < count; ++i) {
                const int32_t v = oracle_value(next, list[i], depth - 1);
                if (v > best)
                    best = v;
            }
            value = next == side ? best : -best;
        }
    }
    oracle_hooks.after_move(side, move);
    oracle_hooks.pop();
    return value;
}

// When values is given, it receives the exact value of every root move, in list order.
inline int32_t *oracle_best_move(const search_hook_table &hooks, int32_t side, int32_t depth,
                                 int32_t *values = nullptr)
{
    oracle_hooks = hooks;
    int32_t count = 0;
    int32_t **list = oracle_hooks.generate(side, &count);
    if (count <= 0)
        return nullptr;
    int32_t best = SEARCH_LOWEST;
    int32_t *chosen = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t v = oracle_value(side, list[i], depth - 1);
        if (values)
            values[i] = v;
        if (v > best) {
            chosen = list[i];
            best = v;
        } else if (v == best) {
            if (rand() & 1)
                chosen = list[i];
        }
    }
    return chosen;
}

// Runs the engine with the same hooks, for symmetry with oracle_best_move.
inline int32_t *engine_best_move(const search_hook_table &hooks, int32_t side, int32_t depth)
{
    return search_best_move(hooks, side, depth);
}

#include "cpu/search_position.h"
#include "rules/game_state.h"
#include "rules/live_game.h"

// Sets game_state to the position reached from the start with `stones` in
// every pit after up to `plies` moves, each a pit picked by a small private
// generator (so `rand` is left alone) among the mover's non-empty pits.
// Play stops before a move that would empty a row, so both sides can move.
// Moves are played with the search's own sowing on record 0.
inline void play_random_position(int32_t rules, int32_t stones, int32_t plies, uint32_t seed)
{
    game_state.game_rules = rules;
    game_state.init_stones = stones;
    const position start = start_position(stones);
    show_position(start);
    build_search_position(start.pits);
    search_apply_fn sow = rules == RULES_AWARI ? sow_awari : sow_mancala;
    int32_t side = SOUTH;
    uint32_t state = seed * 2654435761u + 12345u;
    for (int32_t ply = 0; ply < plies; ++ply) {
        int32_t count = 0;
        int32_t **list = generate_moves(side, &count);
        state = state * 1664525u + 1013904223u;
        push_position();
        const int32_t next = sow(side, list[(state >> 16) % (uint32_t)count]);
        int32_t south = 0, north = 0;
        for (int k = 0; k < 6; ++k) {
            south += search_stack[1].counts[k];
            north += search_stack[1].counts[6 + k];
        }
        pop_position();
        if (south == 0 || north == 0)
            break; // keep the last position where both rows hold stones
        search_stack[0] = search_stack[1];
        side = next;
    }
    const int8_t *c = search_stack[0].counts;
    for (int k = 0; k < 6; ++k) {
        game_state.pits[5 - k] = c[k];
        game_state.pits[11 - k] = c[6 + k];
    }
    game_state.player = side;
}
