// The facts every part of the game shares: the sides, the settings and
// their ranges, how a game stands and how it ended.
//
// Pits are numbered 0 to 11: SOUTH (side 0) owns pits 0 to 5 and store 0,
// NORTH (side 1) pits 6 to 11 and store 1.
#pragma once

#include "rules/board_coords.h" // SOUTH and NORTH, and where their pits are

const int MODE_HUMAN_CPU = 0;
const int MODE_HUMAN_HUMAN = 1;
const int MODE_CPU_CPU = 2;

// What the options, the game screen and the records call a mode; any other
// number is named as the last, as it always has been.
const char *game_mode_name(int mode);

const int RULES_AWARI = 0;
const int RULES_MANCALA = 1;
// The tournament rule sets, variants of the two above (rules/rule_set.cpp).
const int RULES_OWARE = 2;
const int RULES_KALAH = 3;
const int RULES_KALAH_EMPTY_CAPTURE = 4;

// The ranges the settings are kept in: the options step through them and a
// hand-edited configuration file is brought into them.
const int LEVEL_LOWEST = 1;
const int LEVEL_HIGHEST = 10; // the search is built for no deeper
// After the highest level: the master, which plays the live rules (cpu/master.h).
const int LEVEL_MASTER = 11;
const int STONES_LOWEST = 4;
const int STONES_HIGHEST = 8; // the compact board and the pictures hold no more

const int GAME_PLAYING = 0;
const int GAME_OVER = 1;     // final count done
const int GAME_RESIGNED = 2; // resigned, final count still to come

// How a finished game ended, for the result line under the score.
const int END_NONE = 0;       // still playing
const int END_NO_MOVE = 1;    // the side to move had no legal move
const int END_RESIGNED = 2;   // resigned from the options
const int END_REPETITION = 3; // the same position came up a third time
const int END_MAJORITY = 4;   // a side banked more than half the stones, or both half
const int END_ROW_EMPTY = 5;  // the row of the side not to move is empty
