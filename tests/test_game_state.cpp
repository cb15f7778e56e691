// The game record: the defaults, a new game, the cursor's pit and whose turn
// the computer has.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <unistd.h>

#include "app/startup.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "test_support.h"

namespace {

// Every field set to something a new game or the defaults must overwrite or keep.
void scramble_record()
{
    std::memset(&game_state, 0x5a, sizeof game_state);
    need_redraw = 0;
}

// A new game: SOUTH (the human in "Human vs CPU") to move, cursors in column 0,
// empty stores and `stones` in every pit.
void expect_new_board(int stones)
{
    EXPECT_EQ(game_state.player, SOUTH);
    EXPECT_EQ(game_state.cpu_side, NORTH);
    EXPECT_EQ(game_state.game_over, GAME_PLAYING);
    for (int side : {SOUTH, NORTH}) {
        EXPECT_EQ(game_state.cursor[side], 0);
        EXPECT_EQ(game_state.store[side], 0);
    }
    for (int32_t pit : game_state.pits)
        EXPECT_EQ(pit, stones);
}

TEST(GameState, DefaultsWithoutAFileStartAwariAgainstTheComputer)
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const std::string folder = make_temp_dir(true);
    ASSERT_FALSE(folder.empty());
    scramble_record();
    game_state.screenshot_no = 3;

    EXPECT_EQ(set_defaults(), 0);
    ASSERT_EQ(chdir(here), 0);
    rmdir(folder.c_str());

    EXPECT_EQ(game_state.game_mode, MODE_HUMAN_CPU);
    EXPECT_EQ(game_state.game_rules, RULES_AWARI);
    EXPECT_EQ(game_state.level, 1);
    EXPECT_EQ(game_state.init_stones, 4);
    EXPECT_EQ(game_state.frame_colour, 0);
    EXPECT_EQ(game_state.screenshot_no, 3);
    expect_new_board(4);
}

TEST(GameState, NewGameSetsUpTheBoardAndKeepsSettingsAndFlags)
{
    // Once the program's game is attached (the test above), a new game is kept
    // in "./mancala.sav": here in a folder of the test's own.
    make_temp_dir(true);
    scramble_record();
    game_state.screenshot_no = 7;
    game_state.game_mode = MODE_CPU_CPU;
    game_state.game_rules = RULES_MANCALA;
    game_state.level = 9;
    game_state.init_stones = 6;
    game_state.frame_colour = 1234;
    const game_state_record before = game_state;

    EXPECT_EQ(new_game(), 0);

    EXPECT_EQ(game_state.screenshot_no, 7);
    EXPECT_EQ(game_state.game_mode, before.game_mode);
    EXPECT_EQ(game_state.game_rules, before.game_rules);
    EXPECT_EQ(game_state.level, before.level);
    EXPECT_EQ(game_state.init_stones, before.init_stones);
    EXPECT_EQ(game_state.frame_colour, before.frame_colour);
    EXPECT_EQ(need_redraw, 0) << "the caller marks the screen";

    expect_new_board(6);
}

struct cursor_case {
    int player;
    int column;
    int pit;
};

void PrintTo(const cursor_case &c, std::ostream *out)
{
    *out << (c.player == SOUTH ? "SOUTH" : "NORTH") << " column " << c.column << " is pit "
         << c.pit;
}

class CursorPit : public testing::TestWithParam<cursor_case> {};

// SOUTH's row runs left to right along the bottom, NORTH's right to left along the top.
TEST_P(CursorPit, IsThePitOfTheSideToMoveInThatColumn)
{
    const cursor_case &c = GetParam();
    game_state.player = c.player;
    EXPECT_EQ(pit_of_cursor(c.column), c.pit);
}

INSTANTIATE_TEST_SUITE_P(BothRows, CursorPit,
                         testing::Values(cursor_case{SOUTH, 0, 0}, cursor_case{SOUTH, 3, 3},
                                         cursor_case{SOUTH, 5, 5}, cursor_case{NORTH, 0, 11},
                                         cursor_case{NORTH, 3, 8}, cursor_case{NORTH, 5, 6}));

struct turn_case {
    const char *name;
    int mode;
    int game_over;
    int player;
    int cpu_side;
    int computer_moves;
};

void PrintTo(const turn_case &c, std::ostream *out)
{
    *out << c.name;
}

const turn_case turn_cases[] = {
    {"human_vs_cpu_computers_turn", MODE_HUMAN_CPU, GAME_PLAYING, NORTH, NORTH, 1},
    {"human_vs_cpu_humans_turn", MODE_HUMAN_CPU, GAME_PLAYING, SOUTH, NORTH, 0},
    {"human_vs_cpu_computer_as_south", MODE_HUMAN_CPU, GAME_PLAYING, SOUTH, SOUTH, 1},
    {"human_vs_human", MODE_HUMAN_HUMAN, GAME_PLAYING, NORTH, NORTH, 0},
    {"cpu_vs_cpu_south", MODE_CPU_CPU, GAME_PLAYING, SOUTH, NORTH, 1},
    {"cpu_vs_cpu_north", MODE_CPU_CPU, GAME_PLAYING, NORTH, NORTH, 1},
    {"unknown_mode_has_no_computer", 5, GAME_PLAYING, NORTH, NORTH, 0},
    {"negative_mode_has_no_computer", -1, GAME_PLAYING, NORTH, NORTH, 0},
    {"over", MODE_CPU_CPU, GAME_OVER, SOUTH, SOUTH, 0},
    {"resigned", MODE_HUMAN_CPU, GAME_RESIGNED, NORTH, NORTH, 0},
};

class ComputerTurn : public testing::TestWithParam<turn_case> {};

// The game in play says who is to move and how it stands, whatever the
// screen shows: the view is turned the other way round.
TEST_P(ComputerTurn, FollowsModeSideAndGameState)
{
    const turn_case &c = GetParam();
    make_temp_dir(true); // the program's game, attached above, is kept in "./mancala.sav"
    position now = start_position(4);
    now.player = c.player;
    now.game_over = c.game_over;
    live_new_game_at(RULES_AWARI, 4, now);
    game_state.game_mode = c.mode;
    game_state.cpu_side = c.cpu_side;
    game_state.player = 1 - c.player;
    game_state.game_over = c.game_over == GAME_PLAYING ? GAME_OVER : GAME_PLAYING;
    EXPECT_EQ(cpu_to_move(), c.computer_moves);
}

INSTANTIATE_TEST_SUITE_P(Modes, ComputerTurn, testing::ValuesIn(turn_cases),
                         [](const testing::TestParamInfo<turn_case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
