// Where each pit is, in every numbering the game uses: the rules' pit
// numbers, the screen's columns, the letters every screen and record names
// pits by, and the search's compact board.
//
// Pits are numbered 0 to 11: SOUTH (side 0) owns pits 0 to 5 and store 0,
// NORTH (side 1) pits 6 to 11 and store 1. Sowing goes up in pit number and
// wraps from 11 to 0; pit p faces pit 11 - p.
//
// Screen column c (0 at the left) shows SOUTH's pit c in the lower row and
// NORTH's pit 11 - c in the upper row, so a pit and the pit it faces share a
// column and the stones travel left to right below, right to left above.
//
// Pits are named by letters in sowing order from SOUTH's first, as oware
// players write them: A to F are SOUTH's pits 0 to 5 (A at the screen's
// left), a to f NORTH's pits 6 to 11 (a, the pit after F, at the screen's
// right).
//
// The search keeps each row from its far end: index k (0 to 5) holds SOUTH's
// pit 5 - k, index 6 + k NORTH's pit 11 - k. A search move is the mover's row
// index k, shown in column k for NORTH and column 5 - k for SOUTH.
#pragma once

const int SOUTH = 0;
const int NORTH = 1;

inline int side_of_pit(int pit)
{
    return pit < 6 ? SOUTH : NORTH;
}

inline int facing_pit(int pit)
{
    return 11 - pit;
}

// The side's pit shown in a screen column.
inline int pit_in_column(int side, int column)
{
    return side == NORTH ? 11 - column : column;
}

inline int column_of_pit(int pit)
{
    return pit < 6 ? pit : 11 - pit;
}

inline char pit_letter(int pit)
{
    return (char)(pit < 6 ? 'A' + pit : 'a' + pit - 6);
}

// The pit a letter names, -1 for any other character.
inline int letter_pit(char letter)
{
    if (letter >= 'A' && letter <= 'F')
        return letter - 'A';
    if (letter >= 'a' && letter <= 'f')
        return 6 + letter - 'a';
    return -1;
}

// The live pit whose count sits at index 0 to 11 of the search's board.
inline int pit_of_search_index(int index)
{
    return index < 6 ? 5 - index : 17 - index;
}

// Screen column of the side's pit at search row index k.
inline int column_of_row_index(int side, int row_index)
{
    return column_of_pit(pit_of_search_index(side == NORTH ? 6 + row_index : row_index));
}
