#include "ui/level_strength.h"

#include <cstdio>

namespace {

int percent(int per_mille)
{
    return (per_mille + 5) / 10;
}

} // namespace

void level_strength_text(int rules, int level, char *text, size_t size)
{
    text[0] = '\0';
    if (rules < 0 || rules >= RULE_SET_COUNT || level < LEVEL_LOWEST || level > LEVEL_MASTER)
        return;
    const int *against_next = LEVEL_SCORE_AGAINST_NEXT[rules];
    // Against the level below, which a newcomer has just beaten; the first has none.
    if (level == LEVEL_LOWEST)
        snprintf(text, size, "wins %d%% vs level %d", percent(against_next[level]), level + 1);
    else
        snprintf(text, size, "wins %d%% vs level %d", percent(1000 - against_next[level - 1]),
                 level - 1);
}
