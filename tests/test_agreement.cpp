// The live rules and the search's compact rules play every move alike,
// under every rule set, from positions reached by play from the opening.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board_fixture.h"
#include "cpu/search_position.h"
#include "rules/end_game.h"
#include "rules/sowing.h"

namespace {

constexpr int POSITIONS_PER_SETTING = 100;

std::vector<int> legal_columns()
{
    std::vector<int> columns;
    for (int column = 0; column < 6; ++column)
        if (move_is_legal(pit_of_cursor(column)))
            columns.push_back(column);
    return columns;
}

// Plays random legal moves from the opening; stops early when a game ends.
void reach_random_position(std::mt19937 &random, int plies)
{
    // The end of the game is tested before each ply, so there is a legal column to pick when the
    // list's size becomes the divisor.
    for (int i = 0; i < plies && !no_move_left(); ++i) {
        const std::vector<int> columns = legal_columns();
        game_state.cursor[game_state.player] = columns[random() % columns.size()];
        ASSERT_EQ(play_move(), 1);
    }
}

struct agreement_test : board_test, testing::WithParamInterface<rules_setting> {
};

TEST_P(agreement_test, same_pits_stores_and_turn)
{
    const rules_setting &s = GetParam();
    // A fixed seed for each setting makes a failure repeat on the same positions: rules 2 with 4
    // stones gives 2004.
    std::mt19937 random(1000 * s.rules + s.stones);
    int compared = 0;
    while (compared < POSITIONS_PER_SETTING) {
        reset_game(s.rules, s.stones);
        // Plays 0 to 79 plies. An ASSERT in the helper leaves only the helper, so the wrapper is
        // what stops this test. Finished games are skipped without being counted.
        ASSERT_NO_FATAL_FAILURE(reach_random_position(random, random() % 80));
        if (no_move_left())
            continue;

        const int side = game_state.player;
        const std::vector<int> columns = legal_columns();
        const int column = columns[random() % columns.size()];
        const int south_store = game_state.store[SOUTH];
        const int north_store = game_state.store[NORTH];

        // The compact board: row index k of SOUTH is pit 5 - k, of NORTH pit 11 - k.
        build_search_position();
        push_position();
        // Columns run from the left, row indices from the far end: SOUTH's column 2 is pit 2,
        // index 3, while NORTH's column 2 is pit 9, index 2 already.
        int32_t move = side == NORTH ? column : 5 - column;
        const int32_t searched_next = game_search_hooks(s.rules).apply(side, &move);
        const search_position &searched = search_stack[search_depth];

        game_state.cursor[side] = column;
        ASSERT_EQ(play_move(), 1);

        SCOPED_TRACE(testing::Message() << "compared " << compared << ", side " << side
                                        << ", column " << column);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(searched.counts[k], game_state.pits[5 - k]) << "SOUTH index " << k;
            EXPECT_EQ(searched.counts[6 + k], game_state.pits[11 - k]) << "NORTH index " << k;
        }
        // The compact stores start from zero, so they hold only what this move banked: a live
        // store going from 20 to 23 must match a 3.
        EXPECT_EQ(searched.counts[SEARCH_STORE + SOUTH], game_state.store[SOUTH] - south_store);
        EXPECT_EQ(searched.counts[SEARCH_STORE + NORTH], game_state.store[NORTH] - north_store);
        EXPECT_EQ(searched_next, game_state.player);
        // The EXPECTs above let every differing pit of one position be reported; the test then
        // stops, before later positions add more.
        if (HasFailure())
            return;
        ++compared;
    }
}

INSTANTIATE_TEST_SUITE_P(random_positions, agreement_test, every_rules_setting,
                         rules_setting_name);

} // namespace
