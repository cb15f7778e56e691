// The hint: the legal pit the master values best, at any level, with its
// worth; it tosses no coins.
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

namespace {

struct worth_case {
    const char *name;
    int32_t rules;
    std::vector<int> pits;
    int32_t stores[2];
    int column;
    const char *text;
};

void PrintTo(const worth_case &c, std::ostream *os)
{
    *os << c.name;
}

class hint_worth : public testing::TestWithParam<worth_case> {
protected:
    void SetUp() override
    {
        install_fake_platform();
        open_test_screen();
        load_test_pictures();
    }
};

// Worked out by hand, SOUTH to move:
// - Mancala, SOUTH 1 stone in pits 4 and 5, NORTH 1 in pit 6, stores 3 and 3:
//   pit 5 (column 6) banks its stone and SOUTH moves again; pit 4 then drops
//   its stone into the empty pit 5 and takes it with pit 6's: 6 to 3, and the
//   game is over. Pit 4 first would end in a pit of 2 and pass the turn.
// - Awari, SOUTH 1 stone in pit 5, NORTH 1 in pits 6 and 7, stores 10 and 10:
//   pit 5 makes 2 in pit 6 and takes them; NORTH's pit 7 cannot feed SOUTH's
//   empty row, so the game ends and NORTH banks its stone: 12 to 11.
// - Mancala, SOUTH 1 stone in pit 0, NORTH 1 in pit 11, stores 5 and 5: pit 0
//   goes to pit 1 (nothing to take); NORTH banks pit 11 and, its row empty, the
//   game ends with SOUTH banking its stone: 6 to 6.
TEST_P(hint_worth, tells_the_exact_worth_of_the_best_pit)
{
    const worth_case &c = GetParam();
    pit_counts pits;
    for (int pit = 0; pit < 12; ++pit)
        pits[(size_t)pit] = c.pits[(size_t)pit];
    set_board(c.rules, SOUTH, pits, c.stores[0], c.stores[1]);
    const int column = choose_hint();
    char text[40];
    hint_mark hint = game_in_play().hint;
    hint.side = SOUTH;
    hint.column = column;
    hint_text(hint, text, sizeof text);
    EXPECT_EQ(column, c.column);
    EXPECT_STREQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    hint, hint_worth,
    testing::Values(
        worth_case{"mancala_extra_turns", RULES_MANCALA, {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0},
                   {3, 3}, 5, "Pit F wins by 3"},
        worth_case{"awari_capture", RULES_AWARI, {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0},
                   {10, 10}, 5, "Pit F wins by 1"},
        worth_case{"mancala_even", RULES_MANCALA, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                   {5, 5}, 0, "Pit A draws"}),
    [](const testing::TestParamInfo<worth_case> &info) { return std::string(info.param.name); });

TEST(hint, worth_lines)
{
    // The pit by its letter: SOUTH's A to F from the left, NORTH's a to f from the right.
    struct line {
        int side, column, worth, exact;
        const char *text;
    };
    const line lines[] = {{SOUTH, 3, 6, 1, "Pit D wins by 6"},
                          {SOUTH, 1, 0, 1, "Pit B draws"},
                          {SOUTH, 4, -2, 1, "Pit E loses by 2"},
                          {SOUTH, 2, 3, 0, "Pit C looks +3"},
                          {SOUTH, 0, -1, 0, "Pit A looks -1"},
                          {NORTH, 0, 2, 1, "Pit f wins by 2"},
                          // a draw guessed, written as the row's worths write it
                          {NORTH, 5, 0, 0, "Pit a looks ="}};
    for (const line &l : lines) {
        const hint_mark hint = {l.side, l.column, l.worth, l.exact};
        char text[40];
        hint_text(hint, text, sizeof text);
        EXPECT_STREQ(text, l.text);
    }
}

// A hint draws on no coin toss: the computer's later choices stay its own.
TEST(hint, leaves_the_coin_tosses_alone)
{
    install_fake_platform();
    for (int32_t rules : {RULES_AWARI, RULES_MANCALA}) {
        game_state.game_rules = rules;
        game_state.init_stones = 4;
        new_game();
        game_state.level = 3;
        srand(42);
        const int expected = rand();
        srand(42);
        ASSERT_GE(choose_hint(), 0);
        EXPECT_EQ(rand(), expected);
    }
}

// The search prefers pit 0, which ends the game at once, but the rules refuse
// it: NORTH's row is empty and one stone from pit 0 does not reach it.
TEST(hint, refused_favourite_gives_way_to_the_legal_pit)
{
    set_board(RULES_AWARI, SOUTH, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    game_state.level = 1;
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
    show_play_on_screen(game_in_play(), test_move_shown());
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
    game_in_play().observer = play_observer{};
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
    set_turn(c.player, c.game_over);
    game_state.cursor[SOUTH] = game_state.cursor[NORTH] = 3;
    EXPECT_EQ(give_hint(), 0);
    EXPECT_EQ(game_in_play().hint.side, -1);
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
