// A position of the game as a value: the pits, the stores, the side to move,
// how the game stands, and the line of positions met so far, which the
// repetition rule needs. The rules take a position (read-only to ask,
// writable to play) and a rule set, and tell an observer each step.
//
// Pits and sides are numbered as rules/board_coords.h says.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/play_observer.h"
#include "rules/rule_set.h"

// One position of the line played, as the repetition rule compares them. A
// game holds at most 8 x 12 stones, so every count fits a byte.
struct seen_position {
    uint8_t pits[12];
    uint8_t store[2];
    uint8_t player;
    uint8_t occurrences; // how often it had occurred when it was met (at most 255)
};

struct position {
    int32_t pits[12];
    int32_t store[2];
    int32_t player;     // side to move
    int32_t game_over;  // GAME_PLAYING, GAME_OVER or GAME_RESIGNED
    int32_t end_reason; // END_*: END_NONE until the game is counted
    // Every position since the start, the latest last; as long as the game is.
    std::vector<seen_position> seen;
};

// The start of a game: `stones` in every pit, SOUTH to move, the line holding
// just this position.
position start_position(int stones);

int other_side(int side);
// First pit of a side's row.
int row_start(int side);
int stones_in_row(const position &p, int side);

// Whether the side to move may play `pit` (one of its own).
int pit_is_legal(const position &p, const rule_set &rules, int pit);
int side_to_move_can_play(const position &p, const rule_set &rules);
// How often the latest position of the line has occurred (1 for a new one).
int times_seen(const position &p);
// The game is over: counted, resigned, no legal move for the side to move,
// or the latest position met a third time.
int game_is_done(const position &p, const rule_set &rules);

// Plays `pit` for the side to move: sows, captures, passes the turn (or not,
// on an extra turn) and adds the position reached to the line. Each step is
// told to `observer` (may be null). 0, and nothing changed, when the pit may
// not be played or the game is not being played.
int play_pit(position &p, const rule_set &rules, int pit, const play_observer *observer);

// The end, once game_is_done says so: the game is counted (each side banks
// what is left in its row), its reason kept, and STEP_GAME_OVER told. 0 when
// it was counted already.
int count_game(position &p, const rule_set &rules, const play_observer *observer);
// The side to move gives up; the count follows with count_game.
void resign_position(position &p);

// Adds the position's pits, stores and side to move to its line; returns how
// often that position has now occurred.
int remember_position(position &p);
