// The game loop driven through its real input path: scripted buttons and
// stylus, fake time, and a deadline that ends the loop.
#include <SDL_image.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "app/game_loop.h"
#include "board_fixture.h"
#include "rules/end_game.h"
#include "rules/live_game.h"
#include "ui_script.h"

namespace {

// The loop opens the options menu first; B0 leaves it, so the game starts about here.
constexpr uint32_t GAME_MS = 100;

using board = std::array<int32_t, 12>;

board pits_now()
{
    board b;
    std::copy(std::begin(game_state.pits), std::end(game_state.pits), b.begin());
    return b;
}

// The game in play begins at these pits under the rules set, SOUTH to move.
void set_pits(const board &b)
{
    live_new_game_at(game_state.game_rules, game_state.init_stones, board_position(SOUTH, b));
}

class game_loop_test : public ui_test {
protected:
    void SetUp() override
    {
        ui_test::SetUp();
        game_state.game_mode = MODE_HUMAN_HUMAN;
        click(20, JOY_B0); // out of the opening menu, settings untouched
    }

    void run(uint32_t stop_ms)
    {
        stop_at(stop_ms);
        run_until_stopped(game_loop);
    }
};

struct repeat_case {
    int button;
    uint32_t hold_ms;
    std::vector<uint32_t> move_times; // poll times at which the cursor moved
    int final_column;
};

void PrintTo(const repeat_case &c, std::ostream *os)
{
    *os << "button " << c.button << " held " << c.hold_ms << " ms";
}

class cursor_repeat : public game_loop_test, public testing::WithParamInterface<repeat_case> {};

// A held direction acts at once, then on the first poll more than 200 ms
// after the last time it acted. Waiting, the loop rests 5 ms after each poll
// that brought nothing new: the press is seen at the poll at 105 ms, and while
// it is held the polls come 15 ms apart.
TEST_P(cursor_repeat, held_direction_repeats_after_200_ms)
{
    const repeat_case &c = GetParam();
    press(GAME_MS, c.button);
    release(GAME_MS + c.hold_ms, c.button);
    std::vector<uint32_t> moves;
    int32_t column = game_state.cursor[SOUTH];
    uint32_t previous_poll_ms = 0;
    ui_script.on_poll = [&] {
        if (game_state.cursor[SOUTH] != column) {
            column = game_state.cursor[SOUTH];
            moves.push_back(previous_poll_ms); // acted on the previous poll
        }
        previous_poll_ms = fake.now_ms;
    };
    run(GAME_MS + c.hold_ms + 300);
    EXPECT_EQ(moves, c.move_times);
    EXPECT_EQ(game_state.cursor[SOUTH], c.final_column);
    EXPECT_EQ(game_state.cursor[NORTH], 0);
}

INSTANTIATE_TEST_SUITE_P(
    game_loop, cursor_repeat,
    testing::Values(repeat_case{JOY_RIGHT, 150, {105}, 1},
                    repeat_case{JOY_RIGHT, 250, {105, 310}, 2},
                    repeat_case{JOY_RIGHT, 1000, {105, 310, 520, 730, 940}, 5},
                    repeat_case{JOY_RIGHT, 1200, {105, 310, 520, 730, 940, 1150}, 0},
                    repeat_case{JOY_LEFT, 150, {105}, 5},
                    repeat_case{JOY_LEFT, 450, {105, 310, 520}, 3}));

// Pressing again within 200 ms of the last acceptance waits for the 200 ms.
TEST_F(game_loop_test, quick_second_press_of_same_direction_waits_out_the_repeat_time)
{
    click(GAME_MS, JOY_RIGHT, 50);
    press(GAME_MS + 100, JOY_RIGHT); // still held when the 200 ms are up
    release(GAME_MS + 400, JOY_RIGHT);
    std::vector<std::pair<uint32_t, int32_t>> polls; // poll time, column before it
    ui_script.on_poll = [&] { polls.push_back({fake.now_ms, game_state.cursor[SOUTH]}); };
    run(GAME_MS + 600);
    // The first press moved the cursor at once; the second one acts on the
    // first poll more than 200 ms after the first was accepted, at 100 ms.
    size_t moved = 0;
    while (moved < polls.size() && polls[moved].second < 2)
        ++moved;
    ASSERT_LT(moved, polls.size());
    ASSERT_GE(moved, 2u);
    const uint32_t acted_ms = polls[moved - 1].first;
    EXPECT_EQ(polls[moved - 1].second, 1);
    EXPECT_GT(acted_ms, GAME_MS + 200);
    EXPECT_LE(polls[moved - 2].first, GAME_MS + 200);
    EXPECT_EQ(game_state.cursor[SOUTH], 2);
}

// Masks that are not exactly left or right leave the cursor alone. Buttons go
// down in the order given and come up in reverse, so no mask on the way is a
// lone left or right.
TEST_F(game_loop_test, diagonals_and_other_directions_do_not_move_the_cursor)
{
    const std::vector<std::vector<int>> combinations = {
        {JOY_UP_RIGHT}, {JOY_UP_LEFT}, {JOY_DOWN_RIGHT}, {JOY_DOWN_LEFT},
        {JOY_UP, JOY_RIGHT}, {JOY_DOWN, JOY_LEFT}, {JOY_UP}, {JOY_DOWN}};
    uint32_t t = GAME_MS;
    for (const auto &buttons : combinations) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            press(t + 10 * i, buttons[i]);
            release(t + 300 - 10 * i, buttons[i]);
        }
        t += 500;
    }
    run(t);
    EXPECT_EQ(game_state.cursor[SOUTH], 0);
    EXPECT_EQ(game_state.player, SOUTH);
}

