// The xdotool keys that set a position up in the board editor ("Set up
// board" in the options) from its start, and play from there.
#pragma once

#include <string>

#include "rules_model.h"

// The editor's places in the order Right steps through them: the upper row
// from the left (NORTH's pits 11 down to 6), the lower row from the left,
// NORTH's store, SOUTH's store. It opens on SOUTH's pit 0, place 6; L (B4)
// clears the board, Up adds a stone, V (B3) gives the move to NORTH, Return
// (X) plays from there.
inline std::string editor_keys(const model_position &m)
{
    std::string keys = "l";
    int cursor = 6;
    for (int place = 0; place < 14; ++place) {
        const int count = place == 12   ? m.store[1]
                          : place == 13 ? m.store[0]
                                        : m.pits[(size_t)(place < 6 ? 11 - place : place - 6)];
        if (count == 0)
            continue;
        for (; cursor != place; cursor = (cursor + 1) % 14)
            keys += " Right";
        for (int i = 0; i < count; ++i)
            keys += " Up";
    }
    if (m.player == 1)
        keys += " v";
    return keys + " Return\n";
}
