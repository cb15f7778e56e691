// A position of the game as a value: the pits, the stores, the side to move,
// how the game stands, and the line of positions met so far, which the
// repetition rule needs. The rules take a position (read-only to ask,
// writable to play) and a rule set, and tell an observer each step.
//
// Pits and sides are numbered as rules/board_coords.h says.
#pragma once

#include <cstddef>
#include <stdint.h>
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

// The line of positions met so far, latest last. Only the positions since the
// stores last changed (the last stretch) can equal a new one, as stones never
// leave a store; an index of that stretch finds the latest equal position at
// once however long the stretch grows, so a game of many moves without a
// capture replays in time proportional to its length. The index lives beside
// the positions and is copied with them (it is a few bytes per position of
// the last stretch); it is kept private so that nothing can change the line
// without the index knowing.
class seen_line {
public:
    seen_line() : stretch_start(0), indexed(0), used(0) {}

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const seen_position &operator[](size_t i) const { return entries[i]; }
    const seen_position &back() const { return entries.back(); }
    std::vector<seen_position>::const_iterator begin() const { return entries.begin(); }
    std::vector<seen_position>::const_iterator end() const { return entries.end(); }

    // Appends a position as it is, its occurrences included.
    void push_back(const seen_position &entry) { entries.push_back(entry); }
    void pop_back() { resize(entries.size() - 1); }
    // Keeps the first `count` positions.
    void resize(size_t count);
    void clear() { resize(0); }
    void swap(seen_line &other);

    // The latest position of the last stretch with the pits, stores and side
    // to move of `board`, when `board` would belong to that stretch; null
    // when there is none.
    const seen_position *latest_same(const seen_position &board);

private:
    void index_new_entries();
    void add_to_index(size_t entry);

    std::vector<seen_position> entries;
    // Open addressing over the last stretch: each distinct board's latest
    // entry, as its number plus one; 0 is a free slot. Empty until needed.
    std::vector<uint32_t> slots;
    size_t stretch_start; // first entry of the last stretch
    size_t indexed;       // entries before this one are in `slots`
    size_t used;          // slots taken
};

struct position {
    int32_t pits[12];
    int32_t store[2];
    int32_t player;     // side to move
    int32_t game_over;  // GAME_PLAYING, GAME_OVER or GAME_RESIGNED
    int32_t end_reason; // END_*: END_NONE until the game is counted
    // Every position since the start, the latest last; as long as the game is.
    seen_line seen;
};

// The start of a game: `stones` in every pit, SOUTH to move, the line holding
// just this position.
position start_position(int stones);
// A game's start anywhere: these pits and stores, `player` to move, the line
// holding just this position.
position position_at(const int32_t pits[12], int south_store, int north_store, int player);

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
// the latest position met a third time, or an end of the rule set's own (a
// majority banked, an empty row).
int game_is_done(const position &p, const rule_set &rules);
// Whether a game can begin at `p`: the side to move has a legal move and the
// game is not over by the rules already. A set-up board and a kept game's
// start must be one.
int game_can_begin_at(const position &p, const rule_set &rules);

// Plays `pit` for the side to move: sows, captures, passes the turn (or not,
// on an extra turn) and adds the position reached to the line. Each step is
// told to `observer` (may be null). 0, and nothing changed, when the pit may
// not be played or the game is not being played.
int play_pit(position &p, const rule_set &rules, int pit, const play_observer *observer);

// Why a game that game_is_done says is over ends: END_RESIGNED,
// END_REPETITION, END_MAJORITY, END_ROW_EMPTY or END_NO_MOVE.
int reason_to_end(const position &p, const rule_set &rules);
// The end, once game_is_done says so: the game is counted (each side banks
// what is left in its row), its reason kept, and STEP_GAME_OVER told. 0 when
// it was counted already.
int count_game(position &p, const rule_set &rules, const play_observer *observer);
// The side to move gives up; the count follows with count_game.
void resign_position(position &p);

// Adds the position's pits, stores and side to move to its line; returns how
// often that position has now occurred.
int remember_position(position &p);
