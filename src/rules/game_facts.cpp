/*
 * Looks a mode's name up in a table ordered by the MODE_ constants, so both must change together.
 */
#include "rules/game_facts.h"

namespace {

const char *const MODE_NAMES[] = {"Human vs CPU", "Human vs Human", "CPU vs CPU"};

} // namespace

const char *game_mode_name(int mode)
{
    return mode >= MODE_HUMAN_CPU && mode < MODE_CPU_CPU ? MODE_NAMES[mode]
                                                         : MODE_NAMES[MODE_CPU_CPU];
}
