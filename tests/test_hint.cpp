// The hint: a legal pit that a plain full-width search values best for the
// side to move at the current level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hint.h"
#include "board_fixture.h"
#include "cpu/search_position.h"
#include "gfx/screen.h"
#include "platform/platform.h"
#include "rules/play_observer.h"
#include "rules/sowing.h"
#include "rules/end_game.h"
#include "search_oracle.h"

namespace {

// Full-width values of the side to move's legal pits, by screen column
// (absent columns are refused pits), and the best of them.
struct legal_values {
    std::vector<int> columns;
    std::vector<int32_t> values;
    int32_t best = SEARCH_LOWEST;
};

legal_values oracle_legal_values()
{
    legal_values result;
    const int32_t side = game_state.player;
    build_search_position();
    oracle_hooks = game_search_hooks(game_state.game_rules);
    for (int column = 0; column < 6; ++column) {
        if (!move_is_legal(pit_of_cursor(column)))
            continue;
        // The search's move is the row index: NORTH's column k is index k,
        // SOUTH's column c is index 5 - c.
        int32_t row_index = side == NORTH ? column : 5 - column;
        const int32_t value = oracle_value(side, &row_index, game_state.level - 1);
        result.columns.push_back(column);
        result.values.push_back(value);
        if (value > result.best)
            result.best = value;
    }
    return result;
}

struct hint_case {
    int32_t rules;
    int32_t stones;
    int32_t level;
};

void PrintTo(const hint_case &c, std::ostream *os)
{
    *os << (c.rules == RULES_AWARI ? "awari" : "mancala") << " " << c.stones << " stones level "
        << c.level;
}

class hint_choice : public testing::TestWithParam<hint_case> {
protected:
    void SetUp() override
    {
        install_fake_platform();
        open_test_screen();
        load_test_pictures();
    }

    void expect_best_legal(const std::string &where)
    {
        const legal_values oracle = oracle_legal_values();
        ASSERT_FALSE(oracle.columns.empty()) << where;
        const int column = choose_hint();
        size_t i = 0;
        while (i < oracle.columns.size() && oracle.columns[i] != column)
            ++i;
        ASSERT_LT(i, oracle.columns.size()) << where << ": column " << column << " is refused";
        EXPECT_EQ(oracle.values[i], oracle.best) << where << ": column " << column;
    }
};

// Positions from random play, and the same positions with the opponent's row
// emptied, where the must-feed rule refuses some pits the search would like.
TEST_P(hint_choice, hint_is_a_legal_pit_of_best_value)
{
    const hint_case &c = GetParam();
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        play_random_position(c.rules, c.stones, (int32_t)(seed % 12) * 3, seed);
        game_state.level = c.level;
        const std::string where = "seed " + std::to_string(seed);
        expect_best_legal(where);

        const int opponent_first = game_state.player == SOUTH ? 6 : 0;
        for (int pit = opponent_first; pit < opponent_first + 6; ++pit)
            game_state.pits[pit] = 0;
        if (!no_move_left())
            expect_best_legal(where + ", opponent's row empty");
    }
}

INSTANTIATE_TEST_SUITE_P(
    hint, hint_choice,
    testing::Values(hint_case{RULES_AWARI, 4, 1}, hint_case{RULES_AWARI, 4, 3},
                    hint_case{RULES_AWARI, 6, 5}, hint_case{RULES_MANCALA, 4, 1},
                    hint_case{RULES_MANCALA, 4, 4}, hint_case{RULES_MANCALA, 8, 5},
                    hint_case{RULES_AWARI, 5, 7}, hint_case{RULES_MANCALA, 6, 7}));

// The search prefers pit 0, which ends the game at once, but the rules refuse
// it: NORTH's row is empty and one stone from pit 0 does not reach it.
TEST(hint, refused_favourite_gives_way_to_the_legal_pit)
{
    new_game();
    game_state.level = 1;
    for (int32_t &pit : game_state.pits)
        pit = 0;
    game_state.pits[0] = 1;
    game_state.pits[5] = 1;
    EXPECT_EQ(choose_hint(), 5);
}

