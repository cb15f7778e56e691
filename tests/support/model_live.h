// A position of the rules model as the live game's, its line holding just it.
#pragma once

#include <cstdint>

#include "rules/position.h"
#include "rules_model.h"

inline position live_of(const model_position &m)
{
    int32_t pits[12];
    for (int i = 0; i < 12; ++i)
        pits[i] = m.pits[(size_t)i];
    return position_at(pits, m.store[0], m.store[1], m.player);
}
