// Made by bench/level_table.sh (200 games a pair of levels, 4 stones); do not edit.
#include "ui/level_strength.h"

const int LEVEL_TABLE_GAMES = 200;

const int LEVEL_SCORE_AGAINST_NEXT[RULE_SET_COUNT][LEVEL_MASTER + 1] = {
    {0, 15, 285, 228, 263, 248, 265, 290, 268, 290, 13, 0}, // Awari
    {0, 158, 228, 310, 345, 388, 355, 460, 425, 410, 200, 0}, // Mancala
};
