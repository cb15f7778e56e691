// Made by bench/level_table.sh (200 games a pair of levels, 4 stones); do not edit.
#include "ui/level_strength.h"

const int LEVEL_TABLE_GAMES = 200;

const int LEVEL_SCORE_AGAINST_NEXT[RULE_SET_COUNT][LEVEL_MASTER + 1] = {
    {0, 15, 285, 228, 263, 248, 265, 290, 268, 290, 15, 0}, // Awari
    {0, 158, 228, 310, 345, 388, 355, 460, 425, 410, 233, 0}, // Mancala
    {0, 10, 283, 230, 195, 268, 235, 290, 293, 363, 5, 0}, // Oware
    {0, 123, 308, 345, 320, 448, 380, 430, 385, 393, 230, 0}, // Kalah
    {0, 173, 295, 370, 385, 445, 375, 450, 445, 410, 285, 0}, // Kalah, empty capture
};
