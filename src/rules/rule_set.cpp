#include "rules/rule_set.h"

#include <cstddef>

#include "rules/game_facts.h"

const rule_set RULE_SETS[RULE_SET_COUNT] = {
    // name, family, variant, fewest stones; skips origin, sows own store, extra turn,
    // capture, grand slam takes nothing, empty capture, must feed; ends at majority,
    // ends when a row empties, rows to owner; levels' model, endgame table, Variant tag
    {"Awari", RULES_AWARI, "Awari", STONES_LOWEST, 1, 0, 0, CAPTURE_TWOS_AND_THREES, 0, 0,
     FEED_BY_COUNT, 0, 0, 1, LEVELS_MODEL_AWARI, "./awari_endgame.bin", "Awari Design"},
    {"Mancala", RULES_MANCALA, "Mancala", STONES_LOWEST, 0, 1, 1, CAPTURE_FACING_PIT, 0, 0,
     FEED_BY_COUNT, 0, 0, 1, LEVELS_MODEL_MANCALA, NULL, "Mancala Design"},
    // Oware as clubs and tournaments play it (Abapa).
    {"Oware", RULES_AWARI, "Oware (Abapa)", STONES_LOWEST, 1, 0, 0, CAPTURE_TWOS_AND_THREES, 1, 0,
     FEED_BY_SOWING, 1, 0, 1, LEVELS_MODEL_OWARE, "./oware_endgame.bin", "Oware Abapa"},
    // Kalah, with 3 to 8 stones a pit, the facing pit taken only when it holds stones...
    {"Kalah", RULES_MANCALA, "Kalah", 3, 0, 1, 1, CAPTURE_FACING_PIT, 0, 0, FEED_NOT_NEEDED, 0, 1,
     1, LEVELS_MODEL_KALAH, NULL, "Kalah Basic"},
    // ...or, the common variant, the last stone banked even when it is empty.
    {"Kalah, empty capture", RULES_MANCALA, "Kalah, empty capture", 3, 0, 1, 1,
     CAPTURE_FACING_PIT, 0, 1, FEED_NOT_NEEDED, 0, 1, 1, LEVELS_MODEL_KALAH_EMPTY_CAPTURE,
     NULL, "Kalah Empty Capture"},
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

int rule_set_of(int family, int variant)
{
    family = family == RULES_AWARI ? RULES_AWARI : RULES_MANCALA;
    int seen = 0;
    for (int number = 0; number < RULE_SET_COUNT; ++number)
        if (RULE_SETS[number].family == family && seen++ == variant)
            return number;
    return family;
}

int variant_count(int family)
{
    int count = 0;
    for (int number = 0; number < RULE_SET_COUNT; ++number)
        count += RULE_SETS[number].family == family;
    return count;
}

int variant_of(int number)
{
    const int family = rules_for(number).family;
    int variant = 0;
    for (int before = 0; before < rule_set_number(number); ++before)
        variant += RULE_SETS[before].family == family;
    return variant;
}
