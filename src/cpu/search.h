// Depth-limited negamax search, generic over six hooks that own the position.
//
// The engine deals only in sides (0 or 1), opaque move handles (int32_t *)
// and values (higher is better for the side they are given for). It picks
// exactly the move a plain full-width search would pick, tossing the same
// coins (`rand`) at the same ties, but prunes what cannot change that choice.
#pragma once

#include <cstdint>

using search_push_fn = void (*)();
using search_pop_fn = void (*)();
// Lists the moves of side: writes their number into *count and returns that
// many handles, or null when there is none.
using search_generate_fn = int32_t **(*)(int32_t side, int32_t *count);
// Plays move for side and returns the side to move next (the same one for an extra turn).
using search_apply_fn = int32_t (*)(int32_t side, int32_t *move);
using search_after_move_fn = void (*)(int32_t side, int32_t *move);
using search_evaluate_fn = int32_t (*)(int32_t side);

struct search_hook_table {
    search_push_fn push;
    search_pop_fn pop;
    search_generate_fn generate;
    search_apply_fn apply;
    search_after_move_fn after_move;
    search_evaluate_fn evaluate;
};

// Filled by search_best_move at the start of every search; kept afterwards.
extern search_hook_table search_hooks;

// Value of a side that has nothing yet; every real value lies at or above it.
constexpr int32_t SEARCH_LOWEST = -2147483647;
constexpr int32_t SEARCH_HIGHEST = 2147483647;

// Installs the hooks and returns the best move of side looking depth plies
// ahead (depth >= 1), or null when side has no move. Equal root values are
// settled by a coin toss, one `rand` call per tie, that favours later moves.
int32_t *search_best_move(search_push_fn push, search_pop_fn pop, search_generate_fn generate,
                          search_apply_fn apply, search_after_move_fn after_move,
                          search_evaluate_fn evaluate, int32_t side, int32_t depth);

// Exact worth, for side, of playing move and searching depth further plies.
// Uses the hooks in search_hooks; leaves the position as it found it.
int32_t search_value(int32_t side, int32_t *move, int32_t depth);

// The same worth, known exactly only when it lies strictly between alpha and
// beta; otherwise a bound on the right side of the window (fail-soft).
int32_t search_value_window(int32_t side, int32_t *move, int32_t depth, int32_t alpha,
                            int32_t beta);
