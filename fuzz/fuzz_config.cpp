// Feeds arbitrary bytes to the configuration reader: it must never crash, and
// whatever it reads must land inside the ranges the game is built for (the
// stones within what the rule set chosen allows).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "rules/game_state.h"
#include "rules/rule_set.h"
#include "ui/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    game_state.game_mode = MODE_HUMAN_CPU;
    game_state.game_rules = RULES_AWARI;
    game_state.rules_variant = 0;
    game_state.level = 1;
    game_state.init_stones = 4;
    FILE *file = fmemopen(size ? (void *)data : (void *)"", size ? size : 1, "r");
    if (!file)
        return 0;
    read_config(file);
    fclose(file);
    if (game_state.game_mode < MODE_HUMAN_CPU || game_state.game_mode > MODE_CPU_CPU ||
        game_state.game_rules < RULES_AWARI || game_state.game_rules > RULES_MANCALA ||
        game_state.level < LEVEL_LOWEST || game_state.level > LEVEL_MASTER ||
        game_state.rules_variant < 0 ||
        game_state.rules_variant >= variant_count(game_state.game_rules) ||
        game_state.init_stones < rules_for(chosen_rule_set()).fewest_stones ||
        game_state.init_stones > STONES_HIGHEST)
        abort();
    return 0;
}
