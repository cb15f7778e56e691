#include "ui/level_strength.h"

const int LEVEL_TABLE_GAMES = 0;

const int LEVEL_SCORE_AGAINST_NEXT[RULE_SET_COUNT][LEVEL_MASTER + 1] = {};
