// Waiting for a player leaves the processor alone: every screen that waits
// rests through the platform's pause after each poll that brought nothing
// new, and a finished game is drawn once, not on every turn.
#include <array>
#include <functional>

#include "app/game_loop.h"
#include "board_fixture.h"
#include "rules/end_game.h"
#include "rules/live_game.h"
#include "ui_script.h"

namespace {

// Counts the rests asked for, before the fake clock takes them.
int rests;
void (*fake_pause)(uint32_t);

void counting_pause(uint32_t us)
{
    rests += us == IDLE_PAUSE_US;
    fake_pause(us);
}

class idle_test : public ui_test {
protected:
    void SetUp() override
    {
        ui_test::SetUp();
        fake_pause = platform.pause_us;
        platform.pause_us = counting_pause;
        rests = 0;
    }

    // Watches the polls from `from_ms` to `to_ms`, where no input comes: each
    // must follow a rest.
    void watch_quiet_polls(uint32_t from_ms, uint32_t to_ms)
    {
        ui_script.on_poll = [this, from_ms, to_ms] {
            const uint32_t now = fake.now_ms;
            if (now > from_ms && now < to_ms) {
                ++quiet_polls;
                unrested_polls += rests == rests_at_last_poll ? 1 : 0;
            }
            rests_at_last_poll = rests;
        };
    }

    void expect_every_quiet_poll_rested(uint32_t window_ms)
    {
        EXPECT_EQ(unrested_polls, 0);
        // Each poll takes POLL_MS on the fake clock, each rest its 5 ms.
        EXPECT_GE(quiet_polls, (int)(window_ms / (POLL_MS + IDLE_PAUSE_US / 1000)) - 2);
        EXPECT_LE(quiet_polls, (int)(window_ms / (POLL_MS + IDLE_PAUSE_US / 1000)) + 2);
    }

    int quiet_polls = 0;
    int unrested_polls = 0;
    int rests_at_last_poll = 0;
};

using board = std::array<int32_t, 12>;

const board opening = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
const board south_cannot_move = {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 2};

// The game in play begins at these pits, SOUTH to move.
void start_at(const board &pits)
{
    live_new_game_at(game_state.game_rules, game_state.init_stones, board_position(SOUTH, pits));
}

struct loop_case {
    const char *name;
    int mode;
    board pits;
};

void PrintTo(const loop_case &c, std::ostream *os)
{
    *os << c.name;
}

class loop_idle : public idle_test, public testing::WithParamInterface<loop_case> {};

TEST_P(loop_idle, game_loop_rests_while_it_waits)
{
    game_state.game_mode = GetParam().mode;
    start_at(GetParam().pits);
    click(20, JOY_B0); // out of the opening menu
    watch_quiet_polls(500, 2500);
    stop_at(3000);
    run_until_stopped(game_loop);
    expect_every_quiet_poll_rested(2000);
}

INSTANTIATE_TEST_SUITE_P(
    idle, loop_idle,
    testing::Values(loop_case{"human_vs_human", MODE_HUMAN_HUMAN, opening},
                    loop_case{"human_vs_cpu_human_to_move", MODE_HUMAN_CPU, opening},
                    loop_case{"human_vs_cpu_finished", MODE_HUMAN_CPU, south_cannot_move},
                    loop_case{"cpu_vs_cpu_finished", MODE_CPU_CPU, south_cannot_move}),
    [](const testing::TestParamInfo<loop_case> &info) { return std::string(info.param.name); });

struct screen_case {
    const char *name;
    int item;           // highlighted when the options open
    uint32_t leave_ms;  // a button that leaves the inner screen, if any
    int leave_button;
};

void PrintTo(const screen_case &c, std::ostream *os)
{
    *os << c.name;
}

// The options, the help pager and the exit confirmation (entered with X on
// its item) wait from 300 to 1300 ms; then the inner screen is left and B0
// leaves the options.
class screen_idle : public idle_test, public testing::WithParamInterface<screen_case> {
protected:
    void SetUp() override
    {
        idle_test::SetUp();
        const screen_case &c = GetParam();
        menu_selected = c.item;
        if (c.leave_button >= 0) {
            click(100, JOY_X);
            click(c.leave_ms, c.leave_button);
        }
        click(2000, JOY_B0);
    }
};

TEST_P(screen_idle, waiting_screen_rests_after_every_quiet_poll)
{
    watch_quiet_polls(300, 1300);
    stop_at(3000);
    bool left = false;
    run_until_stopped([&] {
        options_menu();
        left = true;
    });
    EXPECT_TRUE(left);
    expect_every_quiet_poll_rested(1000);
}

INSTANTIATE_TEST_SUITE_P(
    idle, screen_idle,
    testing::Values(screen_case{"options", MENU_BACK, 0, -1},
                    screen_case{"help_pager", MENU_HELP, 1500, JOY_MENU},
                    screen_case{"exit_confirmation", MENU_EXIT, 1500, JOY_B0}),
    [](const testing::TestParamInfo<screen_case> &info) { return std::string(info.param.name); });

// Left alone, the options and the help pager are not drawn again: a mark
// put on the screen while they wait survives.
TEST_P(screen_idle, waiting_screen_is_not_drawn_again)
{
    const uint16_t mark = (uint16_t)map_rgb(255, 255, 255);
    int marks = 0, overdrawn = 0;
    ui_script.on_poll = [&] {
        if (fake.now_ms < 300 || fake.now_ms > 1300)
            return;
        if (marks > 0 && *pixel_address(300, 230) != mark)
            ++overdrawn;
        *pixel_address(300, 230) = mark;
        ++marks;
    };
    stop_at(3000);
    run_until_stopped(options_menu);
    EXPECT_GT(marks, 50);
    EXPECT_EQ(overdrawn, 0);
}

// Once counted, a finished game is presented once and then left alone: a
// mark put on the screen after it survives every later turn.
TEST_F(idle_test, finished_game_is_drawn_once)
{
    game_state.game_mode = MODE_CPU_CPU;
    start_at(south_cannot_move);
    click(20, JOY_B0);
    const uint16_t mark = (uint16_t)map_rgb(255, 255, 255);
    int marks = 0, overdrawn = 0;
    ui_script.on_poll = [&] {
        if (game_state.game_over != GAME_OVER || need_redraw)
            return;
        if (marks > 0 && *pixel_address(160, 120) != mark)
            ++overdrawn;
        *pixel_address(160, 120) = mark;
        ++marks;
    };
    stop_at(2000);
    run_until_stopped(game_loop);
    EXPECT_GT(marks, 50);
    EXPECT_EQ(overdrawn, 0);
    EXPECT_EQ(game_in_play().line.now.end_reason, END_NO_MOVE);
    EXPECT_EQ(game_state.store[NORTH], 5); // counted once
}

} // namespace
