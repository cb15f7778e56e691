// The positions of the line played, and the game that ends when one of them
// comes up a third time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

#include "board_fixture.h"
#include "rules/end_game.h"
#include "rules/live_game.h"
#include "rules/position.h"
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

// The game's line of positions, as the repetition rule counts them.
const position &line_now()
{
    return game_in_play().line.now;
}

int positions_in_line()
{
    return (int)line_now().seen.size();
}

// How often the latest position of the line has occurred.
int occurrences_now()
{
    return times_seen(line_now());
}

// Plays each pit as a player would: the cursor onto its column, then the move.
void play_pits(const std::vector<int> &pits)
{
    for (int pit : pits) {
        game_state.cursor[game_state.player] = pit < 6 ? pit : 11 - pit;
        ASSERT_EQ(play_move(), 1) << "pit " << pit;
    }
}

// One stone on each side chases the other round the board: SOUTH's from pit
// 5, NORTH's from pit 11. Each side has one legal pit at every turn and after
// twelve moves the start comes back, with nothing captured.
const pit_counts chase = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};

using repetition_test = board_test;

TEST_F(repetition_test, new_game_records_the_start_as_the_first_position)
{
    play_pits({2, 8});
    ASSERT_EQ(positions_in_line(), 3);
    new_game();
    EXPECT_EQ(positions_in_line(), 1);
    EXPECT_EQ(occurrences_now(), 1);
    const seen_position &start = line_now().seen[0];
    for (int pit = 0; pit < 12; ++pit)
        EXPECT_EQ(start.pits[pit], 4) << "pit " << pit;
    EXPECT_EQ(start.store[SOUTH] + start.store[NORTH], 0);
    EXPECT_EQ(start.player, SOUTH);

    // A new game at a position of the chase: the old line is forgotten and
    // its start counted, so the start met again is met the second time.
    set_board(RULES_AWARI, SOUTH, chase);
    game_state.game_mode = MODE_HUMAN_HUMAN;
    for (int move = 0; move < 12; ++move)
        play_only_legal_pit();
    ASSERT_EQ(occurrences_now(), 2);
    live_new_game_at(RULES_AWARI, 4, board_position(SOUTH, chase));
    EXPECT_EQ(positions_in_line(), 1);
    EXPECT_EQ(occurrences_now(), 1);
    for (int move = 0; move < 12; ++move)
        play_only_legal_pit();
    EXPECT_EQ(occurrences_now(), 2); // the start again
    EXPECT_EQ(no_move_left(), 0);
}

// Six stones that stand as they began after thirteen moves, nothing
// captured, but with NORTH to move: the same pits and stores, another position.
TEST_F(repetition_test, counts_occurrences_of_pits_stores_and_side_to_move)
{
    const pit_counts pits = {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 2, 1};
    set_board(RULES_AWARI, SOUTH, pits, 3, 5);
    game_state.game_mode = MODE_HUMAN_HUMAN;
    EXPECT_EQ(occurrences_now(), 1); // the start, SOUTH to move, is entry 1
    const std::vector<int> moves = {4, 10, 5, 11, 0, 6, 2, 7, 1, 8, 2, 9, 3};
    for (int pit : moves) {
        ASSERT_NO_FATAL_FAILURE(play_pits({pit}));
        ASSERT_EQ(occurrences_now(), 1) << "a new position after pit " << pit;
    }
    ASSERT_EQ(live_pits(), pits);
    ASSERT_EQ(game_state.store[SOUTH], 3);
    ASSERT_EQ(game_state.store[NORTH], 5);
    ASSERT_EQ(game_state.player, NORTH);
    EXPECT_EQ(occurrences_now(), 1); // the same stones, the other side to move
    EXPECT_EQ(no_move_left(), 0);
    EXPECT_EQ(positions_in_line(), 14);

    // Two stones of SOUTH's and one of NORTH's come back after twelve moves,
    // nothing captured: the start again, SOUTH to move, counts 2 but does not
    // end the game. Then SOUTH's pit 5 makes NORTH's pit 6 two, captured: a
    // new position.
    set_board(RULES_AWARI, SOUTH, {1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}, 7, 9);
    game_state.game_mode = MODE_HUMAN_HUMAN;
    for (int pit : {0, 6, 1, 7, 2, 8, 3, 9, 5, 10, 4, 11}) {
        ASSERT_NO_FATAL_FAILURE(play_pits({pit}));
        if (positions_in_line() < 13) {
            ASSERT_EQ(occurrences_now(), 1) << "a new position after pit " << pit;
        }
    }
    ASSERT_EQ(live_pits(), (pit_counts{1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}));
    ASSERT_EQ(game_state.player, SOUTH);
    EXPECT_EQ(occurrences_now(), 2);
    EXPECT_EQ(no_move_left(), 0);
    play_pits({5});
    ASSERT_EQ(game_state.store[SOUTH], 9);
    EXPECT_EQ(occurrences_now(), 1);
    EXPECT_EQ(positions_in_line(), 14);
}

