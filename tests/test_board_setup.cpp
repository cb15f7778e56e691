// Setting up a board: its bounds and refusals, said on the editor's last line,
// and "Play from here" from the options, which starts a game there that the
// save keeps across a restart of the program.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "app/game_loop.h"
#include "gfx/board_geometry.h"
#include "rules/live_game.h"
#include "ui/board_editor.h"
#include "ui/option_rows.h"
#include "ui_script.h"

namespace {

// The places in the order left and right step through them: the upper row
// from the left (NORTH's pits 11 down to 6), the lower row from the left
// (SOUTH's 0 to 5), NORTH's store, SOUTH's store.
int &count_at(board_setup &setup, int place)
{
    if (place == 12)
        return setup.store[NORTH];
    if (place == 13)
        return setup.store[SOUTH];
    return setup.pits[place < 6 ? 11 - place : place - 6];
}

TEST(board_setup, begins_at_the_start_of_the_options_game)
{
    const board_setup setup = setup_at_start(RULES_MANCALA, 5);
    for (int pit = 0; pit < 12; ++pit)
        EXPECT_EQ(setup.pits[pit], 5) << "pit " << pit;
    EXPECT_EQ(setup.store[SOUTH], 0);
    EXPECT_EQ(setup.store[NORTH], 0);
    EXPECT_EQ(setup.player, SOUTH);
    EXPECT_EQ(setup_stones(setup), 60);
    EXPECT_EQ(setup_most_stones(setup), 60);
    EXPECT_STREQ(setup.refusal, "");
}

TEST(board_setup, the_cursor_goes_round_every_pit_and_store)
{
    board_setup setup = setup_at_start(RULES_AWARI, 4);
    setup_clear(setup);
    // One stone more at each place in turn: each pit and store gets exactly one.
    for (int step = 0; step < 14; ++step) {
        ASSERT_EQ(setup_step_count(setup, +1), 1);
        setup_move_cursor(setup, +1);
    }
    for (int place = 0; place < 14; ++place)
        EXPECT_EQ(count_at(setup, place), 1) << "place " << place;
    const int before = setup.cursor;
    setup_move_cursor(setup, -1);
    setup_move_cursor(setup, +1);
    EXPECT_EQ(setup.cursor, before);
}

struct step_case {
    const char *name;
    int stones;      // of the options
    int filled;      // stones put in the first pit first, from an empty board
    int direction;
    int changed;     // 1 when the step is taken
    const char *why; // what the editor says when it is not
};

void PrintTo(const step_case &c, std::ostream *os)
{
    *os << c.name;
}

class step_bounds : public testing::TestWithParam<step_case> {};

// 12 x 4 = 48 stones at most with 4 a pit, 96 with 8; none below an empty pit.
TEST_P(step_bounds, counts_stay_within_the_game_s_stones)
{
    const step_case &c = GetParam();
    board_setup setup = setup_at_start(RULES_AWARI, c.stones);
    setup_clear(setup);
    for (int i = 0; i < c.filled; ++i)
        ASSERT_EQ(setup_step_count(setup, +1), 1);
    const int changed = setup_step_count(setup, c.direction);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(count_at(setup, setup.cursor), c.filled + (changed ? c.direction : 0));
    EXPECT_STREQ(setup.refusal, c.why);
}

INSTANTIATE_TEST_SUITE_P(
    board_setup, step_bounds,
    testing::Values(step_case{"one_below_the_most", 4, 47, +1, 1, ""},
                    step_case{"past_the_most", 4, 48, +1, 0, "At most 48 stones in all"},
                    step_case{"past_the_most_of_eight", 8, 96, +1, 0, "At most 96 stones in all"},
                    step_case{"from_the_most_down", 4, 48, -1, 1, ""},
                    step_case{"below_none", 4, 0, -1, 0, "None left to take"}),
    [](const testing::TestParamInfo<step_case> &info) { return std::string(info.param.name); });

// The stores count: 40 banked and 8 on the board leave no room for another.
TEST(board_setup, stores_count_toward_the_most)
{
    board_setup setup = setup_at_start(RULES_MANCALA, 4);
    setup_clear(setup);
    setup.store[SOUTH] = 25;
    setup.store[NORTH] = 15;
    setup.pits[0] = 8;
    setup.cursor = 13; // SOUTH's store
    EXPECT_EQ(setup_step_count(setup, +1), 0);
    EXPECT_STREQ(setup.refusal, "At most 48 stones in all");
    EXPECT_EQ(setup.store[SOUTH], 25);
}

struct playable_case {
    const char *name;
    int rules;
    std::array<int, 12> pits;
    int player;
    int playable;
    const char *why;
    int south_store = 0, north_store = 0;
};

void PrintTo(const playable_case &c, std::ostream *os)
{
    *os << c.name;
}

class playable : public testing::TestWithParam<playable_case> {};

// Worked out from the rules: a side with no stones has no move; with NORTH's
// row empty, SOUTH must play a pit that reaches it, and a stone in pit 0
// reaches only pit 1; 5 stones in pit 3 reach pits 6 and 7. A game that the
// rules end before a move cannot begin either: Kalah ends as soon as a row
// is empty, whoever is to move, and Oware once a side has banked more than
// half the stones, or both half (48 here, so 25 is a majority and 24 not).
TEST_P(playable, the_side_to_move_needs_a_legal_move)
{
    const playable_case &c = GetParam();
    board_setup setup = setup_at_start(c.rules, 4);
    for (int pit = 0; pit < 12; ++pit)
        setup.pits[pit] = c.pits[(size_t)pit];
    setup.player = c.player;
    setup.store[SOUTH] = c.south_store;
    setup.store[NORTH] = c.north_store;
    EXPECT_EQ(setup_playable(setup), c.playable);
    EXPECT_STREQ(setup.refusal, c.why);
}

INSTANTIATE_TEST_SUITE_P(
    board_setup, playable,
    testing::Values(
        playable_case{"empty_board", RULES_AWARI, {}, SOUTH, 0,
                      "Not playable: South has no stones"},
        playable_case{"north_without_stones", RULES_MANCALA, {1, 0, 0, 0, 0, 0}, NORTH, 0,
                      "Not playable: North has no stones"},
        playable_case{"awari_cannot_feed", RULES_AWARI, {1, 0, 0, 0, 0, 0}, SOUTH, 0,
                      "Not playable: South cannot feed North"},
        playable_case{"mancala_cannot_feed", RULES_MANCALA, {1, 0, 0, 0, 0, 0}, SOUTH, 0,
                      "Not playable: South cannot feed North"},
        playable_case{"awari_feeds", RULES_AWARI, {0, 0, 0, 5, 0, 0}, SOUTH, 1, ""},
        playable_case{"both_rows", RULES_MANCALA, {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, NORTH, 1,
                      ""},
        playable_case{"kalah_north_row_empty", RULES_KALAH, {4, 4, 4, 4, 4, 4}, SOUTH, 0,
                      "Not playable: North has no stones"},
        playable_case{"kalah_south_row_empty_north_to_move", RULES_KALAH_EMPTY_CAPTURE,
                      {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, NORTH, 0,
                      "Not playable: South has no stones"},
        playable_case{"kalah_both_rows", RULES_KALAH, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, SOUTH, 1,
                      ""},
        playable_case{"oware_south_majority", RULES_OWARE, {4, 4, 4, 4, 4, 3}, SOUTH, 0,
                      "Not playable: South has 25 already", 25, 0},
        playable_case{"oware_north_majority", RULES_OWARE, {1, 0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0},
                      SOUTH, 0, "Not playable: North has 30 already", 0, 30},
        playable_case{"oware_both_half", RULES_OWARE, {}, SOUTH, 0,
                      "Not playable: Both have 24 already", 24, 24},
        playable_case{"oware_half_is_no_majority", RULES_OWARE, {4, 4, 4, 4, 4, 4}, SOUTH, 1, "",
                      24, 0}),
    [](const testing::TestParamInfo<playable_case> &info) { return std::string(info.param.name); });

TEST(board_setup, clear_side_and_start_keys)
{
    board_setup setup = setup_at_start(RULES_AWARI, 6);
    setup_clear(setup);
    EXPECT_EQ(setup_stones(setup), 0);
    setup_toggle_player(setup);
    EXPECT_EQ(setup.player, NORTH);
    setup_toggle_player(setup);
    EXPECT_EQ(setup.player, SOUTH);
    setup.player = NORTH;
    setup.store[SOUTH] = 3;
    setup_restore_start(setup);
    EXPECT_EQ(setup_stones(setup), 72);
    EXPECT_EQ(setup.player, SOUTH);
    EXPECT_EQ(setup.store[SOUTH], 0);
}

// ---- The editor from the options, in the game's loops ----

constexpr uint32_t STEP_MS = 200; // between presses: every one a new press

// The editor's last line shows `why` in its red, over the game screen's board.
bool shows_refusal(const char *why)
{
    const std::vector<uint16_t> shown = screen_pixels();
    draw_board_picture();
    draw_text(10, 230, why, map_rgb(255, 64, 64));
    const std::vector<uint16_t> expected = screen_pixels();
    const size_t from = (size_t)230 * SCREEN_WIDTH, to = (size_t)240 * SCREEN_WIDTH;
    return std::equal(shown.begin() + (long)from, shown.begin() + (long)to,
                      expected.begin() + (long)from);
}

class set_up_in_loop : public ui_test {};

// From the options: "Set up board" with Mancala and 4 stones, a clear board
// refused, then 2 stones in SOUTH's pit 1, 3 in NORTH's pit 10 (the upper
// row's second from the left), 30 in NORTH's store and NORTH to move;
// "Play from here" starts the game there in Human vs Human, NORTH plays pit
// 10, and the program started again takes the game up from its save.
TEST_F(set_up_in_loop, play_from_here_and_the_save_survives_a_restart)
{
    make_run_folder();
    set_defaults(); // the program's start in this folder

    uint32_t t = 100;
    auto key = [&](int button) {
        click(t, button);
        t += STEP_MS;
    };
    // The options opened the run: the options' working values stand.
    at(50, [] {
        menu_values[MENU_GAME_MODE] = MODE_HUMAN_HUMAN;
        menu_values[MENU_GAME_RULES] = RULES_MANCALA;
        menu_selected = MENU_SETUP;
    });
    key(JOY_X);  // "Set up board"
    key(JOY_B4); // clear
    key(JOY_X);  // refused: nobody has a stone
    bool refused_shown = false;
    const uint32_t refused_at = t;
    key(JOY_RIGHT); // from SOUTH's pit 0 (place 6) to its pit 1
    key(JOY_UP);
    key(JOY_UP);
    for (int i = 0; i < 6; ++i) // back to the upper row's second: place 1
        key(JOY_LEFT);
    for (int i = 0; i < 3; ++i)
        key(JOY_UP);
    key(JOY_LEFT); // place 0, then round to NORTH's store, place 12
    key(JOY_LEFT);
    key(JOY_LEFT);
    for (int i = 0; i < 30; ++i)
        key(JOY_UP);
    key(JOY_B3); // NORTH to move
    key(JOY_X);  // "Play from here"
    const uint32_t started_at = t + 400;
    tap(started_at, column_left(1) + 25, NORTH_ROW_TOP + 25); // NORTH plays pit 10
    ui_script.on_poll = [&] {
        if (fake.now_ms > refused_at - 50 && fake.now_ms < refused_at && !refused_shown)
            refused_shown = shows_refusal("Not playable: South has no stones");
    };
    stop_at(started_at + 3000);
    run_until_stopped(game_loop);

    EXPECT_TRUE(refused_shown);
    const game_line played = game_in_play().line;
    EXPECT_EQ(game_state.game_mode, MODE_HUMAN_HUMAN);
    EXPECT_EQ(played.rules, RULES_MANCALA);
    const int32_t start[12] = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0};
    for (int pit = 0; pit < 12; ++pit)
        EXPECT_EQ(played.start.pits[pit], start[pit]) << "pit " << pit;
    EXPECT_EQ(played.start.store[NORTH], 30);
    EXPECT_EQ(played.start.store[SOUTH], 0);
    EXPECT_EQ(played.start.player, NORTH);
    // Pit 10's 3 stones: pit 11, NORTH's store, SOUTH's pit 0.
    ASSERT_EQ(played.moves, (std::vector<int8_t>{10}));
    EXPECT_EQ(played.now.pits[11], 1);
    EXPECT_EQ(played.now.pits[0], 1);
    EXPECT_EQ(played.now.store[NORTH], 31);
    EXPECT_EQ(played.now.player, SOUTH);

    // The program starts again in the same folder.
    game_state = game_state_record{};
    set_defaults();
    const game_line &taken = game_in_play().line;
    EXPECT_EQ(taken.moves, played.moves);
    for (int pit = 0; pit < 12; ++pit) {
        EXPECT_EQ(taken.start.pits[pit], start[pit]) << "pit " << pit;
        EXPECT_EQ(game_state.pits[pit], played.now.pits[pit]) << "pit " << pit;
    }
    EXPECT_EQ(taken.start.store[NORTH], 30);
    EXPECT_EQ(taken.start.player, NORTH);
    EXPECT_EQ(game_state.game_rules, RULES_MANCALA);
    EXPECT_EQ(game_state.player, SOUTH);
}

} // namespace

// Against the computer a game from a set-up board seats the players as a new
// game does: the human on the side chosen in "You play", the computer on the
// other, whichever side is to move.
TEST_F(set_up_in_loop, the_human_plays_the_side_chosen)
{
    make_run_folder();
    set_defaults();
    at(50, [] {
        menu_values[MENU_GAME_MODE] = MODE_HUMAN_CPU;
        menu_values[MENU_SIDE] = NORTH;
        menu_selected = MENU_SETUP;
    });
    click(100, JOY_X); // "Set up board": a new game's board, SOUTH to move
    click(300, JOY_X); // "Play from here"
    stop_at(500);
    run_until_stopped(game_loop);

    const int computer = game_state.cpu_side;
    EXPECT_EQ(game_state.game_mode, MODE_HUMAN_CPU);
    EXPECT_EQ(human_side, NORTH);
    EXPECT_EQ(computer, SOUTH);
    human_side = SOUTH; // as the other tests begin
}
