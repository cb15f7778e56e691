// The game loop around the computer's turns: it plays on through an extra
// turn without waiting for a key, input made while the computer thinks or a
// move is sown never acts on the board, MENU still opens the options, and a
// cycling game ends by repetition.
#include <array>
#include <functional>

#include "app/game_loop.h"
#include "board_fixture.h"
#include "rules/end_game.h"
#include "rules/live_game.h"
#include "ui_script.h"

namespace {

constexpr uint32_t GAME_MS = 100; // the opening menu is left at about 20 ms
constexpr uint32_t THINKING_US = 1500000;
constexpr uint32_t STEP_US = 300000;

using board = std::array<int32_t, 12>;

board pits_now()
{
    board b;
    std::copy(std::begin(game_state.pits), std::end(game_state.pits), b.begin());
    return b;
}

// Called with every pause the game asks for, before the fake clock takes it.
std::function<void(uint32_t)> on_pause;
void (*fake_pause)(uint32_t);

void watched_pause(uint32_t us)
{
    if (on_pause)
        on_pause(us);
    fake_pause(us);
}

class loop_turns : public ui_test {
protected:
    void SetUp() override
    {
        ui_test::SetUp();
        fake_pause = platform.pause_us;
        platform.pause_us = watched_pause;
        on_pause = nullptr;
        click(20, JOY_B0); // out of the opening menu, settings untouched
    }

    void TearDown() override
    {
        on_pause = nullptr;
        ui_test::TearDown();
    }

    // A position of the running game, the start of the game's line.
    void set_position(int mode, int rules, int player, const board &pits)
    {
        game_state.game_mode = mode;
        game_state.game_rules = rules;
        live_new_game_at(rules, game_state.init_stones, board_position(player, pits));
    }

    // Human vs CPU under Mancala at level 1, the computer (NORTH) to move.
    // Its one stone in pit 11 ends in its store, the best move at level 1, so
    // it moves again; then its one stone in pit 6 goes to pit 7 (facing the
    // empty pit 4: no capture) and SOUTH is to move.
    void computer_with_an_extra_turn()
    {
        set_position(MODE_HUMAN_CPU, RULES_MANCALA, NORTH, {1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 1});
    }

