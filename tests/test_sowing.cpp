// Moves on the live board: sowing, captures, the turn and the frames shown.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "gfx/game_view.h"
#include "rules/play_observer.h"
#include "rules/end_game.h"
#include "rules/sowing.h"

namespace {

// One move on a given board and all it should lead to. The same table drives two tests: one checks
// the board, stores, turn and frames, the other multiplies `steps` by the pause per frame, so a
// wrong count fails both.
struct sowing_case {
    const char *name;
    int rules;
    int player;
    // Counted from 0 to 5 along the board's columns for both sides. NORTH's pits run the other
    // way, so its column c is pit 11 - c.
    int column;
    pit_counts before;
    pit_counts after;
    int south_store, north_store; // after the move; both start at 0
    int next_player;
    int steps; // frames shown, one per stone put into a pit and per capture step
};

// googletest uses this operator to print the parameter of a failing case; without it the report
// would show the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const sowing_case &c)
{
    return out << c.name;
}

// Pits 0 to 5 are SOUTH's and 6 to 11 NORTH's; sowing goes up the indexes and from 11 on to 0, and
// pit p faces pit 11 - p. A stone dropped in a store shows no frame. In the Mancala 13 stone lap
// from pit 2, one stone goes into the store and 12 into pits, the last into the emptied pit 2. It
// is captured with the 2 stones now in pit 9: the store gets 1 + 1 + 2 = 4, and the frames are 12
// + 2 = 14.
const sowing_case sowing_cases[] = {
    // Awari
    {"awari_12_stone_lap_skips_origin", RULES_AWARI, SOUTH, 0,
     {12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     {0, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 0, 0, NORTH, 12},
    {"awari_13_stone_lap_north", RULES_AWARI, NORTH, 5, // column 5 is NORTH's pit 6
     {1, 1, 1, 1, 1, 1, 13, 1, 1, 1, 1, 1},
     {2, 2, 2, 2, 2, 2, 0, 3, 3, 2, 2, 2}, 0, 0, SOUTH, 13},
    {"awari_12_stone_lap_captures_its_second_stone", RULES_AWARI, SOUTH, 5,
     {0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 1},
     {1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 2}, 2, 0, NORTH, 13},
    {"awari_chain_stops_at_other_count", RULES_AWARI, SOUTH, 5,
     {1, 1, 1, 1, 1, 3, 3, 1, 2, 1, 1, 1},
     {1, 1, 1, 1, 1, 0, 4, 0, 0, 1, 1, 1}, 5, 0, NORTH, 5},
    {"awari_south_chain_ends_at_pit_6", RULES_AWARI, SOUTH, 4,
     {1, 1, 1, 1, 3, 1, 1, 2, 1, 1, 1, 1},
     {1, 1, 1, 1, 0, 2, 0, 0, 1, 1, 1, 1}, 5, 0, NORTH, 5},
    {"awari_north_chain_ends_at_pit_0", RULES_AWARI, NORTH, 1, // pit 10
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},
     {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 2}, 0, 2, SOUTH, 3},
    {"awari_capture_of_every_stone_is_played", RULES_AWARI, SOUTH, 5,
     {1, 1, 1, 1, 1, 6, 1, 1, 1, 1, 1, 1},
     {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, 12, 0, NORTH, 12},
    {"awari_last_making_four_captures_nothing", RULES_AWARI, NORTH, 0, // pit 11
     {3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     {4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, 0, 0, SOUTH, 1},
    // Mancala
    {"mancala_last_in_store_moves_again", RULES_MANCALA, SOUTH, 5,
     {4, 4, 4, 4, 4, 1, 4, 4, 4, 4, 4, 4},
     {4, 4, 4, 4, 4, 0, 4, 4, 4, 4, 4, 4}, 1, 0, SOUTH, 0},
    {"mancala_store_then_pit_6", RULES_MANCALA, SOUTH, 5,
     {4, 4, 4, 4, 4, 2, 4, 4, 4, 4, 4, 4},
     {4, 4, 4, 4, 4, 0, 5, 4, 4, 4, 4, 4}, 1, 0, NORTH, 1},
    {"mancala_north_last_in_store_moves_again", RULES_MANCALA, NORTH, 0, // pit 11
     {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1},
     {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0}, 0, 1, NORTH, 0},
    {"mancala_12_stone_lap", RULES_MANCALA, SOUTH, 0,
     {12, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 1, 0, NORTH, 11},
    {"mancala_13_stone_lap_refills_origin_and_captures", RULES_MANCALA, SOUTH, 2,
     {1, 2, 13, 1, 2, 1, 2, 1, 2, 1, 2, 1},
     {2, 3, 0, 2, 3, 2, 3, 2, 3, 0, 3, 2}, 1 + 1 + 2, 0, NORTH, 12 + 2},
    {"mancala_north_lap_passes_south_store", RULES_MANCALA, NORTH, 5, // pit 6
     {1, 1, 1, 1, 1, 1, 8, 1, 1, 1, 1, 1},
     {2, 2, 1, 1, 1, 1, 0, 2, 2, 2, 2, 2}, 0, 1, SOUTH, 7},
    {"mancala_empty_own_pit_captures_facing", RULES_MANCALA, SOUTH, 1,
     {1, 2, 1, 0, 1, 1, 1, 1, 4, 1, 1, 1},
     {1, 0, 2, 0, 1, 1, 1, 1, 0, 1, 1, 1}, 5, 0, NORTH, 2 + 2},
    {"mancala_north_empty_own_pit_captures_facing", RULES_MANCALA, NORTH, 5, // pit 6
     {1, 1, 1, 5, 1, 1, 2, 1, 0, 1, 1, 1},
     {1, 1, 1, 0, 1, 1, 0, 2, 0, 1, 1, 1}, 0, 6, SOUTH, 2 + 2},
    {"mancala_empty_own_pit_facing_empty_keeps_stone", RULES_MANCALA, SOUTH, 1,
     {1, 2, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1},
     {1, 0, 2, 1, 1, 1, 1, 1, 0, 1, 1, 1}, 0, 0, NORTH, 2},
    {"mancala_empty_opponent_pit_captures_nothing", RULES_MANCALA, SOUTH, 5,
     {1, 1, 1, 1, 4, 3, 1, 0, 1, 1, 1, 1},
     {1, 1, 1, 1, 4, 0, 2, 1, 1, 1, 1, 1}, 1, 0, NORTH, 2},
};

// The fixture and the parameter are inherited separately because board_test also serves plain
// TEST_F tests, which take no parameter.
struct sowing_test : board_test, testing::WithParamInterface<sowing_case> {
};

TEST_P(sowing_test, plays_the_move)
{
    const sowing_case &c = GetParam();
    set_board(c.rules, c.player, c.before);
    game_state.cursor[c.player] = c.column;
    const int other = 1 - c.player;
    // Set to a known column so that a move that shifts the waiting side's cursor shows up below.
    game_state.cursor[other] = 3;

    // A reference, so the checks after the move read what play_move recorded and not an earlier
    // copy.
    live_game &game = game_in_play();
    game.last_pit[other] = 9; // the other side's last move stays as it was

    ASSERT_EQ(play_move(), 1);

    // The record holds a pit index while the cursor holds a column: NORTH's column 0 is recorded
    // as pit 11, its column 5 as pit 6.
    const int played = c.player == NORTH ? 11 - c.column : c.column;
    EXPECT_EQ(game.last_side, c.player);
    EXPECT_EQ(game.last_pit[c.player], played);
    EXPECT_EQ(game.last_pit[other], 9);
    EXPECT_EQ(live_pits(), c.after);
    EXPECT_EQ(game_state.store[SOUTH], c.south_store);
    EXPECT_EQ(game_state.store[NORTH], c.north_store);
    EXPECT_EQ(game_state.player, c.next_player);
    EXPECT_EQ(shown_steps(), c.steps);
    EXPECT_EQ(fake.pauses_us.size(), (size_t)c.steps) << "only the 300 ms step pause";
    EXPECT_EQ(game_state.cursor[c.player], c.column);
    EXPECT_EQ(game_state.cursor[other], 3);
    // play_move leaves the end of the game undecided, even in the case where a capture empties
    // NORTH's row and NORTH is to move.
    EXPECT_EQ(game_state.game_over, GAME_PLAYING);
    EXPECT_EQ(need_redraw, 0) << "the callers see to the final picture";
}

// The case name becomes part of the test name, so each one must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(both_rule_sets, sowing_test, testing::ValuesIn(sowing_cases),
                         [](const testing::TestParamInfo<sowing_case> &info) {
                             return std::string(info.param.name);
                         });

// The pace chosen in the options: a move's pauses sum to the design's 300 ms
// per stone and capture step at normal speed, a third of it when fast, none
// when instant; the computer's 1.5 s thinking pause likewise.
struct speed_test : board_test, testing::WithParamInterface<sowing_case> {
    // The speed lives in the global view and would otherwise carry over to later tests, which
    // expect one pause for each frame.
    void TearDown() override { game_view.speed = SPEED_NORMAL; }
};

// Pauses are added up rather than counted, so the test holds however the wait is divided. A 5 step
// move must come to 1,500,000 us at normal speed, 500,000 when fast and 0 when instant.
TEST_P(speed_test, pauses_sum_to_the_chosen_pace)
{
    const sowing_case &c = GetParam();
    const struct {
        int speed;
        uint64_t move_us, thinking_us;
    } paces[] = {{SPEED_NORMAL, 300000ull * c.steps, 1500000},
                 {SPEED_FAST, 100000ull * c.steps, 500000},
                 {SPEED_INSTANT, 0, 0}};
    for (const auto &pace : paces) {
        game_view.speed = pace.speed;
        // Each pace starts from the same position again, since the move before it has sown the
        // board and passed or kept the turn.
        set_board(c.rules, c.player, c.before);
        game_state.cursor[c.player] = c.column;
        fake.pauses_us.clear();
        ASSERT_EQ(play_move(), 1);
        uint64_t paused = 0;
        for (uint32_t us : fake.pauses_us)
            paused += us;
        EXPECT_EQ(paused, pace.move_us) << "speed " << pace.speed;
        EXPECT_EQ(live_pits(), c.after) << "the same move at any pace";
        // Drops the move's own pauses, so the next sum holds the thinking pause alone.
        fake.pauses_us.clear();
        // The observer's callback is called directly, which tests the pause without having the
        // computer choose a move.
        game_in_play().observer.cpu_thinking(game_in_play().observer.context);
        paused = 0;
        for (uint32_t us : fake.pauses_us)
            paused += us;
        EXPECT_EQ(paused, pace.thinking_us) << "speed " << pace.speed;
    }
}

INSTANTIATE_TEST_SUITE_P(both_rule_sets, speed_test, testing::ValuesIn(sowing_cases),
                         [](const testing::TestParamInfo<sowing_case> &info) {
                             return std::string(info.param.name);
                         });

// A refused move changes nothing at all and shows nothing.
struct refused_case {
    const char *name;
    int rules;
    int player;
    int column;
    pit_counts pits;
};

std::ostream &operator<<(std::ostream &out, const refused_case &c)
{
    return out << c.name;
}

// Besides empty pits, these are moves that leave an opponent with an empty row unfed. In the lap
// case 0 + 12 counts back to pit 0, in SOUTH's row, so the move is refused although it would pass
// pits 6 to 11. The same 12 stones may be played from pit 0 in the first sowing case, where NORTH
// has stones.
const refused_case refused_cases[] = {
    {"awari_empty_pit", RULES_AWARI, SOUTH, 2, {4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"mancala_empty_pit", RULES_MANCALA, SOUTH, 2, {4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"awari_north_empty_pit", RULES_AWARI, NORTH, 0, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0}},
    {"mancala_north_empty_pit", RULES_MANCALA, NORTH, 0, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0}},
    {"awari_does_not_feed", RULES_AWARI, SOUTH, 0, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {"mancala_does_not_feed", RULES_MANCALA, NORTH, 5, {0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
    // Only where the count of stones ends matters, even for a lap through the empty row.
    {"lap_counted_to_home_does_not_feed", RULES_AWARI, SOUTH, 0, {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

struct refused_move_test : board_test, testing::WithParamInterface<refused_case> {
};

TEST_P(refused_move_test, changes_nothing)
{
    const refused_case &c = GetParam();
    set_board(c.rules, c.player, c.pits, 3, 7);
    game_state.cursor[c.player] = c.column;
    live_game &game = game_in_play();
    game.last_pit[SOUTH] = 2;
    game.last_pit[NORTH] = 8;
    // In the cases that try SOUTH's pit 2, last_pit already says 2, so a wrongly recorded move
    // would show only here, as SOUTH in place of NORTH.
    game.last_side = NORTH;
    // Taken once the cursor is set, so only play_move can make a difference. It covers game_state
    // alone; the last moves are kept in live_game and checked one by one.
    const game_state_record before = game_state;

    EXPECT_EQ(play_move(), 0);
    EXPECT_TRUE(same_record(game_state, before));
    EXPECT_EQ(game.last_pit[SOUTH], 2);
    EXPECT_EQ(game.last_pit[NORTH], 8);
    EXPECT_EQ(game.last_side, NORTH);
    EXPECT_TRUE(fake.pauses_us.empty());
}

INSTANTIATE_TEST_SUITE_P(both_rule_sets, refused_move_test, testing::ValuesIn(refused_cases),
                         [](const testing::TestParamInfo<refused_case> &info) {
                             return std::string(info.param.name);
                         });

// Plays from the fixture's own starting board. The results are Awari's: under Mancala four stones
// from pit 2 would end in the store, showing 3 frames and leaving SOUTH to move.
TEST_F(board_test, try_move_plays_a_legal_pit)
{
    game_state.cursor[SOUTH] = 2;
    EXPECT_EQ(try_move(), 1);
    EXPECT_EQ(game_state.pits[2], 0);
    EXPECT_EQ(game_state.player, NORTH);
    EXPECT_EQ(shown_steps(), 4);
}

// Where try_move plays nothing: it changes nothing and shows nothing.
struct try_refused_case {
    const char *name;
    // A function to run inside the test, because the table is built before any fixture has
    // prepared the global board.
    void (*set_up)();
};

std::ostream &operator<<(std::ostream &out, const try_refused_case &c)
{
    return out << c.name;
}

// The cases reach the refusal by different ways: a bad choice among playable pits, a game already
// ended, and a side with no move at all. In the last, the single stone would only go from pit 0 to
// pit 1, leaving NORTH unfed.
const try_refused_case try_refused_cases[] = {
    {"illegal_pit",
     [] {
         set_board(RULES_AWARI, SOUTH, {4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 4);
         game_state.cursor[SOUTH] = 2;
     }},
    {"game_over", [] { set_turn(SOUTH, GAME_OVER); }},
    {"game_resigned", [] { set_turn(SOUTH, GAME_RESIGNED); }},
    {"no_legal_pit", [] { set_board(RULES_AWARI, SOUTH, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}); }},
};

struct try_refused_test : board_test, testing::WithParamInterface<try_refused_case> {
};

TEST_P(try_refused_test, changes_nothing)
{
    GetParam().set_up();
    // Must follow set_up, or the preparation itself would count as a change. The comparison also
    // shows that try_move does not mark the game as over when no pit can be played.
    const game_state_record before = game_state;
    EXPECT_EQ(try_move(), 0);
    EXPECT_TRUE(same_record(game_state, before));
    EXPECT_TRUE(fake.pauses_us.empty());
}

INSTANTIATE_TEST_SUITE_P(try_move, try_refused_test, testing::ValuesIn(try_refused_cases),
                         [](const testing::TestParamInfo<try_refused_case> &info) {
                             return std::string(info.param.name);
                         });

// Any non-zero rule set plays by the Mancala rules.
TEST_F(board_test, any_nonzero_rule_set_plays_mancala)
{
    // One stone in pit 5 tells the rules apart: Mancala puts it in the store and lets SOUTH move
    // again, while Awari would drop it in pit 6 and pass the turn.
    set_board(7, SOUTH, {4, 4, 4, 4, 4, 1, 4, 4, 4, 4, 4, 4});
    game_state.cursor[SOUTH] = 5;
    ASSERT_EQ(play_move(), 1);
    EXPECT_EQ(game_state.store[SOUTH], 1);
    EXPECT_EQ(game_state.player, SOUTH);
}

} // namespace
