#include "ui/level_strength.h"

#include <cstdio>

namespace {

int percent(int per_mille)
{
    return (per_mille + 5) / 10;
}

void name_of(int level, char *text, size_t size)
{
    if (level == LEVEL_MASTER)
        snprintf(text, size, "M");
    else
        snprintf(text, size, "%d", level);
}

} // namespace

void level_strength_text(int rules, int level, char *text, size_t size)
{
    text[0] = '\0';
    if (rules < 0 || rules >= RULE_SET_COUNT || level < LEVEL_LOWEST || level > LEVEL_MASTER)
        return;
    const int *against_next = LEVEL_SCORE_AGAINST_NEXT[rules];
    char below[4], above[4];
    name_of(level - 1, below, sizeof below);
    name_of(level + 1, above, sizeof above);
    if (level == LEVEL_LOWEST)
        snprintf(text, size, "v%s %d%%", above, percent(against_next[level]));
    else if (level == LEVEL_MASTER)
        snprintf(text, size, "v%s %d%%", below, percent(1000 - against_next[level - 1]));
    else
        snprintf(text, size, "v%s %d%% v%s %d%%", below, percent(1000 - against_next[level - 1]),
                 above, percent(against_next[level]));
}
