// The boards kept twice for speed, held to the live rules (rules/position.cpp)
// on random positions of every rule set: the levels' compact board and its
// rule hooks (cpu/search_position.cpp), and the master's board, which the
// endgame table builder plays on too (cpu/master_board.h). Each must list,
// sow, capture, pass the turn and end as the live game does.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cpu/master_board.h"
#include "cpu/search_position.h"
#include "rules/board_coords.h"
#include "rules/game_facts.h"
#include "rules/play_observer.h"
#include "rules/position.h"
#include "rules/rule_set.h"

namespace {

constexpr int POSITIONS_PER_RULE_SET = 50000;

// A position of a game that began with `stones` a pit: a random number of
// its stones on the board, the rest banked by either side (so that a
// majority is sometimes reached), now and then one row empty (so that
// must-feed and the empty-row end decide); either side to move.
position random_position(std::mt19937 &random, int stones)
{
    const int total = 12 * stones;
    const int on_board = 1 + (int)(random() % (uint32_t)total);
    const int empty_row = random() % 4 == 0 ? (int)(random() % 2) : -1;
    int32_t pits[12] = {};
    for (int i = 0; i < on_board; ++i) {
        int pit = (int)(random() % 12);
        if (side_of_pit(pit) == empty_row)
            pit = facing_pit(pit);
        ++pits[pit];
    }
    const int south = (int)(random() % (uint32_t)(total - on_board + 1));
    return position_at(pits, south, total - on_board - south, (int)(random() % 2));
}

std::string describe(const position &p)
{
    std::string text = "pits";
    for (int32_t pit : p.pits)
        text += " " + std::to_string(pit);
    return text + " stores " + std::to_string(p.store[SOUTH]) + " " +
           std::to_string(p.store[NORTH]) + " player " + std::to_string(p.player);
}

// What the final count adds for the side to move beyond the stores.
int count_gain(const position &p, const rule_set &rules)
{
    position counted = p;
    count_game(counted, rules, nullptr);
    const int mover = p.player, other = other_side(p.player);
    return (counted.store[mover] - counted.store[other]) - (p.store[mover] - p.store[other]);
}

// The steps the rules single out, as the live rules tell them.
struct singled_out {
    int captures = 0, extra_turns = 0, grand_slams = 0;
};

void count_step(void *context, const play_step &step, const position &)
{
    singled_out &seen = *static_cast<singled_out *>(context);
    seen.captures += step.kind == STEP_CAPTURED;
    seen.extra_turns += step.kind == STEP_EXTRA_TURN;
    seen.grand_slams += step.kind == STEP_GRAND_SLAM;
}

class board_copies : public testing::TestWithParam<int> {};

TEST_P(board_copies, the_levels_compact_board_plays_as_the_live_rules)
{
    const int number = GetParam();
    const rule_set &rules = rules_for(number);
    const search_hook_table hooks = game_search_hooks(number);
    std::mt19937 random(100u + (uint32_t)number);
    int played = 0;
    singled_out seen;
    const play_observer counting = {&seen, count_step, nullptr, nullptr, nullptr};
    for (int n = 0; n < POSITIONS_PER_RULE_SET; ++n) {
        const position p = random_position(random, rules.fewest_stones + n % 5);
        const int side = p.player, other = other_side(side);
        SCOPED_TRACE(describe(p));
        build_search_position(p.pits);

        // The mover's pits that hold stones, from its row's far end, and none
        // once an empty row has ended the game where the rules end it so.
        int32_t count = 0;
        int32_t **list = hooks.generate(side, &count);
        std::vector<int> listed, expected;
        for (int32_t i = 0; i < count; ++i)
            listed.push_back(pit_of_search_index(6 * side + *list[i]));
        const bool ended_by_row = rules.ends_when_a_row_empties && stones_in_row(p, other) == 0;
        for (int k = 0; k < 6 && !ended_by_row; ++k) {
            const int pit = pit_of_search_index(6 * side + k);
            if (p.pits[pit] > 0)
                expected.push_back(pit);
        }
        ASSERT_EQ(listed, expected);

        for (int pit = row_start(side); pit < row_start(side) + 6; ++pit) {
            if (!pit_is_legal(p, rules, pit))
                continue;
            position after = p;
            ASSERT_EQ(play_pit(after, rules, pit, &counting), 1);
            int32_t move = side == NORTH ? 11 - pit : 5 - pit;
            push_position();
            const int32_t next = hooks.apply(side, &move);
            const int8_t *c = search_stack[search_depth].counts;
            for (int index = 0; index < 12; ++index)
                ASSERT_EQ(c[index], after.pits[pit_of_search_index(index)]) << "pit " << pit;
            // The compact board banks from empty stores.
            ASSERT_EQ(c[SEARCH_STORE + SOUTH], after.store[SOUTH] - p.store[SOUTH]) << "pit " << pit;
            ASSERT_EQ(c[SEARCH_STORE + NORTH], after.store[NORTH] - p.store[NORTH]) << "pit " << pit;
            ASSERT_EQ(next, after.player) << "pit " << pit;
            pop_position();
            ++played;
        }
    }
    // The cases the rules single out are among them.
    EXPECT_GT(played, POSITIONS_PER_RULE_SET);
    EXPECT_GT(seen.captures, 1000);
    if (rules.store_gives_extra_turn) {
        EXPECT_GT(seen.extra_turns, 1000);
    }
    if (rules.grand_slam_takes_nothing) {
        EXPECT_GT(seen.grand_slams, 100);
    }
}

master_board master_of(const position &p)
{
    master_board b;
    for (int i = 0; i < 12; ++i)
        b.pits[i] = (int8_t)p.pits[i];
    b.store[SOUTH] = (int8_t)p.store[SOUTH];
    b.store[NORTH] = (int8_t)p.store[NORTH];
    b.player = (int8_t)p.player;
    return b;
}

TEST_P(board_copies, the_masters_board_plays_and_ends_as_the_live_rules)
{
    const int number = GetParam();
    const rule_set &rules = rules_for(number);
    std::mt19937 random(200u + (uint32_t)number);
    int played = 0, early_ends = 0, stuck = 0;
    for (int n = 0; n < POSITIONS_PER_RULE_SET; ++n) {
        const position p = random_position(random, rules.fewest_stones + n % 5);
        const int side = p.player;
        SCOPED_TRACE(describe(p));
        const master_board b = master_of(p);

        // The ends of the rule set's own, before the mover plays.
        int gain = 0;
        const bool early = master_ends_early(b, rules, &gain);
        const int reason = game_is_done(p, rules) ? reason_to_end(p, rules) : END_NONE;
        ASSERT_EQ(early || reason == END_MAJORITY || reason == END_ROW_EMPTY, early);
        if (early) {
            ASSERT_TRUE(game_is_done(p, rules));
            ASSERT_EQ(gain, count_gain(p, rules));
            ++early_ends;
            continue;
        }

        const int mask = master_legal_pits(b, rules);
        for (int k = 0; k < 6; ++k) {
            const int pit = row_start(side) + k;
            ASSERT_EQ((mask >> k & 1) != 0, pit_is_legal(p, rules, pit) != 0) << "pit " << pit;
            if (!(mask >> k & 1))
                continue;
            position after = p;
            ASSERT_EQ(play_pit(after, rules, pit, nullptr), 1);
            master_board played_board = b;
            master_play(played_board, rules, pit);
            for (int i = 0; i < 12; ++i)
                ASSERT_EQ(played_board.pits[i], after.pits[i]) << "pit " << pit;
            ASSERT_EQ(played_board.store[SOUTH], after.store[SOUTH]) << "pit " << pit;
            ASSERT_EQ(played_board.store[NORTH], after.store[NORTH]) << "pit " << pit;
            ASSERT_EQ(played_board.player, after.player) << "pit " << pit;
            ++played;
        }
        // No legal move: the game is counted as the live count counts it.
        if (mask == 0) {
            ASSERT_EQ(reason, END_NO_MOVE);
            ASSERT_EQ(master_count_gain(b, rules), count_gain(p, rules));
            ++stuck;
        }
    }
    // The cases the rules single out are among them.
    EXPECT_GT(played, POSITIONS_PER_RULE_SET);
    if (rules.must_feed != FEED_NOT_NEEDED) {
        EXPECT_GT(stuck, 100);
    }
    if (rules.ends_at_majority || rules.ends_when_a_row_empties) {
        EXPECT_GT(early_ends, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(every_rule_set, board_copies, testing::Range(0, RULE_SET_COUNT),
                         [](const testing::TestParamInfo<int> &info) {
                             std::string name;
                             for (const char *c = rules_for(info.param).name; *c; ++c) {
                                 if (isalnum((unsigned char)*c))
                                     name += (char)tolower((unsigned char)*c);
                             }
                             return name;
                         });

} // namespace
