// Every rule set, the design's two and Oware (Abapa) and Kalah beside them,
// in random whole games played by the rules and by the independent model side
// by side. Each rule alone, from positions made by hand: test_position.cpp.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rules/game_line.h"
#include "rules/game_state.h"
#include "rules/position.h"
#include "rules/rule_set.h"
#include "rules_model.h"

namespace {

struct model_case {
    int rules;
    int stones;
};

struct model_test : testing::TestWithParam<model_case> {};

// Random whole games, each move played by the rules and by the model side by
// side: the same legal pits, the same positions, the same end and count.
TEST_P(model_test, whole_games_agree_with_the_independent_model)
{
    const model_case c = GetParam();
    const rule_set &rules = rules_for(c.rules);
    const model_rules r = model_rules_of(c.rules);
    std::mt19937 random(1234u + (unsigned)c.rules * 10u + (unsigned)c.stones);
    int ended_before_the_model_knew = 0;
    for (int game = 0; game < 60; ++game) {
        game_line line;
        start_line(line, c.rules, c.stones);
        model_position m = model_start(c.stones);
        for (int move = 0; move < 400; ++move) {
            std::vector<int> legal;
            for (int i = 0; i < 6; ++i) {
                const int pit = 6 * m.player + i;
                const int live = pit_is_legal(line.now, rules, pit);
                ASSERT_EQ(live, model_legal(m, pit, r) ? 1 : 0) << "game " << game << " move " << move;
                if (live)
                    legal.push_back(pit);
            }
            const bool over = model_over(m, r);
            const int done = game_is_done(line.now, rules);
            if (done && !over) {
                ASSERT_EQ(times_seen(line.now), 3); // the repetition rule, which the model lacks
                ++ended_before_the_model_knew;
                break;
            }
            ASSERT_EQ(done, over ? 1 : 0) << "game " << game << " move " << move;
            if (over) {
                ASSERT_EQ(line_finish(line, nullptr), 1);
                const model_position counted = model_final(m, r);
                EXPECT_EQ(line.now.store[SOUTH], counted.store[0]) << "game " << game;
                EXPECT_EQ(line.now.store[NORTH], counted.store[1]) << "game " << game;
                break;
            }
            const int pit = legal[random() % legal.size()];
            ASSERT_EQ(line_play(line, pit, nullptr), 1);
            m = model_play(m, pit, r);
            for (int i = 0; i < 12; ++i)
                ASSERT_EQ(line.now.pits[i], m.pits[(size_t)i]) << "game " << game << " move " << move;
            ASSERT_EQ(line.now.store[SOUTH], m.store[0]);
            ASSERT_EQ(line.now.store[NORTH], m.store[1]);
            ASSERT_EQ(line.now.player, m.player);
        }
    }
    EXPECT_LT(ended_before_the_model_knew, 60);
}

INSTANTIATE_TEST_SUITE_P(rule_sets, model_test,
                         testing::Values(model_case{RULES_AWARI, 4}, model_case{RULES_MANCALA, 4},
                                         model_case{RULES_OWARE, 4}, model_case{RULES_OWARE, 6},
                                         model_case{RULES_KALAH, 3}, model_case{RULES_KALAH, 4},
                                         model_case{RULES_KALAH, 6},
                                         model_case{RULES_KALAH_EMPTY_CAPTURE, 4},
                                         model_case{RULES_KALAH_EMPTY_CAPTURE, 6}),
                         [](const testing::TestParamInfo<model_case> &info) {
                             return std::string(rules_for(info.param.rules).name) == "Kalah, empty capture"
                                        ? "Kalah_empty_capture_" + std::to_string(info.param.stones)
                                        : std::string(rules_for(info.param.rules).name) + "_" +
                                              std::to_string(info.param.stones);
                         });

} // namespace
