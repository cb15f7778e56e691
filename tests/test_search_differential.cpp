// The pruned engine against the plain full-width search on positions reached
// by random play: the same move and the same coin tosses, every time. Levels
// 1 to 8 on many positions, the game's two deepest levels on a few.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>

#include "cpu/search.h"
#include "cpu/search_position.h"
#include "rules/game_state.h"
#include "search_oracle.h"

namespace {

class SearchDifferential : public testing::TestWithParam<std::tuple<int32_t, int32_t>> {};

TEST_P(SearchDifferential, EngineChoosesAsTheFullSearch)
{
    const int32_t rules = std::get<0>(GetParam());
    const int32_t stones = std::get<1>(GetParam());
    const search_hook_table hooks = game_search_hooks(rules);
    int ties = 0;
    for (uint32_t i = 0; i < 210; ++i) {
        const uint32_t seed = 100000u * (uint32_t)rules + 1000u * (uint32_t)stones + i;
        // Depths 1 to 7 in turn, and depth 8 now and then, to keep the run short.
        const int32_t depth = i % 21 == 20 ? 8 : 1 + (int32_t)(i % 7);
        play_random_position(rules, stones, (int32_t)(i * 7 % 41), seed);
        const int32_t side = game_state.player;
        SCOPED_TRACE("position " + std::to_string(i) + " depth " + std::to_string(depth));

        build_search_position(game_state.pits);
        srand(seed);
        int32_t *expected = oracle_best_move(hooks, side, depth);
        const int after_oracle = rand();
        srand(seed);
        ties += rand() != after_oracle;

        build_search_position(game_state.pits);
        srand(seed);
        int32_t *chosen = run_search(side, depth, rules);
        const int after_engine = rand();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen, expected);
        EXPECT_EQ(*chosen, *expected);
        EXPECT_EQ(after_engine, after_oracle);
        EXPECT_EQ(search_depth, 0);
    }
    // The suite must exercise coin tosses, not only clear-cut choices.
    EXPECT_GT(ties, 0);
}

// One search by both at the given level; the same move and coin tosses.
void expect_same_choice(int32_t rules, int32_t depth, unsigned seed)
{
    const search_hook_table hooks = game_search_hooks(rules);
    const int32_t side = game_state.player;
    build_search_position(game_state.pits);
    srand(seed);
    int32_t *expected = oracle_best_move(hooks, side, depth);
    const int after_oracle = rand();

    build_search_position(game_state.pits);
    srand(seed);
    int32_t *chosen = run_search(side, depth, rules);
    const int after_engine = rand();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(*chosen, *expected);
    EXPECT_EQ(after_engine, after_oracle);
    EXPECT_EQ(search_depth, 0);
}

struct deep_case {
    int32_t rules;
    int32_t stones;
    int32_t plies;  // of random play from the start
    uint32_t seed;
};

void PrintTo(const deep_case &c, std::ostream *out)
{
    *out << (c.rules == RULES_AWARI ? "Awari" : "Mancala") << ", " << c.stones
         << " stones, " << c.plies << " plies";
}

class SearchDifferentialDeep : public testing::TestWithParam<deep_case> {};

// A handful of positions, chosen so the full-width search stays within a
// second or two at level 10.
TEST_P(SearchDifferentialDeep, LevelsNineAndTen)
{
    const deep_case &c = GetParam();
    for (int32_t depth : {9, 10}) {
        play_random_position(c.rules, c.stones, c.plies, c.seed);
        SCOPED_TRACE("depth " + std::to_string(depth));
        expect_same_choice(c.rules, depth, c.seed + (unsigned)depth);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SearchDifferentialDeep,
    testing::Values(deep_case{RULES_AWARI, 4, 24, 1}, deep_case{RULES_AWARI, 5, 36, 2},
                    deep_case{RULES_AWARI, 6, 40, 3}, deep_case{RULES_MANCALA, 4, 16, 4},
                    deep_case{RULES_MANCALA, 5, 24, 5}, deep_case{RULES_MANCALA, 6, 30, 6}),
    [](const testing::TestParamInfo<deep_case> &info) {
        return std::string(info.param.rules == RULES_AWARI ? "Awari" : "Mancala") +
               std::to_string(info.param.stones) + "StonesAfter" +
               std::to_string(info.param.plies) + "Plies";
    });

INSTANTIATE_TEST_SUITE_P(
    Positions, SearchDifferential,
    testing::Combine(testing::Values(RULES_AWARI, RULES_MANCALA), testing::Range(4, 9)),
    [](const testing::TestParamInfo<std::tuple<int32_t, int32_t>> &info) {
        return std::string(std::get<0>(info.param) == RULES_AWARI ? "Awari" : "Mancala") +
               std::to_string(std::get<1>(info.param)) + "Stones";
    });

} // namespace
