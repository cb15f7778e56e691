// The game being played as a value: the rule set, the position it started
// from, the moves played from there, and how many of them are in effect (the
// ones after can be played again). Undo and redo move along the line; a new
// game is a new line; a saved game and a move list store it.
#pragma once

#include <stdint.h>
#include <vector>

#include "rules/position.h"

// A line entry that is no pit: the side to move resigned.
const int MOVE_RESIGN = 12;

struct game_line {
    int32_t rules;             // the rule set, by its number in RULE_SETS (rules/rule_set.h)
    int32_t stones;            // the setting it began with: stones in every pit
    position start;            // where the moves begin; a new game's is start_position(stones)
    std::vector<int8_t> moves; // pits played (0 to 11) or MOVE_RESIGN, in order
    int32_t played;            // how many of them are in effect
    position now;              // where they lead, counted once the game is done
};

// A new game: `stones` in every pit.
void start_line(game_line &line, int rules, int stones);
// A line from any position of the game (its line of positions kept, so the
// repetition rule still counts them).
void start_line_at(game_line &line, int rules, int stones, const position &start);

// Plays `pit` for the side to move, telling `observer` (may be null) each
// step; the moves that could have been played again are dropped. 0, and
// nothing changed, when the rules refuse it.
int line_play(game_line &line, int pit, const play_observer *observer);
// The side to move gives up; line_finish counts the game. 0 when it was not
// being played.
int line_resign(game_line &line, const play_observer *observer);
// Counts the game once it is done (no legal move, a third repetition, a
// resignation); 1 when it was counted now.
int line_finish(game_line &line, const play_observer *observer);

// The position after the first `count` moves of the line, counted when done;
// the replay is told to `observer` (may be null). `count` is kept within 0
// and the line's length.
position line_position_at(const game_line &line, int count,
                          const play_observer *observer = NULL);
// Makes the first `count` moves the ones in effect, silently; the rest stay
// to be played again. 0 when `count` is outside the line.
int line_go_to(game_line &line, int count);

// Whether a line is a game the rules allow: a start holding no more stones
// than the setting's (fewer when it was set up so), each move legal when it
// is played, nothing after the end. A
// line read from a file is taken only when this holds.
int line_is_legal(const game_line &line);
