// Which pits may be played, when a game is over, and its one final count.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "rules/end_game.h"
#include "rules/play_observer.h"

namespace {

struct legality_case {
    const char *name;
    int player;
    pit_counts pits;
    int pit;
    int legal;
};

std::ostream &operator<<(std::ostream &out, const legality_case &c)
{
    return out << c.name;
}

const pit_counts opening = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

const legality_case legality_cases[] = {
    {"empty_pit", SOUTH, {4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 2, 0},
    {"opponent_holds_stones", SOUTH, opening, 3, 1},
    {"short_move_when_opponent_holds_one_stone", SOUTH, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0, 1},
    // The opponent's row is empty: the move must put stones into it.
    {"pit_4_one_stone_stays_home", SOUTH, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}, 4, 0},
    {"pit_5_one_stone_feeds", SOUTH, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}, 5, 1},
    {"pit_0_five_stones_stay_home", SOUTH, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {"pit_0_six_stones_feed", SOUTH, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1},
    {"pit_0_eleven_stones_feed", SOUTH, {11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1},
    // Only where the count ends matters: these laps end back at home.
    {"pit_0_twelve_stones_end_at_home", SOUTH, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {"pit_5_seven_stones_end_at_home", SOUTH, {0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0}, 5, 0},
    {"north_pit_11_one_stone_feeds", NORTH, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 11, 1},
    {"north_pit_6_five_stones_stay_home", NORTH, {0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0}, 6, 0},
    {"north_pit_6_six_stones_feed", NORTH, {0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}, 6, 1},
    {"north_pit_6_twelve_stones_end_at_home", NORTH, {0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0}, 6, 0},
};

struct legality_test : board_test, testing::WithParamInterface<legality_case> {
};

// The same test serves both rule sets.
TEST_P(legality_test, under_both_rule_sets)
{
    const legality_case &c = GetParam();
    for (int rules : {RULES_AWARI, RULES_MANCALA}) {
        set_board(rules, c.player, c.pits);
        const game_state_record before = game_state;
        EXPECT_EQ(move_is_legal(c.pit), c.legal) << "rules " << rules;
        EXPECT_TRUE(same_record(game_state, before));
    }
}

INSTANTIATE_TEST_SUITE_P(feed_rule, legality_test, testing::ValuesIn(legality_cases),
                         [](const testing::TestParamInfo<legality_case> &info) {
                             return std::string(info.param.name);
                         });

struct move_left_case {
    const char *name;
    int player;
    int game_over;
    pit_counts pits;
    int none_left;
};

std::ostream &operator<<(std::ostream &out, const move_left_case &c)
{
    return out << c.name;
}

const move_left_case move_left_cases[] = {
    {"opening", SOUTH, GAME_PLAYING, opening, 0},
    {"game_over", SOUTH, GAME_OVER, opening, 1},
    {"resigned", NORTH, GAME_RESIGNED, opening, 1},
    {"own_row_empty", SOUTH, GAME_PLAYING, {0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4}, 1},
    {"north_row_empty", NORTH, GAME_PLAYING, {4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0}, 1},
    {"cannot_feed", SOUTH, GAME_PLAYING, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 1},
    {"one_pit_can_feed", SOUTH, GAME_PLAYING, {1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0}, 0},
    {"twelve_in_pit_0_cannot_feed", SOUTH, GAME_PLAYING, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
    {"north_cannot_feed", NORTH, GAME_PLAYING, {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0}, 1},
};

struct move_left_test : board_test, testing::WithParamInterface<move_left_case> {
};

TEST_P(move_left_test, tells_whether_the_game_is_over)
{
    const move_left_case &c = GetParam();
    set_board(RULES_AWARI, c.player, c.pits, 0, 0, c.game_over);
    const game_state_record before = game_state;
    EXPECT_EQ(no_move_left(), c.none_left);
    EXPECT_TRUE(same_record(game_state, before));
}

INSTANTIATE_TEST_SUITE_P(positions, move_left_test, testing::ValuesIn(move_left_cases),
                         [](const testing::TestParamInfo<move_left_case> &info) {
                             return std::string(info.param.name);
                         });

// The final count of a game that is done banks the stones left as its rule
// set says and leaves the pits as they are; the figures are counted by hand.
struct final_count_case {
    const char *name;
    int rules;
    int player;
    int game_over;
    pit_counts pits;
    int south, north; // stores before the count
    int south_after, north_after;
};

std::ostream &operator<<(std::ostream &out, const final_count_case &c)
{
    return out << c.name;
}

const final_count_case final_count_cases[] = {
    // Resigned with stones in both rows: each row to its owner.
    {"awari_resigned_rows_to_owners", RULES_AWARI, SOUTH, GAME_RESIGNED,
     {1, 2, 3, 0, 0, 0, 0, 0, 5, 0, 0, 4}, 10, 20, 16, 29},
    // SOUTH cannot feed NORTH: SOUTH's two stones are its own.
    {"mancala_cannot_feed", RULES_MANCALA, SOUTH, GAME_PLAYING,
     {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 20, 26, 22, 26},
    // SOUTH has banked 25 of the 48: the majority ends the game, the 13
    // stones left are nobody's.
    {"oware_majority_banks_nothing", RULES_OWARE, NORTH, GAME_PLAYING,
     {1, 2, 0, 0, 0, 3, 2, 0, 4, 0, 1, 0}, 25, 10, 25, 10},
    // Resigned before any majority: Oware too gives each row to its owner.
    {"oware_resigned_rows_to_owners", RULES_OWARE, NORTH, GAME_RESIGNED,
     {1, 2, 0, 0, 0, 3, 2, 0, 4, 0, 1, 0}, 15, 20, 21, 27},
    // NORTH's row is empty: Kalah ends, whoever is to move, SOUTH banking its own.
    {"kalah_row_empty", RULES_KALAH, NORTH, GAME_PLAYING,
     {0, 3, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0}, 20, 22, 26, 22},
};

struct final_count_test : board_test, testing::WithParamInterface<final_count_case> {
};

TEST_P(final_count_test, banks_the_stones_left_as_the_rules_say_and_leaves_the_pits)
{
    const final_count_case &c = GetParam();
    set_board(c.rules, c.player, c.pits, c.south, c.north, c.game_over);
    ASSERT_EQ(no_move_left(), 1);
    final_count();
    EXPECT_EQ(game_state.game_over, GAME_OVER);
    EXPECT_EQ(game_state.store[SOUTH], c.south_after);
    EXPECT_EQ(game_state.store[NORTH], c.north_after);
    EXPECT_EQ(live_pits(), c.pits);
}

INSTANTIATE_TEST_SUITE_P(rule_sets, final_count_test, testing::ValuesIn(final_count_cases),
                         [](const testing::TestParamInfo<final_count_case> &info) {
                             return std::string(info.param.name);
                         });

// A game still being played is not counted.
TEST_F(board_test, final_count_leaves_a_game_in_play_alone)
{
    set_board(RULES_AWARI, SOUTH, {1, 2, 3, 0, 0, 0, 0, 0, 5, 0, 0, 4}, 10, 20);
    const game_state_record before = game_state;
    final_count();
    EXPECT_TRUE(same_record(game_state, before));
}

// A game that ends, by an empty row or by resignation: end_game counts it
// once (each row to its owner's store, the pits left as they are).
struct counted_case {
    const char *name;
    int rules;
    int player;
    pit_counts pits;
    int south, north; // stores before the count
    bool resign;
    int south_after, north_after;
};

std::ostream &operator<<(std::ostream &out, const counted_case &c)
{
    return out << c.name;
}

const counted_case counted_cases[] = {
    {"mover_has_no_pit", RULES_AWARI, SOUTH, {0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 0, 1}, 20, 22, false,
     20, 28},
    {"resigned", RULES_MANCALA, NORTH, {1, 0, 2, 0, 3, 0, 0, 4, 0, 5, 0, 0}, 6, 7, true, 12, 16},
};

struct counted_test : board_test, testing::WithParamInterface<counted_case> {
};

TEST_P(counted_test, end_game_counts_once)
{
    const counted_case &c = GetParam();
    set_board(c.rules, c.player, c.pits, c.south, c.north);
    if (c.resign) {
        resign_game();
        EXPECT_EQ(game_state.game_over, GAME_RESIGNED);
        EXPECT_EQ(game_state.store[SOUTH], c.south) << "resigning counts nothing at once";
        EXPECT_EQ(game_state.store[NORTH], c.north);
    }
    ASSERT_EQ(no_move_left(), 1);
    static int ends_told;
    ends_told = 0;
    game_in_play().observer.game_ended = [](void *) { ++ends_told; };

    end_game();
    EXPECT_EQ(game_state.game_over, GAME_OVER);
    EXPECT_EQ(game_state.store[SOUTH], c.south_after);
    EXPECT_EQ(game_state.store[NORTH], c.north_after);
    EXPECT_EQ(live_pits(), c.pits);
    EXPECT_EQ(ends_told, 1) << "the final position is to be drawn";
    EXPECT_TRUE(fake.pauses_us.empty()) << "the game loop presents the final picture";

    // Asked again, it counts nothing more; the final position is drawn again.
    const game_state_record counted = game_state;
    end_game();
    end_game();
    EXPECT_TRUE(same_record(game_state, counted));
    EXPECT_EQ(ends_told, 3);
}

INSTANTIATE_TEST_SUITE_P(end_game, counted_test, testing::ValuesIn(counted_cases),
                         [](const testing::TestParamInfo<counted_case> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(board_test, resign_does_nothing_unless_playing)
{
    for (int state : {GAME_OVER, GAME_RESIGNED}) {
        reset_game();
        set_turn(SOUTH, state);
        const game_state_record before = game_state;
        resign_game();
        EXPECT_TRUE(same_record(game_state, before)) << "state " << state;
    }
}

TEST_F(board_test, new_game_after_the_end_plays_again)
{
    set_board(RULES_AWARI, SOUTH, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    end_game();
    ASSERT_EQ(game_state.game_over, GAME_OVER);
    new_game();
    EXPECT_EQ(no_move_left(), 0);
}

} // namespace
