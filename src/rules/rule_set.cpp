#include "rules/rule_set.h"

#include "rules/game_facts.h"

const rule_set RULE_SETS[RULE_SET_COUNT] = {
    // name, skips origin, sows own store, extra turn, capture, must feed, rows to owner,
    // levels' model, endgame table
    {"Awari", 1, 0, 0, CAPTURE_TWOS_AND_THREES, 1, 1, LEVELS_MODEL_AWARI, "./awari_endgame.bin"},
    {"Mancala", 0, 1, 1, CAPTURE_FACING_PIT, 1, 1, LEVELS_MODEL_MANCALA, nullptr},
};

const rule_set &AWARI_RULES = RULE_SETS[RULES_AWARI];
const rule_set &MANCALA_RULES = RULE_SETS[RULES_MANCALA];

int rule_set_number(int number)
{
    return number >= 0 && number < RULE_SET_COUNT ? number : RULES_MANCALA;
}

const rule_set &rules_for(int number)
{
    return RULE_SETS[rule_set_number(number)];
}
