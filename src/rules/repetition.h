// The positions of the line played since the new game, so that a position
// that comes up a third time can end the game.
//
// A position is the pits, the stores and the side to move. The table is a
// fixed-size array: nothing is allocated during play.
#pragma once

#include <cstdint>

// How many positions the table holds. A longer line is still played: its
// later positions are counted against the stored ones but not stored.
constexpr int POSITIONS_MAX = 8192;

// Forgets every position (new_game then records the starting one).
void clear_positions();
// Appends a position (twelve pits, two stores, the side to move); returns how
// often it has now occurred (1, 2, 3, ...). record_position (game_state.h)
// appends the live board's.
int record_board(const int32_t pits[12], const int32_t store[2], int32_t player);
// How many positions are recorded.
int positions_recorded();
// Keeps only the first `count` positions (taking moves back).
void forget_positions_after(int count);
// 1 when the latest recorded position has occurred three times or more.
int position_repeated();
