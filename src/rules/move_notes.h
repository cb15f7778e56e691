// What the players are told of the game's moves: the latest turn on the game
// screen ("North played b, a", "South captures 5", "Extra turn for North"),
// how a game ended, and the numbered list of a game's turns. A turn is all the
// moves one side makes in a row, extra turns included.
//
// Pits are named by their letters (rules/board_coords.h) and moves numbered
// as the records number them: SOUTH's turn and NORTH's answer share a number.
#pragma once

#include <cstddef>
#include <stdint.h>
#include <string>
#include <vector>

#include "rules/game_line.h"

struct move_note {
    int32_t pit;        // pit played (0 to 11)
    int32_t captured;   // stones it took into the store by captures
    int32_t extra_turn; // it ended in the mover's store: the mover went again
    int32_t grand_slam; // it would have taken all the opponent's stones, and took none
};

struct turn_note {
    int32_t side;                // the mover, -1 before any move
    std::vector<move_note> moves;
    int32_t resigned;            // the turn was a resignation
    int32_t seen;                // length of the line of positions when its latest move began
};

// "South" or "North", as every text names a side.
const char *side_name(int side);

void clear_turn(turn_note &turn);
// A move of `side` from `pit` begins, `seen` the length of the line of
// positions before it: it joins the turn when the same side moves again after
// an extra turn, right after it, else it starts a new turn.
void begin_move(turn_note &turn, int side, int pit, int seen);
// A step of the latest move (captures and extra turns are noted).
void note_step(turn_note &turn, const play_step &step);

// The turns of the moves in effect on a line, in order.
std::vector<turn_note> line_turns(const game_line &line);

// The number of each turn: 1 for the first, one more at each turn of SOUTH's
// after it, so that a turn of SOUTH's and NORTH's answer share theirs.
std::vector<int> turn_numbers(const std::vector<turn_note> &turns);
// The number the next move of `side` would have after those turns.
int next_turn_number(const std::vector<turn_note> &turns, int side);

// "North played b, a"; empty when no move was made.
std::string turn_played_text(const turn_note &turn);
// "South captures 5", "Extra turn for North", "Grand slam takes nothing", in
// the order they came; empty when none happened.
std::string turn_events_text(const turn_note &turn);
// Why a counted game ended: "Ended by resignation", "Ended by repetition",
// "Ended by a majority", "North has no stones" (the row of the side not to
// move emptied), or, when the side to move had no legal move, "South has no
// stones" (its row is empty) or "North cannot feed South"; empty while the
// game goes on.
std::string end_reason_text(int end_reason, int side_to_move, int stones_in_own_row);
// "South wins 30 - 18", "Draw 24 - 24"; the winner's score first.
std::string result_text(int south_store, int north_store);
// "12. North b, d+5": a turn of the list, numbered; a capture follows its
// pit with the stones it took.
std::string turn_list_text(int number, const turn_note &turn);

// A move as every screen names it: its pit's letter, and the stones it took
// after a "+" when it captured ("d+5").
std::string move_name(const move_note &move);

// The game's moves in effect as the move list shows them: one numbered line
// per turn, then, once the game is counted, its result and why it ended.
std::vector<std::string> move_list_lines(const game_line &line);

// Where a game began when it was set up, not a new game's start: who moved
// first, then each row as the screen shows it, pits from the left, and its
// store ("North  0  1  2  3  0  0  store 05"). Empty for a new game's start.
std::vector<std::string> set_up_start_lines(const game_line &line);
