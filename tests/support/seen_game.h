// What the player sees of the game, to compare one moment with another or
// with a hand-made expectation: board, stores, side to move, cursors, and
// whether it is over.
#pragma once

#include <cstdint>
#include <cstring>
#include <ostream>

#include "rules/game_state.h"

struct seen_game {
    int32_t game_over, player, cursor[2], store[2], pits[12];
};

inline seen_game now_seen()
{
    seen_game g;
    g.game_over = game_state.game_over;
    g.player = game_state.player;
    memcpy(g.cursor, game_state.cursor, sizeof g.cursor);
    memcpy(g.store, game_state.store, sizeof g.store);
    memcpy(g.pits, game_state.pits, sizeof g.pits);
    return g;
}

inline bool operator==(const seen_game &a, const seen_game &b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

inline void PrintTo(const seen_game &g, std::ostream *os)
{
    *os << (g.player == NORTH ? "North" : "South") << " to move, over " << g.game_over
        << ", stores " << g.store[SOUTH] << "/" << g.store[NORTH] << ", cursors "
        << g.cursor[SOUTH] << "/" << g.cursor[NORTH] << ", pits";
    for (int32_t p : g.pits)
        *os << " " << p;
}
