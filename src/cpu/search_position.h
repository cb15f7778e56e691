// The computer's compact board and the rule hooks the search plays on it.
//
// A position is 14 signed 8-bit counts: the twelve pits in the search's
// order (rules/board_coords.h: each row from its far end), then the two
// stores. With the rows reversed, sowing runs from row index k down to k - 1, and after
// index 0 of one row carries on at index 5 of the other; row index k faces
// index 5 - k of the other row. A move is the mover's row index.
#pragma once

#include <stdint.h>

#include "cpu/search.h"

// Aligned to eight bytes (and so 16 long), so the hooks can add stones to
// many counts a word at a time.
struct __attribute__((aligned(8))) search_position {
    int8_t counts[14];
};

const int SEARCH_FRAMES = 21; // record 0 plus one per ply, so depth <= 20
const int SEARCH_STORE = 12;  // count 12 + side is side's store

extern search_position search_stack[SEARCH_FRAMES];
extern int32_t search_depth; // index of the current position
extern int32_t move_slots[SEARCH_FRAMES][6];
extern int32_t *move_lists[SEARCH_FRAMES][6];

// Points the move lists at their slots, resets the depth and copies the pits
// of the game in play (not the board the screen shows) into record 0 with
// both stores empty.
void build_search_position();
// The same from any twelve pits, by live pit number.
void build_search_position(const int32_t pits[12]);

// Searches depth plies (1 to 20) for side under the rule set of the game in
// play (not the one the settings choose) and returns the chosen move: it
// points at a row index in move_slots[0].
int32_t *run_search(int32_t side, int32_t depth);
// The same under rule set `rules` (a number outside the table plays Mancala).
int32_t *run_search(int32_t side, int32_t depth, int32_t rules);

// The hooks the game searches with under the given rule set (a number
// outside the table plays Mancala).
search_hook_table game_search_hooks(int32_t rules);

// The hooks, in the order of search_hook_table.
void push_position();
void pop_position();
int32_t **generate_moves(int32_t side, int32_t *count);
int32_t sow_awari(int32_t side, int32_t *move);
int32_t sow_mancala(int32_t side, int32_t *move);
// Awari's sowing, but a capture of every stone the opponent has takes nothing.
int32_t sow_oware(int32_t side, int32_t *move);
// Mancala's sowing, and a last stone in an empty own pit is banked even when
// the facing pit is empty.
int32_t sow_kalah_empty_capture(int32_t side, int32_t *move);
// No moves once either row is empty (Kalah's end); else generate_moves'.
int32_t **generate_kalah_moves(int32_t side, int32_t *count);
void ignore_move(int32_t side, int32_t *move);
int32_t evaluate_position(int32_t side);
// The twelve pits; the stores are what the sides have banked.
int32_t position_key(int32_t side, search_key *key);
// The order hooks rearrange the row indexes behind the listed handles (the
// handles stay where generate_moves put them), worked out from the counts
// without playing a move. Awari: captures first, the biggest first.
void order_awari(int32_t side, int32_t **list, int32_t count);
// Moves that end in the own store first, then captures.
void order_mancala(int32_t side, int32_t **list, int32_t count);

// Counts a position with an empty row as finished: each row to its owner's store.
void sweep_rows();
