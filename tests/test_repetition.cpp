// The positions of the line played, and the game that ends when one of them
// comes up a third time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

#include "board_fixture.h"
#include "rules/end_game.h"
#include "rules/repetition.h"
#include "rules/sowing.h"

namespace {

// A position as the test sees it: pits, stores, side to move.
using position_key = std::tuple<pit_counts, int, int, int>;

position_key position_now()
{
    return {live_pits(), game_state.store[SOUTH], game_state.store[NORTH], game_state.player};
}

// Plays the one legal pit of the side to move; fails when there is not exactly one.
void play_only_legal_pit()
{
    int legal_column = -1;
    for (int column = 0; column < 6; ++column) {
        if (move_is_legal(pit_of_cursor(column))) {
            ASSERT_EQ(legal_column, -1) << "more than one legal pit";
            legal_column = column;
        }
    }
    ASSERT_NE(legal_column, -1) << "no legal pit";
    game_state.cursor[game_state.player] = legal_column;
    ASSERT_EQ(play_move(), 1);
}

using repetition_test = board_test;

TEST_F(repetition_test, new_game_records_the_start_as_the_first_position)
{
    record_position();
    record_position();
    new_game();
    EXPECT_EQ(positions_recorded(), 1);
    EXPECT_EQ(record_position(), 2); // the start again
}

TEST_F(repetition_test, counts_occurrences_of_pits_stores_and_side_to_move)
{
    // The start, 4 stones everywhere, SOUTH to move, is entry 1.
    EXPECT_EQ(record_position(), 2);
    game_state.player = NORTH; // the same stones, the other side to move
    EXPECT_EQ(record_position(), 1);
    game_state.player = SOUTH;
    EXPECT_EQ(record_position(), 3);
    EXPECT_TRUE(position_repeated());
    game_state.pits[0] = 3; // a stone moved to a store: a new position
    game_state.store[SOUTH] = 1;
    EXPECT_EQ(record_position(), 1);
    EXPECT_FALSE(position_repeated());
    EXPECT_EQ(positions_recorded(), 5);
}

TEST_F(repetition_test, forgetting_keeps_only_the_first_positions)
{
    record_position();
    game_state.player = NORTH;
    record_position();
    game_state.player = SOUTH;
    ASSERT_EQ(record_position(), 3);
    forget_positions_after(2); // the start and its first repetition
    EXPECT_EQ(positions_recorded(), 2);
    EXPECT_FALSE(position_repeated());
    game_state.player = NORTH;
    EXPECT_EQ(record_position(), 1); // forgotten
    game_state.player = SOUTH;
    EXPECT_EQ(record_position(), 3);
    forget_positions_after(99); // more than there are: nothing changes
    EXPECT_EQ(positions_recorded(), 4);
    EXPECT_TRUE(position_repeated());
}

// Random legal play, every move checked against a plain count of positions.
TEST_F(repetition_test, every_played_move_is_counted_as_a_model_counts_it)
{
    srand(7);
    for (int rules : {RULES_AWARI, RULES_MANCALA}) {
        for (int game = 0; game < 5; ++game) {
            reset_game(rules, 4);
            std::map<position_key, int> seen;
            std::vector<position_key> line = {position_now()};
            seen[position_now()] = 1;
            while (!no_move_left()) {
                int column;
                do
                    column = rand() % 6;
                while (!move_is_legal(pit_of_cursor(column)));
                game_state.cursor[game_state.player] = column;
                ASSERT_EQ(play_move(), 1);
                const int occurrences = ++seen[position_now()];
                line.push_back(position_now());
                ASSERT_EQ(positions_recorded(), (int)line.size());
                ASSERT_EQ(position_repeated(), occurrences >= 3 ? 1 : 0);
            }
            // Taking the line back to its half counts what remains, plus the new entry.
            const int keep = (int)line.size() / 2;
            forget_positions_after(keep);
            int expected = 1;
            for (int i = 0; i < keep; ++i)
                expected += line[i] == position_now();
            const int actual = record_position();
            EXPECT_EQ(actual, expected);
        }
    }
}

// One stone on each side chases the other round the board: SOUTH's from pit
// 5, NORTH's from pit 11. Each side has one legal pit at every turn and after
// twelve moves the start comes back, with nothing captured.
TEST_F(repetition_test, awari_cycle_ends_at_the_third_occurrence_with_the_final_count)
{
    set_board(RULES_AWARI, SOUTH, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, 10, 12);
    clear_positions();
    record_position();
    const position_key start = position_now();
    for (int move = 1; move <= 24; ++move) {
        ASSERT_EQ(no_move_left(), 0) << "before move " << move;
        play_only_legal_pit();
        if (move == 12) {
            EXPECT_TRUE(position_now() == start);
        }
    }
    EXPECT_TRUE(position_now() == start);
    EXPECT_EQ(no_move_left(), 1);
    end_game();
    EXPECT_EQ(game_state.game_over, GAME_OVER);
    EXPECT_EQ(game_story.end_reason, END_REPETITION);
    // Each side takes the stones left in its own row; the pits keep showing them.
    EXPECT_EQ(game_state.store[SOUTH], 11);
    EXPECT_EQ(game_state.store[NORTH], 13);
    EXPECT_EQ(live_pits(), (pit_counts{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
}

struct ending_case {
    const char *name;
    pit_counts pits;
    bool resign;
    int reason;
    int south_store, north_store;
};

std::ostream &operator<<(std::ostream &out, const ending_case &c)
{
    return out << c.name;
}

struct ending_test : board_test, testing::WithParamInterface<ending_case> {};

TEST_P(ending_test, end_game_tells_how_the_game_ended)
{
    const ending_case &c = GetParam();
    set_board(RULES_AWARI, SOUTH, c.pits);
    if (c.resign)
        resign_game();
    ASSERT_EQ(no_move_left(), 1);
    end_game();
    EXPECT_EQ(game_story.end_reason, c.reason);
    EXPECT_EQ(game_state.store[SOUTH], c.south_store);
    EXPECT_EQ(game_state.store[NORTH], c.north_store);
    end_game(); // already over: no second count, the reason stays
    EXPECT_EQ(game_story.end_reason, c.reason);
    EXPECT_EQ(game_state.store[NORTH], c.north_store);
}

INSTANTIATE_TEST_SUITE_P(
    ending, ending_test,
    testing::Values(
        ending_case{"south_row_empty", {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 2}, false, END_NO_MOVE, 0, 5},
        ending_case{"no_move_feeds_north", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, END_NO_MOVE, 2, 0},
        ending_case{"resigned", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, true, END_RESIGNED, 24, 24}),
    [](const testing::TestParamInfo<ending_case> &info) { return std::string(info.param.name); });

TEST_F(repetition_test, a_game_in_play_has_no_end_reason)
{
    EXPECT_EQ(game_story.end_reason, END_NONE);
    game_state.cursor[SOUTH] = 2;
    ASSERT_EQ(play_move(), 1);
    EXPECT_EQ(game_story.end_reason, END_NONE);
    EXPECT_EQ(no_move_left(), 0);
}

} // namespace
