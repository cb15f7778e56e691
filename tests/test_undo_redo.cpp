// Undo, redo and the hint through the real game loop, as a player meets
// them: scripted presses of the handheld's buttons, fake time.
#include <cstring>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/hint.h"
#include "cpu/search.h"
#include "cpu/search_position.h"
#include "rules/end_game.h"
#include "rules/live_game.h"
#include "seen_game.h"
#include "ui_script.h"

namespace {

// Past the loop's 200 ms repeat window, so the same button acts again.
constexpr uint32_t PRESS_GAP_MS = 250;

int stones_on_board()
{
    int sum = game_state.store[SOUTH] + game_state.store[NORTH];
    for (int32_t p : game_state.pits)
        sum += p;
    return sum;
}

// A player who acts only when the game waits for them: each step is a list
// of button presses, PRESS_GAP_MS apart, after which `ready` decides the next.
class button_player {
public:
    std::function<void()> ready; // the game waits for the human, or is over
    int polls_waiting_for_cpu = 0; // polls that found the computer to move as the poll before

    void press(std::vector<int> buttons)
    {
        pressing = true;
        ui_script.input.click_in_turn(fake.now_ms, std::move(buttons), PRESS_GAP_MS, HOLD_MS, [this] {
            pressing = false;
            quiet_until = fake.now_ms + PRESS_GAP_MS;
        });
    }

    void on_poll()
    {
        if (pressing || fake.now_ms < quiet_until)
            return;
        if (cpu_to_move()) {
            // The loop may poll once between two moves of the computer, but
            // never waits for input while it is to move.
            const seen_game seen = now_seen();
            polls_waiting_for_cpu += cpu_polled && seen == cpu_position;
            cpu_polled = true;
            cpu_position = seen;
            return;
        }
        cpu_polled = false;
        ready();
    }

