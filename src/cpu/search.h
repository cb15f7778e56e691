// Depth-limited negamax search, generic over hooks that own the position.
//
// The engine deals only in sides (0 or 1), opaque move handles (int32_t *)
// and values (higher is better for the side they are given for). It picks
// exactly the move a plain full-width search would pick, tossing the same
// coins (`rand`) at the same ties, but prunes what cannot change that choice.
#pragma once

#include <stdint.h>

typedef void (*search_push_fn)();
typedef void (*search_pop_fn)();
// Lists the moves of side: writes their number into *count and returns that
// many handles, or null when there is none.
typedef int32_t **(*search_generate_fn)(int32_t side, int32_t *count);
// Plays move for side and returns the side to move next (the same one for an extra turn).
typedef int32_t (*search_apply_fn)(int32_t side, int32_t *move);
typedef void (*search_after_move_fn)(int32_t side, int32_t *move);
typedef int32_t (*search_evaluate_fn)(int32_t side);

// What, beside the side to move and the plies left, decides how much more a
// position can be worth: two positions with equal keys differ only in what
// the sides have already banked.
struct search_key {
    uint64_t words[2];
};
// Optional. Fills key for the current position and returns what side has
// banked there: the position's worth for side is always that plus a part
// that depends only on the key, side to move and plies left.
typedef int32_t (*search_key_fn)(int32_t side, search_key *key);
// Optional. Rearranges the count moves that generate has just listed for
// side, most promising first. It must order equal positions alike.
typedef void (*search_order_fn)(int32_t side, int32_t **list, int32_t count);

struct search_hook_table {
    search_push_fn push;
    search_pop_fn pop;
    search_generate_fn generate;
    search_apply_fn apply;
    search_after_move_fn after_move;
    search_evaluate_fn evaluate;
    search_key_fn key;     // may be null: no table of searched positions
    search_order_fn order; // may be null: moves are tried in list order
};

// Filled by search_best_move at the start of every search; kept afterwards.
extern search_hook_table search_hooks;

// Value of a side that has nothing yet; every real value lies at or above it.
const int32_t SEARCH_LOWEST = -2147483647;
const int32_t SEARCH_HIGHEST = 2147483647;

// Installs the hooks and returns the best move of side looking depth plies
// ahead (depth >= 1), or null when side has no move. Equal root values are
// settled by a coin toss, one `rand` call per tie, that favours later moves.
// The root's moves are tried in list order; only deeper lists are reordered.
int32_t *search_best_move(const search_hook_table &hooks, int32_t side, int32_t depth);
// The same with the six hooks every search needs, and neither optional one.
int32_t *search_best_move(search_push_fn push, search_pop_fn pop, search_generate_fn generate,
                          search_apply_fn apply, search_after_move_fn after_move,
                          search_evaluate_fn evaluate, int32_t side, int32_t depth);

// Exact worth, for side, of playing move and searching depth further plies.
// Uses the hooks in search_hooks; leaves the position as it found it.
// Nothing of an earlier search is used.
int32_t search_value(int32_t side, int32_t *move, int32_t depth);
