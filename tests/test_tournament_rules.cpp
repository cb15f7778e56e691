// Oware (Abapa) and Kalah beside the design's two rule sets: each rule from a
// position made by hand, whole games against the independent model, and how
// the options, the file and the save keep the choice.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "rules/game_line.h"
#include "rules/game_state.h"
#include "rules/move_notes.h"
#include "rules/position.h"
#include "rules/rule_set.h"
#include "rules_model.h"

namespace {

std::string heard;

// One letter a step, as in the design's rules' tests: l lifted, s sown, t
// stored, c captured, e extra turn, o game over with its reason.
void note(const play_step &step, const position &)
{
    switch (step.kind) {
    case STEP_LIFTED: heard += "l" + std::to_string(step.pit) + "x" + std::to_string(step.stones) + " "; break;
    case STEP_SOWN: heard += "s" + std::to_string(step.pit) + " "; break;
    case STEP_STORED: heard += "t "; break;
    case STEP_CAPTURED:
        heard += "c" + std::to_string(step.pit) + "x" + std::to_string(step.stones) + " ";
        break;
    case STEP_EXTRA_TURN: heard += "e "; break;
    case STEP_GAME_OVER: heard += "o" + std::to_string(step.reason) + " "; break;
    }
}

const play_observer listener = {note, nullptr, nullptr, nullptr};

position make(std::array<int, 12> pits, int player, int south_store = 0, int north_store = 0)
{
    position p = start_position(0);
    for (int i = 0; i < 12; ++i)
        p.pits[i] = pits[i];
    p.store[SOUTH] = south_store;
    p.store[NORTH] = north_store;
    p.player = player;
    p.seen.clear();
    remember_position(p);
    return p;
}

struct step_case {
    const char *name;
    int rules;
    std::array<int, 12> pits;
    int player;
    int pit;
    const char *steps; // written by hand from the rules
};

std::ostream &operator<<(std::ostream &out, const step_case &c)
{
    return out << c.name;
}

const step_case step_cases[] = {
    // North holds 1 and 2 stones only: the sowing makes them 2 and 3, all North has.
    {"oware_grand_slam_takes_nothing", RULES_OWARE, {0, 0, 0, 0, 0, 2, 1, 2, 0, 0, 0, 0}, SOUTH, 5,
     "l5x2 s6 s7 "},
    {"awari_grand_slam_takes_all", RULES_AWARI, {0, 0, 0, 0, 0, 2, 1, 2, 0, 0, 0, 0}, SOUTH, 5,
     "l5x2 s6 s7 c7x3 c6x2 "},
    // With a stone left behind in North's row the same chain is taken.
    {"oware_capture_short_of_all", RULES_OWARE, {0, 0, 0, 0, 0, 2, 1, 2, 0, 0, 0, 4}, SOUTH, 5,
     "l5x2 s6 s7 c7x3 c6x2 "},
    {"oware_lap_skips_origin", RULES_OWARE, {12, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5}, SOUTH, 0,
     "l0x12 s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s11 s1 "},
    // South's last stone in its empty pit 1; pit 10 across is empty too.
    {"kalah_empty_facing_pit_no_capture", RULES_KALAH, {1, 0, 0, 0, 0, 4, 4, 4, 4, 4, 0, 4}, SOUTH, 0,
     "l0x1 s1 "},
    {"kalah_empty_capture_banks_the_last_stone", RULES_KALAH_EMPTY_CAPTURE,
     {1, 0, 0, 0, 0, 4, 4, 4, 4, 4, 0, 4}, SOUTH, 0, "l0x1 s1 c1x1 "},
    {"kalah_facing_pit_taken", RULES_KALAH, {1, 0, 0, 0, 0, 4, 4, 4, 4, 4, 3, 4}, SOUTH, 0,
     "l0x1 s1 c1x1 c10x3 "},
    {"kalah_empty_capture_facing_pit_taken", RULES_KALAH_EMPTY_CAPTURE,
     {1, 0, 0, 0, 0, 4, 4, 4, 4, 4, 3, 4}, SOUTH, 0, "l0x1 s1 c1x1 c10x3 "},
    {"kalah_store_then_extra_turn", RULES_KALAH, {0, 0, 0, 0, 2, 4, 4, 4, 4, 4, 4, 4}, SOUTH, 4,
     "l4x2 s5 t e "},
};

struct steps_test : testing::TestWithParam<step_case> {};

TEST_P(steps_test, each_step_is_told_with_what_it_is)
{
    const step_case &c = GetParam();
    position p = make(c.pits, c.player);
    heard.clear();
    const int played = play_pit(p, rules_for(c.rules), c.pit, &listener);
    EXPECT_EQ(played, 1);
    const std::string told = heard;
    EXPECT_EQ(told, c.steps);
}

INSTANTIATE_TEST_SUITE_P(moves, steps_test, testing::ValuesIn(step_cases),
                         [](const testing::TestParamInfo<step_case> &info) { return std::string(info.param.name); });

TEST(oware, a_move_must_feed_by_what_its_sowing_gives)
{
    // North's row is empty. Pit 0's twelve stones go round the board; counted
    // along the pits they reach pit 0 again, which the design's rule refuses.
    // Pit 1's three stones stay in South's row; pit 4's two reach pit 6.
    const position p = make({12, 3, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, SOUTH);
    struct expectation {
        int pit, oware, awari;
    };
    for (const expectation &e : {expectation{0, 1, 0}, expectation{1, 0, 0}, expectation{4, 1, 1}}) {
        SCOPED_TRACE(e.pit);
        const int oware = pit_is_legal(p, rules_for(RULES_OWARE), e.pit);
        const int awari = pit_is_legal(p, rules_for(RULES_AWARI), e.pit);
        EXPECT_EQ(oware, e.oware);
        EXPECT_EQ(awari, e.awari);
    }
}

TEST(oware, no_move_that_can_feed_ends_the_game_and_the_mover_takes_its_row)
{
    position p = make({0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}, SOUTH, 22, 24);
    const rule_set &oware = rules_for(RULES_OWARE);
    ASSERT_EQ(game_is_done(p, oware), 1);
    heard.clear();
    count_game(p, oware, &listener);
    const std::string told = heard;
    EXPECT_EQ(told, "o1 ");
    EXPECT_EQ(p.store[SOUTH], 24);
    EXPECT_EQ(p.store[NORTH], 24);
    EXPECT_EQ(end_reason_text(p.end_reason, p.player, stones_in_row(p, p.player)),
              "South cannot feed North");
}

TEST(oware, more_than_half_banked_ends_the_game_and_the_rest_is_nobodys)
{
    // 23 and 10 banked, 15 on the board; South's stone makes North's pit 6 two.
    const std::array<int, 12> pits = {5, 0, 0, 0, 0, 1, 1, 0, 4, 4, 0, 0};
    for (int rules : {RULES_OWARE, RULES_AWARI}) {
        SCOPED_TRACE(rules);
        position p = make(pits, SOUTH, 23, 10);
        ASSERT_EQ(play_pit(p, rules_for(rules), 5, nullptr), 1);
        EXPECT_EQ(p.store[SOUTH], 25);
        const int done = game_is_done(p, rules_for(rules));
        EXPECT_EQ(done, rules == RULES_OWARE ? 1 : 0); // North could still play 8 or 9
        if (!done)
            continue;
        count_game(p, rules_for(rules), nullptr);
        EXPECT_EQ(p.end_reason, END_MAJORITY);
        EXPECT_EQ(p.store[SOUTH], 25);
        EXPECT_EQ(p.store[NORTH], 10);
        EXPECT_EQ(end_reason_text(p.end_reason, p.player, stones_in_row(p, p.player)),
                  "Ended by a majority");
    }
}

TEST(oware, half_each_ends_the_game_drawn)
{
    // 23 banked each, a stone left in each row: not yet.
    const rule_set &oware = rules_for(RULES_OWARE);
    const position p = make({0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}, NORTH, 23, 23);
    EXPECT_EQ(game_is_done(p, oware), 0);
    position half = make({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, NORTH, 24, 24);
    EXPECT_EQ(game_is_done(half, oware), 1);
    count_game(half, oware, nullptr);
    EXPECT_EQ(half.end_reason, END_MAJORITY);
    EXPECT_EQ(result_text(half.store[SOUTH], half.store[NORTH]), "Draw 24 - 24");
}

TEST(oware, an_endless_cycle_ends_with_each_side_taking_its_own_row)
{
    // One stone each, walking round the board a pit a move: after twelve
    // moves the start comes back; the third time it does, the game ends.
    const int lap[] = {5, 11, 0, 6, 1, 7, 2, 8, 3, 9, 4, 10};
    position p = make({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, SOUTH, 23, 23);
    const rule_set &oware = rules_for(RULES_OWARE);
    int moves = 0;
    for (int round = 0; round < 2; ++round)
        for (int pit : lap) {
            ASSERT_EQ(game_is_done(p, oware), 0) << "move " << moves;
            ASSERT_EQ(play_pit(p, oware, pit, nullptr), 1) << "move " << moves;
            ++moves;
        }
    ASSERT_EQ(game_is_done(p, oware), 1);
    count_game(p, oware, nullptr);
    EXPECT_EQ(p.end_reason, END_REPETITION);
    EXPECT_EQ(p.store[SOUTH], 24);
    EXPECT_EQ(p.store[NORTH], 24);
}

TEST(kalah, an_empty_row_ends_the_game_whoever_is_to_move)
{
    // North's two stones: one to its store, one to South's pit 0; North's row
    // is empty and South, to move, takes what its row holds.
    const std::array<int, 12> pits = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 2};
    position p = make(pits, NORTH, 10, 20);
    const rule_set &kalah = rules_for(RULES_KALAH);
    ASSERT_EQ(play_pit(p, kalah, 11, nullptr), 1);
    ASSERT_EQ(game_is_done(p, kalah), 1);
    count_game(p, kalah, nullptr);
    EXPECT_EQ(p.end_reason, END_ROW_EMPTY);
    EXPECT_EQ(p.store[SOUTH], 17);
    EXPECT_EQ(p.store[NORTH], 21);
    EXPECT_EQ(end_reason_text(p.end_reason, p.player, stones_in_row(p, p.player)),
              "North has no stones");

    // The design's Mancala plays on: South must feed North, and pit 5 does.
    position design = make(pits, NORTH, 10, 20);
    ASSERT_EQ(play_pit(design, rules_for(RULES_MANCALA), 11, nullptr), 1);
    EXPECT_EQ(game_is_done(design, rules_for(RULES_MANCALA)), 0);
}

TEST(kalah, no_move_need_feed_the_opponent)
{
    // North's row is empty only in the middle of a turn; with the last stone
    // in South's store, South plays on with the pit of its choice.
    position p = make({0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1}, SOUTH);
    const rule_set &kalah = rules_for(RULES_KALAH);
    ASSERT_EQ(play_pit(p, kalah, 5, nullptr), 1); // into the store: another turn
    EXPECT_EQ(p.player, SOUTH);
    EXPECT_EQ(pit_is_legal(p, kalah, 4), 1); // stays in South's row
}

TEST(kalah, three_stones_start_kalah_only)
{
    struct expectation {
        int rules, legal;
    };
    for (const expectation &e : {expectation{RULES_KALAH, 1}, expectation{RULES_KALAH_EMPTY_CAPTURE, 1},
                                 expectation{RULES_MANCALA, 0}, expectation{RULES_AWARI, 0},
                                 expectation{RULES_OWARE, 0}}) {
        SCOPED_TRACE(e.rules);
        game_line line;
        start_line(line, e.rules, 3);
        const int legal = line_is_legal(line);
        EXPECT_EQ(legal, e.legal);
        if (!legal)
            continue;
        // South's pit 3 holds three: pits 4 and 5, then the store, another turn.
        ASSERT_EQ(line_play(line, 3, nullptr), 1);
        EXPECT_EQ(line.now.store[SOUTH], 1);
        EXPECT_EQ(line.now.player, SOUTH);
    }
}

struct model_case {
    int rules;
    int stones;
};

struct model_test : testing::TestWithParam<model_case> {};

// Random whole games, each move played by the rules and by the model side by
// side: the same legal pits, the same positions, the same end and count.
TEST_P(model_test, whole_games_agree_with_the_independent_model)
{
    const model_case c = GetParam();
    const rule_set &rules = rules_for(c.rules);
    const model_rules r = model_rules_of(c.rules);
    std::mt19937 random(1234u + (unsigned)c.rules * 10u + (unsigned)c.stones);
    int ended_before_the_model_knew = 0;
    for (int game = 0; game < 60; ++game) {
        game_line line;
        start_line(line, c.rules, c.stones);
        model_position m = model_start(c.stones);
        for (int move = 0; move < 400; ++move) {
            std::vector<int> legal;
            for (int i = 0; i < 6; ++i) {
                const int pit = 6 * m.player + i;
                const int live = pit_is_legal(line.now, rules, pit);
                ASSERT_EQ(live, model_legal(m, pit, r) ? 1 : 0) << "game " << game << " move " << move;
                if (live)
                    legal.push_back(pit);
            }
            const bool over = model_over(m, r);
            const int done = game_is_done(line.now, rules);
            if (done && !over) {
                ASSERT_EQ(times_seen(line.now), 3); // the repetition rule, which the model lacks
                ++ended_before_the_model_knew;
                break;
            }
            ASSERT_EQ(done, over ? 1 : 0) << "game " << game << " move " << move;
            if (over) {
                ASSERT_EQ(line_finish(line, nullptr), 1);
                const model_position counted = model_final(m, r);
                EXPECT_EQ(line.now.store[SOUTH], counted.store[0]) << "game " << game;
                EXPECT_EQ(line.now.store[NORTH], counted.store[1]) << "game " << game;
                break;
            }
            const int pit = legal[random() % legal.size()];
            ASSERT_EQ(line_play(line, pit, nullptr), 1);
            m = model_play(m, pit, r);
            for (int i = 0; i < 12; ++i)
                ASSERT_EQ(line.now.pits[i], m.pits[(size_t)i]) << "game " << game << " move " << move;
            ASSERT_EQ(line.now.store[SOUTH], m.store[0]);
            ASSERT_EQ(line.now.store[NORTH], m.store[1]);
            ASSERT_EQ(line.now.player, m.player);
        }
    }
    EXPECT_LT(ended_before_the_model_knew, 60);
}

INSTANTIATE_TEST_SUITE_P(rule_sets, model_test,
                         testing::Values(model_case{RULES_AWARI, 4}, model_case{RULES_MANCALA, 4},
                                         model_case{RULES_OWARE, 4}, model_case{RULES_OWARE, 6},
                                         model_case{RULES_KALAH, 3}, model_case{RULES_KALAH, 4},
                                         model_case{RULES_KALAH, 6},
                                         model_case{RULES_KALAH_EMPTY_CAPTURE, 4},
                                         model_case{RULES_KALAH_EMPTY_CAPTURE, 6}),
                         [](const testing::TestParamInfo<model_case> &info) {
                             return std::string(rules_for(info.param.rules).name) == "Kalah, empty capture"
                                        ? "Kalah_empty_capture_" + std::to_string(info.param.stones)
                                        : std::string(rules_for(info.param.rules).name) + "_" +
                                              std::to_string(info.param.stones);
                         });

} // namespace
