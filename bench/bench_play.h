// What the match benchmarks share: the seeded opening moves that set the
// games apart, and a level's pit as the game plays it.
#pragma once

#include <cstdint>
#include <vector>

#include "cpu/cpu_turn.h"
#include "cpu/master.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/position.h"

inline uint32_t next_random(uint32_t &state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 16;
}

// Two random legal moves from `state`, so that no two games of a match
// begin alike.
inline void play_random_opening(position &p, const rule_set &set, uint32_t &state)
{
    for (int opening = 0; opening < 2 && !game_is_done(p, set); ++opening) {
        std::vector<int> legal;
        for (int pit = row_start(p.player); pit < row_start(p.player) + 6; ++pit)
            if (pit_is_legal(p, set, pit))
                legal.push_back(pit);
        play_pit(p, set, legal[next_random(state) % legal.size()], nullptr);
    }
}

// The pit a level (1 to 10) plays, as the game plays it: its search's pit,
// or when must-feed refuses that, the next column whose pit is legal.
inline int level_pit(const position &p, int32_t rules, int level)
{
    int column = level_column(p, rules, level);
    for (;;) {
        const int pit = pit_in_column(p.player, column);
        if (pit_is_legal(p, rules_for(rules), pit))
            return pit;
        column = (column + 1) % 6;
    }
}
