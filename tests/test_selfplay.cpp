// Whole games of the computer against itself, driven as the game loop drives
// "CPU vs CPU", with the game's invariants checked after every move.
#include <gtest/gtest.h>

#include <cstdio>

#include "board_fixture.h"
#include "cpu/cpu_turn.h"
#include "rules/end_game.h"
#include "rules/sowing.h"
#include "rules_model.h"

namespace {

constexpr int GAMES_PER_SETTING = 100;
// The third repetition ends every game; the cap only stops a test gone wrong
// (it resigns the game, and the count of such games is printed).
constexpr int PLY_CAP = 3000;

int stones_in_play()
{
    int total = game_state.store[SOUTH] + game_state.store[NORTH];
    for (int32_t pit : game_state.pits)
        total += pit;
    return total;
}

// Every pit the rules refuse in this position is refused without a trace.
void check_refused_moves()
{
    const int mover = game_state.player;
    const int cursor = game_state.cursor[mover];
    for (int column = 0; column < 6; ++column) {
        if (move_is_legal(pit_of_cursor(column)))
            continue;
        game_state.cursor[mover] = column;
        const game_state_record before = game_state;
        ASSERT_EQ(play_move(), 0);
        ASSERT_TRUE(same_record(game_state, before)) << "column " << column;
    }
    game_state.cursor[mover] = cursor;
    ASSERT_TRUE(fake.pauses_us.empty());
}

void check_running_game(int init_stones)
{
    ASSERT_EQ(stones_in_play(), 12 * init_stones);
    ASSERT_TRUE(game_state.player == SOUTH || game_state.player == NORTH);
    ASSERT_TRUE(game_state.cpu_side == SOUTH || game_state.cpu_side == NORTH);
    for (int side : {SOUTH, NORTH})
        ASSERT_TRUE(game_state.cursor[side] >= 0 && game_state.cursor[side] <= 5);
    for (int32_t pit : game_state.pits)
        ASSERT_GE(pit, 0);
}

struct selfplay_test : board_test, testing::WithParamInterface<rules_setting> {
};

TEST_P(selfplay_test, whole_games_keep_the_invariants)
{
    const rules_setting &s = GetParam();
    int capped = 0;
    for (int game = 0; game < GAMES_PER_SETTING; ++game) {
        reset_game(s.rules, s.stones);
        game_state.game_mode = MODE_CPU_CPU;
        game_state.level = 1 + game % 3;
        int plies = 0;
        while (!no_move_left()) {
            if (plies == PLY_CAP) {
                ++capped;
                resign_game();
                break;
            }
            ASSERT_NO_FATAL_FAILURE(check_refused_moves());
            ASSERT_EQ(cpu_to_move(), 1);
            ASSERT_EQ(cpu_turn(), 1);
            ++plies;
            game_state.cpu_side = 1 - game_state.cpu_side;

            ASSERT_EQ(game_state.game_over, GAME_PLAYING);
            ASSERT_NO_FATAL_FAILURE(check_running_game(s.stones));
            ASSERT_FALSE(fake.pauses_us.empty());
            ASSERT_EQ(fake.pauses_us.front(), 1500000u);
            ASSERT_EQ(shown_steps() + 1, (int)fake.pauses_us.size())
                << "every other pause is a shown step";
            fake.pauses_us.clear();
        }
        model_position before_count;
        for (int pit = 0; pit < 12; ++pit)
            before_count.pits[pit] = game_state.pits[pit];
        before_count.store = {game_state.store[SOUTH], game_state.store[NORTH]};
        before_count.player = game_state.player;
        end_game();
        ASSERT_EQ(game_state.game_over, GAME_OVER);
        // The final count gives every stone left in a row to its owner, or
        // to nobody where a majority ended an Oware game, as the model counts.
        const model_position counted = model_final(before_count, model_rules_of(s.rules));
        EXPECT_EQ(game_state.store[SOUTH], counted.store[SOUTH]);
        EXPECT_EQ(game_state.store[NORTH], counted.store[NORTH]);
        if (rules_for(s.rules).rows_to_owner_at_end && !rules_for(s.rules).ends_at_majority) {
            EXPECT_EQ(game_state.store[SOUTH] + game_state.store[NORTH], 12 * s.stones);
        }
        ASSERT_EQ(cpu_turn(), 0);
    }
    RecordProperty("capped_games", capped);
    std::printf("%d of %d games stopped at %d plies\n", capped, GAMES_PER_SETTING, PLY_CAP);
}

INSTANTIATE_TEST_SUITE_P(levels_1_to_3, selfplay_test, every_rules_setting,
                         rules_setting_name);

} // namespace