// Taking moves back forgets their positions; playing them again counts them again.
TEST_F(repetition_test, taking_moves_back_forgets_their_positions)
{
    set_board(RULES_AWARI, SOUTH, chase);
    game_state.game_mode = MODE_HUMAN_HUMAN; // one move per turn taken back
    for (int move = 0; move < 12; ++move)
        play_only_legal_pit();
    ASSERT_EQ(occurrences_now(), 2);
    ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
    // Two moves before the start came back.
    ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
    EXPECT_EQ(positions_in_line(), 11);
    EXPECT_EQ(occurrences_now(), 1);
    ASSERT_EQ(redo_turn(game_state.game_mode, game_state.cpu_side), 1);
    ASSERT_EQ(redo_turn(game_state.game_mode, game_state.cpu_side), 1);
    EXPECT_EQ(positions_in_line(), 13);
    EXPECT_EQ(occurrences_now(), 2); // the start again, as before
    ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
    EXPECT_EQ(positions_in_line(), 12);
    play_only_legal_pit(); // played anew: the start again, the forgotten one not counted
    EXPECT_EQ(occurrences_now(), 2);
    // Nothing beyond the line: nothing changes.
    EXPECT_EQ(redo_turn(game_state.game_mode, game_state.cpu_side), 0);
    EXPECT_EQ(positions_in_line(), 13);
    EXPECT_EQ(occurrences_now(), 2);
    for (int move = 0; move < 12; ++move)
        play_only_legal_pit();
    EXPECT_EQ(positions_in_line(), 25);
    EXPECT_EQ(occurrences_now(), 3);
    EXPECT_EQ(no_move_left(), 1);
}

// Random legal play, every move checked against a plain count of positions.
TEST_F(repetition_test, every_played_move_is_counted_as_a_model_counts_it)
{
    srand(7);
    for (int rules : {RULES_AWARI, RULES_MANCALA}) {
        for (int game = 0; game < 5; ++game) {
            reset_game(rules, 4);
            game_state.game_mode = MODE_HUMAN_HUMAN; // one move per turn taken back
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
                ASSERT_EQ(positions_in_line(), (int)line.size());
                ASSERT_EQ(occurrences_now(), occurrences);
                ASSERT_EQ(occurrences_now() >= 3, occurrences >= 3);
            }
            // Taking the line back to its half counts what remains, plus the new entry.
            const int keep = (int)line.size() / 2;
            while (positions_in_line() > keep)
                ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
            ASSERT_EQ(positions_in_line(), keep);
            ASSERT_TRUE(position_now() == line[keep - 1]);
            int column = 0;
            while (!move_is_legal(pit_of_cursor(column)))
                ++column;
            game_state.cursor[game_state.player] = column;
            ASSERT_EQ(play_move(), 1);
            const int actual = occurrences_now();
            const position_key played = position_now();
            int expected = 1;
            for (int i = 0; i < keep; ++i)
                expected += line[i] == played;
            EXPECT_EQ(actual, expected);
        }
    }
}

TEST_F(repetition_test, awari_cycle_ends_at_the_third_occurrence_with_the_final_count)
{
    set_board(RULES_AWARI, SOUTH, chase, 10, 12);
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
    EXPECT_EQ(line_now().end_reason, END_REPETITION);
    // Each side takes the stones left in its own row; the pits keep showing them.
    EXPECT_EQ(game_state.store[SOUTH], 11);
    EXPECT_EQ(game_state.store[NORTH], 13);
    EXPECT_EQ(live_pits(), chase);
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
    EXPECT_EQ(line_now().end_reason, c.reason);
    EXPECT_EQ(game_state.store[SOUTH], c.south_store);
    EXPECT_EQ(game_state.store[NORTH], c.north_store);
    end_game(); // already over: no second count, the reason stays
    EXPECT_EQ(line_now().end_reason, c.reason);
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
    EXPECT_EQ(line_now().end_reason, END_NONE);
    game_state.cursor[SOUTH] = 2;
    ASSERT_EQ(play_move(), 1);
    EXPECT_EQ(line_now().end_reason, END_NONE);
    EXPECT_EQ(no_move_left(), 0);
}

} // namespace
