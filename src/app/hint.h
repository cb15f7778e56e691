// The hint: in a human's turn, at any level, the pit the master values best
// for the human (always a legal one), shown by the human's cursor and a mark
// until the next move, with its worth written under the score.
#pragma once

#include <cstddef>
#include <cstdint>

struct hint_record {
    int32_t side;   // whose turn the hint was given in; -1 when there is none
    int32_t column; // screen column of the hinted pit
    int32_t worth;  // final score difference the master expects for that side
    int32_t exact;  // 1 when the worth is proven
};

extern hint_record game_hint;

// Screen column of the legal pit the master values best for the side to move
// (its worth kept in game_hint); -1 when that side has no move.
int choose_hint();

// In a human's turn: the hint is chosen, the cursor goes to it and the mark
// is set. 1 when a hint was given.
int give_hint();

// The mark goes when a move is played or the position changes otherwise.
void clear_hint();

// Draws the mark on the hinted pit, if any, and its worth under the score,
// into the screen.
void draw_hint();

// The worth line: "Pit 4 wins by 6", "Pit 2 draws", "Pit 5 loses by 2" when
// proven, "Pit 3 looks +3" when not.
void hint_text(char *text, size_t size);
