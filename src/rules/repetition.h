// The positions of the line played since the new game, so that a position
// that comes up a third time can end the game.
//
// A position is the pits, the stores and the side to move. The table is a
// fixed-size array: nothing is allocated during play.
#pragma once

// How many positions the table holds. A longer line is still played: its
// later positions are counted against the stored ones but not stored.
constexpr int POSITIONS_MAX = 8192;

// Forgets every position (new_game then records the starting one).
void clear_positions();
// Appends the current position of game_state; returns how often it has now
// occurred (1, 2, 3, ...).
int record_position();
// How many positions are recorded.
int positions_recorded();
// Keeps only the first `count` positions (taking moves back).
void forget_positions_after(int count);
// 1 when the latest recorded position has occurred three times or more.
int position_repeated();
