// Where the board lies on the game screen. The game screen draws it, the game
// loop finds the pit under a tap with it, and the picture generator lays the
// board picture's plank and the splash's sample pits along it. Which pit a
// column shows: rules/board_coords.h.
#pragma once

#include "rules/board_coords.h"

// Two rows of six square pit pictures, side by side.
const int PIT_SIZE = 50;
const int BOARD_COLUMNS = 6;
const int BOARD_LEFT = 10;                         // x of column 0
const int NORTH_ROW_TOP = 56;                      // the upper row
const int SOUTH_ROW_TOP = NORTH_ROW_TOP + PIT_SIZE; // the lower row, 106
const int BOARD_BOTTOM = SOUTH_ROW_TOP + PIT_SIZE; // first row below the pits, 156

// The frame drawn around the pits, corners (10, 55) and (310, 156).
const int FRAME_LEFT = BOARD_LEFT;
const int FRAME_TOP = NORTH_ROW_TOP - 1;
const int FRAME_WIDTH = BOARD_COLUMNS * PIT_SIZE;
const int FRAME_HEIGHT = BOARD_BOTTOM - FRAME_TOP;

// The cursor arrows are 12 pixels square. NORTH's stands on top of the upper
// row and SOUTH's under the lower row; both are anchored 50 c + 25 across for
// column c, which is half a pit from the screen's edge rather than the board's.
const int ARROW_SIZE = 12;
const int NORTH_ARROW_Y = NORTH_ROW_TOP;
const int SOUTH_ARROW_Y = BOARD_BOTTOM;

// The raised plank of the board picture around the frame, corners included.
const int PLANK_LEFT = 3;
const int PLANK_TOP = 48;
const int PLANK_RIGHT = 316;
const int PLANK_BOTTOM = 163;

// Left edge of the pit pictures in a screen column (0 to 5).
inline int column_left(int column)
{
    return BOARD_LEFT + PIT_SIZE * column;
}

// Anchor x of the cursor arrow over or under a screen column.
inline int arrow_anchor_x(int column)
{
    return PIT_SIZE * column + PIT_SIZE / 2;
}

// Top edge of the row a side's pits are shown in.
inline int row_top(int side)
{
    return side == NORTH ? NORTH_ROW_TOP : SOUTH_ROW_TOP;
}

// Top-left corner of a pit's 50-pixel cell.
inline int pit_left(int pit)
{
    return column_left(column_of_pit(pit));
}

inline int pit_top(int pit)
{
    return row_top(side_of_pit(pit));
}

// Whether a point lies on a pit cell, and then which column and whose row.
inline bool on_pits(int x, int y)
{
    return x >= BOARD_LEFT && x < column_left(BOARD_COLUMNS) && y >= NORTH_ROW_TOP &&
           y < BOARD_BOTTOM;
}

inline int column_at(int x)
{
    return (x - BOARD_LEFT) / PIT_SIZE;
}

inline int side_at(int y)
{
    return y < SOUTH_ROW_TOP ? NORTH : SOUTH;
}
