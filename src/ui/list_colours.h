// Every list a player chooses from (the options, the past games, a past
// game's moves) shows its lines alike: the highlighted one cyan, the others
// grey; a row of the options may have a colour of its own instead of grey.
#pragma once

#include <stdint.h>

#include "gfx/screen.h"

inline uint32_t list_line_colour(bool highlighted)
{
    return highlighted ? map_rgb(0, 255, 255) : map_rgb(192, 192, 192);
}
