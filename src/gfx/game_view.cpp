/*
 * Shortens pauses by the shared speed setting.
 */
#include "gfx/game_view.h"

view_settings game_view = {0, SPEED_NORMAL};

uint32_t paced_us(uint32_t design_us)
{
    if (game_view.speed == SPEED_INSTANT)
        return 0;
    // Fast rounds down: 100 gives 33.
    return game_view.speed == SPEED_FAST ? design_us / 3 : design_us;
}