// One pixel of the first frame a move presents.
struct frame_probe {
    int x, y;
    bool seen;
    uint16_t pixel;
};
frame_probe first_frame;

class hint_given : public testing::Test {
protected:
    void SetUp() override
    {
        install_fake_platform();
        open_test_screen();
        load_test_pictures();
        game_state.init_stones = 4;
        new_game();
        clear_hint();
        game_state.level = 2;
    }
};

TEST_F(hint_given, hint_moves_the_cursor_of_the_human_to_move_and_marks_the_pit)
{
    game_state.game_mode = MODE_HUMAN_CPU;
    game_state.cursor[SOUTH] = 0;
    ASSERT_EQ(give_hint(), 1);
    const int column = game_state.cursor[SOUTH];
    EXPECT_EQ(game_state.cursor[NORTH], 0);

    // The mark is part of the game screen: a frame inside the cell of that
    // pit in SOUTH's row, gone once the hint is.
    const uint16_t mark = (uint16_t)map_rgb(255, 255, 0);
    clear_screen(0); // the small test pictures leave most of the screen as it was
    draw_game();
    const uint16_t marked = *pixel_address(10 + 50 * column + 2, 106 + 25);
    clear_hint();
    clear_screen(0);
    draw_game();
    const uint16_t unmarked = *pixel_address(10 + 50 * column + 2, 106 + 25);
    EXPECT_EQ(marked, mark);
    EXPECT_NE(unmarked, mark);
}

// The hint is for the position it was given in: the sowing of the hinted
// move already shows the board without it.
TEST_F(hint_given, the_mark_is_gone_from_the_first_frame_of_the_move)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    show_play_on_screen();
    ASSERT_EQ(give_hint(), 1);
    first_frame = {10 + 50 * game_state.cursor[SOUTH] + 2, 106 + 25, false, 0};
    // Each frame of the move is held with a pause: look at the first one then.
    platform.pause_us = [](uint32_t) {
        if (!first_frame.seen)
            first_frame.pixel = *pixel_address(first_frame.x, first_frame.y);
        first_frame.seen = true;
    };
    clear_screen(0);
    ASSERT_EQ(play_move(), 1);
    rules_observer = play_observer{};
    EXPECT_TRUE(first_frame.seen);
    EXPECT_NE(first_frame.pixel, (uint16_t)map_rgb(255, 255, 0));
}

struct no_hint_case {
    const char *name;
    int mode;
    int player;
    int game_over;
};

void PrintTo(const no_hint_case &c, std::ostream *os)
{
    *os << c.name;
}

class no_hint : public hint_given, public testing::WithParamInterface<no_hint_case> {};

TEST_P(no_hint, nothing_outside_a_humans_turn)
{
    const no_hint_case &c = GetParam();
    game_state.game_mode = c.mode;
    game_state.player = c.player;
    game_state.game_over = c.game_over;
    game_state.cursor[SOUTH] = game_state.cursor[NORTH] = 3;
    EXPECT_EQ(give_hint(), 0);
    EXPECT_EQ(game_hint.side, -1);
    EXPECT_EQ(game_state.cursor[SOUTH], 3);
    EXPECT_EQ(game_state.cursor[NORTH], 3);
}

INSTANTIATE_TEST_SUITE_P(
    hint, no_hint,
    testing::Values(no_hint_case{"computers_turn", MODE_HUMAN_CPU, NORTH, GAME_PLAYING},
                    no_hint_case{"cpu_vs_cpu", MODE_CPU_CPU, SOUTH, GAME_PLAYING},
                    no_hint_case{"game_over", MODE_HUMAN_HUMAN, SOUTH, GAME_OVER}),
    [](const testing::TestParamInfo<no_hint_case> &info) { return std::string(info.param.name); });

} // namespace
