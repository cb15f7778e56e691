// The player's choices of how the game screen shows the play (counts on every
// pit, the pace of moves) and where the lines under the score stand.
#pragma once

#include <stdint.h>

const int SPEED_NORMAL = 0;  // the design's pauses
const int SPEED_FAST = 1;    // a third of them
const int SPEED_INSTANT = 2; // none: a move shows its final position at once

struct view_settings {
    int32_t show_counts; // every pit shows its count, not only those above ten
    int32_t speed;       // SPEED_*
};

extern view_settings game_view; // counts off, normal speed at start

// A pause of the design's length at the chosen speed.
uint32_t paced_us(uint32_t design_us);

// Where a pit's worth is written: above NORTH's row, below SOUTH's, right of
// where the cursor arrow stands in its column, clear of both.
const int NORTH_WORTH_Y = 44;  // beside the down arrow, well clear of "North to play"
const int SOUTH_WORTH_Y = 168; // under the up arrow, above the score
const int WORTH_X_IN_COLUMN = 22; // from the column's left edge; four characters fit

// Rows of the lines under the score ("North 03 South 12" at 180).
const int PLAYED_LINE_Y = 194; // "North played 2, 1"
const int RESULT_LINE_Y = 206; // "South wins 30 - 18"
const int REASON_LINE_Y = 218; // "North cannot feed South"
const int EVENT_LINE_Y = 230;  // "South captures 5", "Extra turn for North"
