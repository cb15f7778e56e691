// How strong each level plays, measured: its score against the level below
// and the level above in games between them (bench/level_table.sh makes the
// table in level_table.cpp), shown beside the level in the options.
#pragma once

#include <cstddef>

#include "rules/game_facts.h"
#include "rules/rule_set.h"

// Games played for each pair of levels.
extern const int LEVEL_TABLE_GAMES;
// [rules][level]: that level's points per thousand against level + 1 (a win
// counts 1, a draw half), for levels 1 to 10; level 10's is against the master.
extern const int LEVEL_SCORE_AGAINST_NEXT[RULE_SET_COUNT][LEVEL_MASTER + 1];

// "wins 72% vs level 2": the level's score against the level below (level 1's
// against level 2, the master's against level 10) under these rules, a draw
// half a win; empty outside the levels.
void level_strength_text(int rules, int level, char *text, size_t size);
