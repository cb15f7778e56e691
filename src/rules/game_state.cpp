/*
 * Holds the shared settings record and converts between one rule set number and the family and
 * variant pair stored in it.
 */
#include "rules/game_state.h"

#include "rules/rule_set.h"


game_state_record game_state;
int32_t need_redraw = 1;
int32_t human_side = SOUTH;

int pit_of_cursor(int column)
{
    return pit_in_column(game_state.player, column);
}

int chosen_rule_set()
{
    return rule_set_of(game_state.game_rules, game_state.rules_variant);
}

void choose_rule_set(int number)
{
    game_state.game_rules = rules_for(number).family;
    game_state.rules_variant = variant_of(number);
}