    void run(uint32_t stop_ms)
    {
        stop_at(stop_ms);
        run_until_stopped(game_loop);
    }
};

// The positions the repetition rule counts: the game's line, its start first.
int positions_in_line()
{
    return (int)game_in_play().line.now.seen.size();
}

int thinking_pauses()
{
    return (int)std::count(fake.pauses_us.begin(), fake.pauses_us.end(), THINKING_US);
}

TEST_F(loop_turns, computer_plays_its_extra_turn_without_waiting_for_a_key)
{
    computer_with_an_extra_turn();
    // Polls while the computer is to move, since its last thinking pause.
    int polls_for_computer = 0, most = 0;
    bool thought = false;
    on_pause = [&](uint32_t us) {
        if (us == THINKING_US) {
            thought = true;
            polls_for_computer = 0;
        }
    };
    ui_script.on_poll = [&] {
        if (thought && cpu_to_move())
            most = std::max(most, ++polls_for_computer);
    };
    run(20000);
    EXPECT_EQ(thinking_pauses(), 2);
    EXPECT_LE(most, 1); // one look for MENU, no waiting
    EXPECT_EQ(game_state.player, SOUTH);
    EXPECT_EQ(game_state.store[NORTH], 1);
    EXPECT_EQ(pits_now(), (board{1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0}));
}

// Left held and Right and X pressed while the computer thinks are read but
// not played: SOUTH's cursor stays and SOUTH has not moved when its own
// fresh press comes.
TEST_F(loop_turns, buttons_pressed_while_the_computer_thinks_never_act)
{
    computer_with_an_extra_turn();
    board when_south_played{};
    int32_t south_cursor = -1;
    on_pause = [&](uint32_t us) {
        if (us != THINKING_US)
            return;
        switch (thinking_pauses()) {
        case 0:
            push_button(JOY_LEFT, true); // held on past the computer's moves
            break;
        case 1: // SOUTH is to move right after this move
            push_button(JOY_RIGHT, true);
            push_button(JOY_RIGHT, false);
            push_button(JOY_X, true);
            push_button(JOY_X, false);
            break;
        case 2: // SOUTH's fresh press has been played; the computer answers it
            when_south_played = pits_now();
            south_cursor = game_state.cursor[SOUTH];
            break;
        }
    };
    release(8000, JOY_LEFT);
    click(9000, JOY_X);
    run(30000);
    EXPECT_EQ(south_cursor, 0);
    // SOUTH played column 0 once, with its own press at 9 s, and nothing else.
    EXPECT_EQ(when_south_played, (board{0, 2, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0}));
}

// Page Up (B4) pressed while "CPU Thinking" shows is kept: once the computer
// has answered, the human's turn is taken back, to the opening board.
TEST_F(loop_turns, take_back_pressed_while_the_computer_thinks_is_carried_out_after_its_move)
{
    game_state.level = 1;
    set_position(MODE_HUMAN_CPU, RULES_AWARI, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    int played_when_thinking = -1;
    on_pause = [&](uint32_t us) {
        if (us != THINKING_US || played_when_thinking >= 0)
            return;
        played_when_thinking = game_in_play().line.played;
        push_button(JOY_B4, true);
        push_button(JOY_B4, false);
    };
    click(GAME_MS, JOY_X);
    run(10000);
    const int played = game_in_play().line.played;
    const int moves_kept = (int)game_in_play().line.moves.size();
    EXPECT_EQ(played_when_thinking, 1); // the human's move, the computer thinking
    EXPECT_EQ(thinking_pauses(), 1);
    EXPECT_EQ(played, 0);
    EXPECT_EQ(moves_kept, 2); // both moves there to play again
    EXPECT_EQ(game_state.player, SOUTH);
    EXPECT_EQ(pits_now(), (board{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
}

// With nothing of the human's to take back (the computer, SOUTH, opened),
// the press is refused and the computer's move stays.
TEST_F(loop_turns, take_back_while_the_computer_opens_leaves_its_move)
{
    game_state.level = 1;
    game_state.cpu_side = SOUTH;
    set_position(MODE_HUMAN_CPU, RULES_AWARI, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    on_pause = [&](uint32_t us) {
        if (us == THINKING_US && thinking_pauses() == 0) {
            push_button(JOY_B4, true);
            push_button(JOY_B4, false);
        }
    };
    run(10000);
    const int played = game_in_play().line.played;
    EXPECT_EQ(played, 1);
    EXPECT_EQ(game_state.player, NORTH);
}

// "You play": a new game against the computer gives the human the side chosen
// and the computer the other; SOUTH always moves first, so the human NORTH
// finds the computer's opening played and is to move.
TEST_F(loop_turns, a_new_game_gives_the_human_the_side_chosen)
{
    human_side = NORTH;
    game_state.game_mode = MODE_HUMAN_CPU;
    game_state.level = 1;
    new_game();
    const int computer = game_state.cpu_side;
    run(5000);
    human_side = SOUTH;
    const int played = game_in_play().line.played;
    EXPECT_EQ(computer, SOUTH);
    EXPECT_EQ(played, 1);                // the computer's opening
    EXPECT_EQ(game_state.player, NORTH); // the human's turn, second
    EXPECT_EQ(thinking_pauses(), 1);
}

// A key pressed in the one poll between the computer's two moves acts
// neither for the computer's side nor for the human's.
TEST_F(loop_turns, a_press_while_the_computer_is_to_move_does_not_move_its_cursor)
{
    computer_with_an_extra_turn();
    int32_t north_cursor_before_second_move = -1;
    on_pause = [&](uint32_t us) {
        if (us == THINKING_US && thinking_pauses() == 1)
            north_cursor_before_second_move = game_state.cursor[NORTH];
    };
    bool pressed = false;
    ui_script.on_poll = [&] {
        if (thinking_pauses() == 1 && cpu_to_move() && !pressed) {
            pressed = true;
            push_button(JOY_RIGHT, true); // taken by this very poll
            push_button(JOY_RIGHT, false);
        }
    };
    run(20000);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(north_cursor_before_second_move, 0); // where the computer played pit 11
    EXPECT_EQ(game_state.cursor[SOUTH], 0);
    EXPECT_EQ(pits_now(), (board{1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0}));
}

// A stylus put down while the computer thinks and lifted just after its move
// is no tap on SOUTH's pit.
TEST_F(loop_turns, stylus_put_down_while_the_computer_thinks_taps_nothing)
{
    computer_with_an_extra_turn();
    on_pause = [&](uint32_t us) {
        if (us == THINKING_US && thinking_pauses() == 1) {
            fake.mouse_buttons = SDL_BUTTON(1);
            fake.mouse_x = 185; // SOUTH's pit 3
            fake.mouse_y = 130;
        }
    };
    int polls_on_souths_turn = 0;
    ui_script.on_poll = [&] {
        if (game_state.player == SOUTH && thinking_pauses() == 2 && ++polls_on_souths_turn == 2)
            fake.mouse_buttons = 0; // lifted at once: a tap, were it not stale
    };
    run(20000);
    EXPECT_GE(polls_on_souths_turn, 2);
    EXPECT_EQ(thinking_pauses(), 2);
    EXPECT_EQ(game_state.player, SOUTH);
    EXPECT_EQ(game_state.cursor[SOUTH], 0);
    EXPECT_EQ(pits_now(), (board{1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0}));
}

// In Human vs Human the keys pressed while SOUTH's move is sown are not
// NORTH's: NORTH's cursor stays and nothing is played for it.
TEST_F(loop_turns, buttons_pressed_while_a_move_is_sown_never_act)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    bool pushed = false;
    on_pause = [&](uint32_t us) {
        if (us == STEP_US && !pushed) {
            pushed = true;
            push_button(JOY_X, true);
            push_button(JOY_X, false);
            push_button(JOY_RIGHT, true); // held on past the move
        }
    };
    click(GAME_MS, JOY_X); // SOUTH plays pit 0: four stones, four steps
    release(3000, JOY_RIGHT);
    run(5000);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(game_state.player, NORTH);
    EXPECT_EQ(game_state.cursor[NORTH], 0);
    EXPECT_EQ(pits_now(), (board{0, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 4}));
}

struct menu_case {
    int mode;
    const char *name;
};

void PrintTo(const menu_case &c, std::ostream *os)
{
    *os << c.name;
}

class menu_during_thinking : public loop_turns, public testing::WithParamInterface<menu_case> {};

// MENU pressed while the computer thinks opens the options once its move is
// over; the keys pressed after it act in the options.
TEST_P(menu_during_thinking, opens_the_options)
{
    game_state.game_mode = GetParam().mode;
    if (GetParam().mode == MODE_HUMAN_CPU)
        computer_with_an_extra_turn();
    menu_selected = MENU_BACK;
    bool pushed = false;
    on_pause = [&](uint32_t us) {
        if (us == THINKING_US && !pushed) {
            pushed = true;
            push_button(JOY_MENU, true);
            push_button(JOY_MENU, false);
            push_button(JOY_DOWN, true); // typed ahead into the options
            push_button(JOY_DOWN, false);
        }
    };
    int moves_in_menu = -1;
    at(5000, [&] { moves_in_menu = thinking_pauses(); });
    click(6000, JOY_B0);
    run(7000);
    EXPECT_EQ(menu_selected, MENU_SAVE_CONFIG);
    EXPECT_EQ(moves_in_menu, 1); // the options were open from the first move on
}

// Keys typed ahead behind MENU may act in the options, but those left over
// when the options are left were still pressed in the computer's turn: they
// neither move SOUTH's cursor nor play for it.
TEST_F(loop_turns, keys_typed_ahead_past_the_options_never_reach_the_board)
{
    computer_with_an_extra_turn();
    menu_selected = MENU_BACK;
    bool pushed = false;
    on_pause = [&](uint32_t us) {
        if (us == THINKING_US && thinking_pauses() == 1) { // SOUTH is to move after it
            pushed = true;
            for (int button : {JOY_MENU, JOY_DOWN, JOY_B0, JOY_RIGHT, JOY_X}) {
                push_button(button, true);
                push_button(button, false);
            }
        }
    };
    run(20000);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(menu_selected, MENU_SAVE_CONFIG); // DOWN acted in the options
    EXPECT_EQ(thinking_pauses(), 2);
    EXPECT_EQ(game_state.player, SOUTH);
    EXPECT_EQ(game_state.cursor[SOUTH], 0);
    EXPECT_EQ(pits_now(), (board{1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0}));
}

// MENU pressed while the human's own move is sown opens the options once
// the move (and the computer's answer) is over, though the X that played
// the move was waited for.
class menu_while_sown : public loop_turns, public testing::WithParamInterface<menu_case> {};

TEST_P(menu_while_sown, opens_the_options_after_the_move)
{
    const int mode = GetParam().mode;
    game_state.game_mode = mode;
    menu_selected = MENU_BACK;
    bool pushed = false;
    on_pause = [&](uint32_t us) {
        if (us == STEP_US && !pushed) {
            pushed = true;
            push_button(JOY_MENU, true);
            push_button(JOY_MENU, false);
            push_button(JOY_DOWN, true);
            push_button(JOY_DOWN, false);
        }
    };
    click(GAME_MS, JOY_X); // SOUTH plays pit 0
    click(8000, JOY_B0);
    run(9000);
    EXPECT_EQ(menu_selected, MENU_SAVE_CONFIG);
    // SOUTH's move, and in Human vs CPU the computer's answer, were played.
    EXPECT_EQ(positions_in_line(), mode == MODE_HUMAN_CPU ? 3 : 2);
    EXPECT_EQ(game_state.player, mode == MODE_HUMAN_CPU ? SOUTH : NORTH);
}

INSTANTIATE_TEST_SUITE_P(game_loop, menu_while_sown,
                         testing::Values(menu_case{MODE_HUMAN_CPU, "human_vs_cpu"},
                                         menu_case{MODE_HUMAN_HUMAN, "human_vs_human"}),
                         [](const testing::TestParamInfo<menu_case> &info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(game_loop, menu_during_thinking,
                         testing::Values(menu_case{MODE_HUMAN_CPU, "human_vs_cpu"},
                                         menu_case{MODE_CPU_CPU, "cpu_vs_cpu"}),
                         [](const testing::TestParamInfo<menu_case> &info) {
                             return std::string(info.param.name);
                         });

// One stone on each side chasing the other round the board: the start comes
// back every twelve moves, so the third time ends the game.
TEST_F(loop_turns, cycling_cpu_vs_cpu_awari_game_ends_by_repetition)
{
    set_position(MODE_CPU_CPU, RULES_AWARI, SOUTH, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1});
    run(120000);
    EXPECT_EQ(game_state.game_over, GAME_OVER);
    EXPECT_EQ(game_in_play().line.now.end_reason, END_REPETITION);
    EXPECT_EQ(positions_in_line(), 25);
    EXPECT_EQ(game_state.store[SOUTH], 1);
    EXPECT_EQ(game_state.store[NORTH], 1);
}

} // namespace
