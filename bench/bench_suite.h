// The benchmarks' fixed suite of positions: the start with 4 to 8 stones
// and 24 mid-game positions fixed by their seeds, for each rule set.
#pragma once

#include <cstdint>
#include <vector>

#include "../tests/support/search_oracle.h"
#include "rules/game_state.h"

struct bench_position {
    int32_t rules;
    int32_t pits[12];
    int32_t player;
};

inline std::vector<bench_position> bench_suite()
{
    std::vector<bench_position> suite;
    for (int32_t rules : {RULES_AWARI, RULES_MANCALA}) {
        for (int32_t stones = 4; stones <= 8; ++stones) {
            game_state.game_rules = rules;
            game_state.init_stones = stones;
            show_position(start_position(stones));
            bench_position p{rules, {}, game_state.player};
            for (int i = 0; i < 12; ++i)
                p.pits[i] = game_state.pits[i];
            suite.push_back(p);
        }
        // Mid-game positions, fixed by their seeds: 24 per rule set.
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            const int32_t stones = 4 + (int32_t)(seed % 5);
            const int32_t plies = 6 + (int32_t)(seed * 7 % 25);
            play_random_position(rules, stones, plies, seed + 1000u * (uint32_t)rules);
            bench_position p{rules, {}, game_state.player};
            for (int i = 0; i < 12; ++i)
                p.pits[i] = game_state.pits[i];
            suite.push_back(p);
        }
    }
    return suite;
}