struct tap_case {
    int player;
    int x, y;
    int taken;
    int column; // cursor of the player afterwards
};

void PrintTo(const tap_case &c, std::ostream *os)
{
    *os << (c.player == NORTH ? "NORTH" : "SOUTH") << " taps (" << c.x << ", " << c.y << ")";
}

class board_tap : public ui_test, public testing::WithParamInterface<tap_case> {};

TEST_P(board_tap, tap_chooses_a_pit_only_in_the_row_of_the_side_to_move)
{
    const tap_case &c = GetParam();
    set_turn(c.player);
    game_state.cursor[c.player] = 2;
    need_redraw = 0;
    EXPECT_EQ(tap_to_cursor(c.x, c.y), c.taken);
    EXPECT_EQ(game_state.cursor[c.player], c.column);
    EXPECT_EQ(need_redraw, c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    game_loop, board_tap,
    testing::Values(tap_case{SOUTH, 309, 130, 1, 5}, tap_case{SOUTH, 310, 130, 0, 2},
                    tap_case{SOUTH, 10, 106, 1, 0}, tap_case{SOUTH, 9, 130, 0, 2},
                    tap_case{SOUTH, 59, 155, 1, 0}, tap_case{SOUTH, 60, 155, 1, 1},
                    tap_case{SOUTH, 100, 156, 0, 2}, tap_case{SOUTH, 100, 80, 0, 2},
                    tap_case{NORTH, 35, 56, 1, 0}, tap_case{NORTH, 300, 105, 1, 5},
                    tap_case{NORTH, 100, 55, 0, 2}, tap_case{NORTH, 100, 130, 0, 2}));

TEST_F(game_loop_test, tap_on_the_movers_row_plays_that_pit)
{
    tap(GAME_MS, 135, 130);  // SOUTH, column 2: pit 2
    tap(5000, 135, 130);     // NORTH to move now: the lower row is not theirs
    tap(6000, 35, 80);       // NORTH, column 0: pit 11
    board after_south = {4, 4, 0, 5, 5, 5, 5, 4, 4, 4, 4, 4};
    std::vector<board> seen;
    ui_script.on_poll = [&] { seen.push_back(pits_now()); };
    run(9000);
    EXPECT_NE(std::find(seen.begin(), seen.end(), after_south), seen.end());
    board after_north = {5, 5, 1, 6, 5, 5, 5, 4, 4, 4, 4, 0};
    EXPECT_EQ(pits_now(), after_north);
    EXPECT_EQ(game_state.cursor[NORTH], 0);
    EXPECT_EQ(game_state.player, SOUTH);
}

TEST_F(game_loop_test, tap_on_an_empty_pit_moves_the_cursor_and_plays_nothing)
{
    set_pits({4, 4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 8});
    tap(GAME_MS, 185, 130);
    run(1000);
    EXPECT_EQ(game_state.cursor[SOUTH], 3);
    EXPECT_EQ(game_state.player, SOUTH);
    EXPECT_EQ(pits_now(), (board{4, 4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 8}));
}

class face_button : public game_loop_test, public testing::WithParamInterface<int> {};

// Holding a face button plays one move; the loop waits for the release.
TEST_P(face_button, one_move_per_press)
{
    game_state.cursor[SOUTH] = 1;
    press(GAME_MS, GetParam());
    release(GAME_MS + 5000, GetParam()); // far beyond the repeat time and the animation
    int moves = 0;
    int32_t player = game_state.player;
    ui_script.on_poll = [&] {
        if (game_state.player != player) {
            ++moves;
            player = game_state.player;
        }
    };
    run(GAME_MS + 6000);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(game_state.pits[1], 0);
    EXPECT_EQ(game_state.player, NORTH);
}

INSTANTIATE_TEST_SUITE_P(game_loop, face_button, testing::Values(JOY_X, JOY_B2));

TEST_F(game_loop_test, each_new_press_plays_again)
{
    click(GAME_MS, JOY_X);   // SOUTH plays column 0: pit 0
    click(3000, JOY_X);      // NORTH plays column 0: pit 11
    run(6000);
    EXPECT_EQ(game_state.pits[0], 1); // emptied, then one stone from pit 11
    EXPECT_EQ(game_state.pits[11], 0);
    EXPECT_EQ(game_state.player, SOUTH);
}

// After the human's move the computer answers before the loop reads input again.
TEST_F(game_loop_test, computer_answers_a_human_move_in_human_vs_cpu)
{
    game_state.game_mode = MODE_HUMAN_CPU;
    click(GAME_MS, JOY_X);
    std::vector<int32_t> players;
    ui_script.on_poll = [&] { players.push_back(game_state.player); };
    run(20000);
    EXPECT_EQ(game_state.pits[0], 0);
    EXPECT_EQ(game_state.player, SOUTH);
    // every poll found the human to move: the computer moved within the same turn
    EXPECT_EQ(std::count(players.begin(), players.end(), NORTH), 0);
    EXPECT_NE(std::find(fake.pauses_us.begin(), fake.pauses_us.end(), 1500000u),
              fake.pauses_us.end());
    int sum = game_state.store[0] + game_state.store[1];
    for (int32_t p : game_state.pits)
        sum += p;
    EXPECT_EQ(sum, 48);
}

// After a mode change alone the computer plays whichever side cpu_side holds.
TEST_F(game_loop_test, human_vs_cpu_computer_plays_the_side_cpu_side_holds)
{
    game_state.game_mode = MODE_HUMAN_CPU;
    game_state.cpu_side = SOUTH;
    run(20000);
    EXPECT_EQ(game_state.player, NORTH); // the computer moved for SOUTH, now waits for NORTH
    int moved = 0;
    for (int p = 0; p < 6; ++p)
        moved += game_state.pits[p] == 0;
    EXPECT_EQ(moved, 1);
}

// "CPU vs CPU" needs no input: one computer move per turn, cpu_side flipping with each.
TEST_F(game_loop_test, cpu_vs_cpu_plays_without_input_and_flips_cpu_side)
{
    game_state.game_mode = MODE_CPU_CPU;
    std::vector<std::pair<board, int32_t>> polls;
    ui_script.on_poll = [&] { polls.push_back({pits_now(), game_state.cpu_side}); };
    run(60000);
    int moves = 0;
    for (size_t i = 1; i < polls.size(); ++i) {
        const bool moved = polls[i].first != polls[i - 1].first;
        moves += moved;
        EXPECT_EQ(polls[i].second != polls[i - 1].second, moved) << "poll " << i;
    }
    EXPECT_GE(moves, 5);
}

TEST_F(game_loop_test, cpu_vs_cpu_flips_cpu_side_after_an_extra_turn_too)
{
    game_state.game_mode = MODE_CPU_CPU;
    game_state.game_rules = RULES_MANCALA;
    set_pits({0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}); // SOUTH's one stone lands in its store
    game_state.cpu_side = NORTH;
    run(10000);
    EXPECT_EQ(game_state.store[SOUTH], 1);
    EXPECT_EQ(game_state.player, SOUTH);    // the extra turn kept the mover...
    EXPECT_EQ(game_state.cpu_side, SOUTH);  // ...and cpu_side flipped all the same
    EXPECT_EQ(game_state.game_over, GAME_OVER);
}

// Over: X plays nothing, the cursor still moves, MENU still opens the options.
TEST_F(game_loop_test, finished_game_ignores_x_but_moves_cursor_and_opens_menu)
{
    set_pits({0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0});
    click(GAME_MS, JOY_X);
    click(400, JOY_RIGHT);
    click(700, JOY_MENU);
    click(1000, JOY_DOWN); // in the menu: highlight moves from "Back to game"
    click(1300, JOY_B0);
    menu_selected = MENU_BACK;
    run(2000);
    EXPECT_EQ(game_state.game_over, GAME_OVER);
    EXPECT_EQ(game_state.store[NORTH], 3); // counted once
    EXPECT_EQ(pits_now(), (board{0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(game_state.cursor[SOUTH], 1);
    EXPECT_EQ(menu_selected, MENU_SAVE_CONFIG);
}

// The screenshot chosen in the menu is saved there, of the game screen, not of the menu.
TEST_F(game_loop_test, screenshot_from_the_menu_is_taken_of_the_game_at_the_next_turn)
{
    remove("scr/screenshot_0.png");
    click(GAME_MS, JOY_MENU);
    tap(300, 50, 60); // "Save Screenshot : "
    bool seen_after_menu = false;
    const uint16_t board_corner = (uint16_t)map_rgb(0, 0, 128);
    ui_script.on_poll = [&] {
        if (game_state.screenshot_no == 1 && !seen_after_menu) {
            seen_after_menu = true;
            struct stat info;
            EXPECT_EQ(stat("scr/screenshot_0.png", &info), 0);
            // The game screen is back before the loop waits for the player.
            EXPECT_EQ(*pixel_address(315, 235), board_corner);
        }
    };
    run(1000);
    ASSERT_TRUE(seen_after_menu);
    SDL_Surface *shot = IMG_Load("scr/screenshot_0.png");
    ASSERT_NE(shot, nullptr);
    SDL_Surface *rgb = SDL_ConvertSurface(shot, screen->format, SDL_SWSURFACE);
    ASSERT_NE(rgb, nullptr);
    // The board picture, not the black screen the menu leaves behind.
    const uint16_t corner = ((uint16_t *)rgb->pixels)[rgb->pitch / 2 * 235 + 315];
    EXPECT_EQ(corner, board_corner);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(shot);
}


// Resigning in the options the loop opens with ends the game shown, counted
// once, and the loop then waits for the player: it does not draw the end for ever.
TEST_F(ui_test, resigning_in_the_first_options_ends_the_game_and_the_loop_waits)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    menu_selected = MENU_RESIGN;
    click(20, JOY_X);
    static int presents;
    presents = 0;
    platform.present = [](SDL_Surface *surface, const SDL_Rect *rects, int count) {
        if (++presents > 1000)
            throw script_stop{}; // drawn over and over with no poll between
        platform_present_rects(surface, rects, count);
    };
    int polls_after_end = 0;
    ui_script.on_poll = [&] {
        if (game_state.game_over == GAME_OVER)
            ++polls_after_end;
    };
    stop_at(1000);
    run_until_stopped(game_loop);
    EXPECT_LT(presents, 1000);
    EXPECT_GT(polls_after_end, 50);
    EXPECT_EQ(game_state.game_over, GAME_OVER);
    EXPECT_EQ(game_in_play().line.now.end_reason, END_RESIGNED);
    // Each side counts its own row of the opening board.
    EXPECT_EQ(game_state.store[SOUTH], 24);
    EXPECT_EQ(game_state.store[NORTH], 24);
    const std::vector<int8_t> moves = game_in_play().line.moves;
    EXPECT_EQ(moves, std::vector<int8_t>{MOVE_RESIGN});
}

// The files of the records folder under the working directory.
std::vector<std::string> record_files()
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator("records"))
        names.push_back(entry.path().filename().string());
    return names;
}

// A game finished in the loop, with the game kept as the program keeps it
// from its start, leaves exactly one record of it in the records folder, and
// none before its end; its end taken back and played again is the same game.
TEST_F(ui_test, a_game_finished_in_the_loop_gets_one_record)
{
    make_run_folder();
    set_defaults(); // the program's start here: its game, kept on the card from now on
    ASSERT_TRUE(record_files().empty());

    // Mancala, SOUTH to move with one stone left, in pit 5: it ends in SOUTH's
    // store, and then SOUTH has no move: the game is over.
    game_state.game_mode = MODE_HUMAN_HUMAN;
    game_state.game_rules = RULES_MANCALA;
    set_pits({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1});
    click(20, JOY_B0);           // out of the opening menu, settings untouched
    tap(GAME_MS, 285, 130);      // SOUTH plays column 5
    click(2000, JOY_X);          // over: nothing to play
    click(2500, JOY_MENU);       // the options, and back to the finished game
    click(3000, JOY_B0);
    click(3500, JOY_B4);         // the end taken back...
    click(4000, JOY_B5);         // ...and played again
    bool ended = false, taken_back = false;
    int polls_before_end = 0, records_before_end = 0, polls_after_end = 0;
    ui_script.on_poll = [&] {
        if (game_state.game_over == GAME_OVER) {
            ended = true;
            ++polls_after_end;
        } else if (ended) {
            taken_back = true;
        } else {
            ++polls_before_end;
            records_before_end += (int)record_files().size();
        }
    };
    menu_selected = MENU_BACK;
    stop_at(5000);
    run_until_stopped(game_loop);

    ASSERT_EQ(game_state.game_over, GAME_OVER);
    EXPECT_EQ(game_in_play().line.now.end_reason, END_NO_MOVE);
    EXPECT_GT(polls_before_end, 0);
    EXPECT_EQ(records_before_end, 0);
    EXPECT_GT(polls_after_end, 50);
    EXPECT_TRUE(taken_back);
    const std::vector<std::string> records = record_files();
    ASSERT_EQ(records.size(), 1u);
    const std::string &name = records[0];
    EXPECT_EQ(name.rfind("game_", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".txt") << name;
    std::ifstream in("records/" + name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Rules: Mancala"), std::string::npos) << text.str();
}

} // namespace