    // Presses that move the cursor of the side to move onto column, then play it.
    void play_column(int column)
    {
        std::vector<int> presses;
        for (int c = game_state.cursor[game_state.player]; c != column; c = (c + 1) % 6)
            presses.push_back(JOY_RIGHT);
        presses.push_back(JOY_X);
        press(presses);
    }

private:
    static constexpr uint32_t HOLD_MS = 30;
    bool pressing = false;
    uint32_t quiet_until = 0;
    bool cpu_polled = false;
    seen_game cpu_position{};
};

int legal_column(uint32_t &state)
{
    state = state * 1664525u + 1013904223u;
    int column = (int)((state >> 16) % 6);
    for (int k = 0; k < 6; ++k, column = (column + 1) % 6)
        if (move_is_legal(pit_of_cursor(column)))
            return column;
    return -1;
}

struct game_case {
    int32_t rules;
    int32_t level;
    uint32_t seed;
};

void PrintTo(const game_case &c, std::ostream *os)
{
    *os << (c.rules == RULES_AWARI ? "awari" : "mancala") << " level " << c.level << " seed "
        << c.seed;
}

std::string case_name(const testing::TestParamInfo<game_case> &info)
{
    return std::string(info.param.rules == RULES_AWARI ? "awari" : "mancala") + "_level" +
           std::to_string(info.param.level) + "_seed" + std::to_string(info.param.seed);
}

class undo_redo_game : public ui_test, public testing::WithParamInterface<game_case> {
protected:
    void SetUp() override
    {
        ui_test::SetUp();
        game_state.game_mode = MODE_HUMAN_CPU;
        game_state.game_rules = GetParam().rules;
        game_state.level = GetParam().level;
        new_game();
        click(20, JOY_B0); // out of the opening menu, settings untouched
    }
};

// Five moves, three undos, one redo, on to the end, and the end undone: every
// position shown again is exactly one shown before on the line played.
TEST_P(undo_redo_game, positions_come_back_exactly)
{
    const game_case &c = GetParam();
    button_player player;
    uint32_t random = c.seed;
    std::vector<seen_game> turns; // the start of each of the human's turns on the line played
    enum { PLAYING, UNDOING, REDONE, PLAYING_ON, ENDED, END_UNDONE, DONE } phase = PLAYING;
    int undos = 0;
    int moves = 0;
    bool hint_asked = false;
    seen_game final_position{};
    const int stones = 12 * game_state.init_stones;

    player.ready = [&] {
        const seen_game seen = now_seen();
        switch (phase) {
        case PLAYING:
        case PLAYING_ON:
            if (game_state.game_over != GAME_PLAYING) {
                final_position = seen;
                phase = ENDED;
                player.press({JOY_B4});
                return;
            }
            if (hint_asked) {
                // The hint put the human's cursor on a legal pit and marked it.
                hint_asked = false;
                const int column = game_state.cursor[game_state.player];
                EXPECT_TRUE(move_is_legal(pit_of_cursor(column))) << "column " << column;
                const int row_top = game_state.player == NORTH ? 56 : 106;
                EXPECT_EQ(*pixel_address(10 + 50 * column + 2, row_top + 25),
                          (uint16_t)map_rgb(255, 255, 0))
                    << "the hint's mark";
                player.press({JOY_X});
                ++moves;
                return;
            }
            turns.push_back(seen);
            if (phase == PLAYING && moves == 5) {
                phase = UNDOING;
                player.press({JOY_B4});
                return;
            }
            if (moves % 2 == 1) {
                hint_asked = true;
                player.press({JOY_B3});
                return;
            }
            player.play_column(legal_column(random));
            ++moves;
            return;
        case UNDOING:
            ++undos;
            EXPECT_EQ(seen, turns[turns.size() - 1 - undos]) << "undo " << undos;
            if (undos < 3) {
                player.press({JOY_B4});
            } else {
                phase = REDONE;
                player.press({JOY_B5});
            }
            return;
        case REDONE:
            EXPECT_EQ(seen, turns[turns.size() - 3]) << "redo";
            turns.resize(turns.size() - 2); // the line now goes on from here
            turns.pop_back();                // pushed again as the next turn starts
            phase = PLAYING_ON;
            player.ready();
            return;
        case ENDED:
            // The end undone: the human's last turn, the count taken back.
            EXPECT_EQ(seen, turns.back()) << "undo of the end";
            EXPECT_EQ(game_state.game_over, GAME_PLAYING);
            phase = END_UNDONE;
            player.press({JOY_B5});
            return;
        case END_UNDONE:
            EXPECT_EQ(seen, final_position) << "redo of the end";
            phase = DONE;
            stop_at(fake.now_ms);
            return;
        case DONE:
            return;
        }
    };
    ui_script.on_poll = [&] {
        if (game_state.game_over == GAME_PLAYING) {
            ASSERT_EQ(stones_on_board(), stones);
        }
        player.on_poll();
    };
    stop_at(4000000); // about an hour of play
    run_until_stopped(game_loop);
    EXPECT_EQ(phase, DONE);
    EXPECT_EQ(player.polls_waiting_for_cpu, 0);
    EXPECT_GE(turns.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(game, undo_redo_game,
                         testing::Values(game_case{RULES_AWARI, 1, 1}, game_case{RULES_AWARI, 3, 2},
                                         game_case{RULES_MANCALA, 1, 3},
                                         game_case{RULES_MANCALA, 3, 4}),
                         case_name);


// The loop opens the options menu first; B0 leaves it, so the game starts about here.
constexpr uint32_t GAME_MS = 100;

class turn_buttons : public ui_test {
protected:
    void SetUp() override
    {
        ui_test::SetUp();
        game_state.game_mode = MODE_HUMAN_HUMAN;
        click(20, JOY_B0);
    }

    void run(uint32_t stop_ms)
    {
        stop_at(stop_ms);
        run_until_stopped(game_loop);
    }
};

// One press is one turn, however long it is held; at the start there is
// nothing left to take back, and a held B5 plays one turn again.
TEST_F(turn_buttons, a_held_button_takes_back_or_replays_one_turn)
{
    click(GAME_MS, JOY_X); // SOUTH plays pit 0
    click(3000, JOY_X);    // NORTH plays pit 11
    press(6000, JOY_B4);
    release(7500, JOY_B4);
    seen_game after_undo{};
    at(7600, [&] { after_undo = now_seen(); });
    press(8000, JOY_B4); // back to the start
    release(8100, JOY_B4);
    click(8400, JOY_B4); // nothing before the start
    seen_game at_start{};
    at(8700, [&] { at_start = now_seen(); });
    press(9000, JOY_B5);
    release(10500, JOY_B5);
    run(11000);

    const seen_game after_south = {GAME_PLAYING, NORTH, {0, 0}, {0, 0},
                                   {0, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 4}};
    EXPECT_EQ(after_undo, after_south);
    const seen_game start = {GAME_PLAYING, SOUTH, {0, 0}, {0, 0},
                             {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}};
    EXPECT_EQ(at_start, start);
    EXPECT_EQ(now_seen(), after_south);
}

// Whether b follows a by one move of the side to move in a, played with the
// search's own sowing on its compact board.
bool follows_by_one_move(const seen_game &a, const seen_game &b)
{
    build_search_position(a.pits);
    int32_t count = 0;
    int32_t **moves = generate_moves(a.player, &count);
    const search_apply_fn sow = game_state.game_rules == RULES_AWARI ? sow_awari : sow_mancala;
    bool found = false;
    for (int32_t i = 0; i < count && !found; ++i) {
        push_position();
        const int32_t next = sow(a.player, moves[i]);
        const int8_t *c = search_stack[search_depth].counts;
        found = next == b.player;
        for (int k = 0; k < 6; ++k) {
            found = found && c[k] == b.pits[5 - k] && c[6 + k] == b.pits[11 - k];
        }
        for (int side = 0; side < 2; ++side)
            found = found && a.store[side] + c[SEARCH_STORE + side] == b.store[side];
        pop_position();
    }
    return found;
}

TEST_F(turn_buttons, cpu_vs_cpu_takes_nothing_back)
{
    game_state.game_mode = MODE_CPU_CPU;
    std::vector<seen_game> shown;
    ui_script.on_poll = [&] {
        if (shown.empty() || !(shown.back() == now_seen()))
            shown.push_back(now_seen());
    };
    for (uint32_t t = 5000; t < 30000; t += 2000)
        click(t, (t / 2000) % 2 ? JOY_B5 : JOY_B4);
    run(30000);
    // Each position shown follows the one before by one move: none was taken back.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_TRUE(follows_by_one_move(shown[i - 1], shown[i])) << "position " << i;
    EXPECT_GE(shown.size(), 6u);
}

// The hint's mark stays while the cursor moves and goes with the move.
TEST_F(turn_buttons, hint_mark_lasts_until_the_next_move)
{
    game_state.level = 2;
    click(GAME_MS, JOY_B3);
    int hinted = -1;
    uint16_t mark_pixel_before = 0, mark_pixel_after = 0;
    const uint16_t mark = (uint16_t)map_rgb(255, 255, 0);
    at(400, [&] {
        hinted = game_state.cursor[SOUTH];
        mark_pixel_before = *pixel_address(10 + 50 * hinted + 2, 130);
    });
    click(500, JOY_RIGHT);
    uint16_t mark_pixel_moved = 0;
    at(800, [&] { mark_pixel_moved = *pixel_address(10 + 50 * hinted + 2, 130); });
    click(900, JOY_X);
    at(5000, [&] { mark_pixel_after = *pixel_address(10 + 50 * hinted + 2, 130); });
    run(5100);
    ASSERT_GE(hinted, 0);
    EXPECT_EQ(mark_pixel_before, mark);
    EXPECT_EQ(mark_pixel_moved, mark);
    EXPECT_NE(mark_pixel_after, mark);
    EXPECT_EQ(game_state.player, NORTH);
    EXPECT_EQ(game_state.pits[(hinted + 1) % 6], 0); // played the column right of the hint
}

} // namespace
