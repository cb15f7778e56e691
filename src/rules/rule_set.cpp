#include "rules/rule_set.h"

#include "rules/game_facts.h"

const rule_set AWARI_RULES = {"Awari", 1, 0, 0, CAPTURE_TWOS_AND_THREES, 1, 1};
const rule_set MANCALA_RULES = {"Mancala", 0, 1, 1, CAPTURE_FACING_PIT, 1, 1};

const rule_set &rules_for(int game_rules)
{
    return game_rules == RULES_AWARI ? AWARI_RULES : MANCALA_RULES;
}
