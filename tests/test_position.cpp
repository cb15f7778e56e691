// The position value and the rules that take it: what each step of a move is,
// as the observer hears it, a line of play longer than any fixed table, and
// each rule of Oware (Abapa) and Kalah from a position made by hand.
#include <gtest/gtest.h>

#include <algorithm>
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

// One letter a step: l a pit lifted, s sown into a pit, t into a store, c captured, e extra
// turn, o game over; a capture and a sown pit carry the pit and stones.
void note(void *, const play_step &step, const position &)
{
    switch (step.kind) {
    case STEP_LIFTED: heard += "l" + std::to_string(step.pit) + "x" + std::to_string(step.stones) + " "; break;
    case STEP_SOWN: heard += "s" + std::to_string(step.pit) + " "; break;
    case STEP_STORED: heard += "t "; break;
    case STEP_CAPTURED:
        heard += "c" + std::to_string(step.pit) + "x" + std::to_string(step.stones) + " ";
        break;
    case STEP_EXTRA_TURN: heard += "e "; break;
    case STEP_GRAND_SLAM: heard += "g" + std::to_string(step.pit) + "x" + std::to_string(step.stones) + " "; break;
    case STEP_GAME_OVER: heard += "o" + std::to_string(step.reason) + " "; break;
    }
}

const play_observer listener = {nullptr, note, nullptr, nullptr, nullptr};

position make(std::array<int32_t, 12> pits, int player, int south_store = 0, int north_store = 0)
{
    return position_at(pits.data(), south_store, north_store, player);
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
    {"awari_capture_of_two_then_three", RULES_AWARI, {0, 0, 0, 0, 3, 0, 2, 1, 0, 1, 1, 1}, SOUTH, 4,
     "l4x3 s5 s6 s7 c7x2 c6x3 "},
    {"awari_lap_skips_origin", RULES_AWARI, {12, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5}, SOUTH, 0,
     "l0x12 s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s11 s1 "},
    {"mancala_store_then_extra_turn", RULES_MANCALA, {0, 0, 0, 0, 2, 0, 4, 4, 4, 4, 4, 4}, SOUTH, 4,
     "l4x2 s5 t e "},
    {"mancala_empty_own_pit_takes_facing", RULES_MANCALA, {1, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4}, SOUTH, 0,
     "l0x1 s1 c1x1 c10x4 "},
    {"mancala_north_passes_its_store", RULES_MANCALA, {4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 2}, NORTH, 11,
     "l11x2 t s0 "},
    // North holds 1 and 2 stones only: the sowing makes them 2 and 3, all North has.
    {"oware_grand_slam_takes_nothing", RULES_OWARE, {0, 0, 0, 0, 0, 2, 1, 2, 0, 0, 0, 0}, SOUTH, 5,
     "l5x2 s6 s7 g7x5 "},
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
    EXPECT_EQ(heard, c.steps);

    // The position reached is the independent model's.
    model_position m;
    for (int i = 0; i < 12; ++i)
        m.pits[i] = c.pits[i];
    m.player = c.player;
    const model_position expected = model_play(m, c.pit, model_rules_of(c.rules));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p.pits[i], expected.pits[i]) << "pit " << i;
    EXPECT_EQ(p.store[SOUTH], expected.store[0]);
    EXPECT_EQ(p.store[NORTH], expected.store[1]);
    EXPECT_EQ(p.player, expected.player);
}

INSTANTIATE_TEST_SUITE_P(moves, steps_test, testing::ValuesIn(step_cases),
                         [](const testing::TestParamInfo<step_case> &info) { return info.param.name; });

TEST(position_rules, refused_moves_change_nothing_and_tell_nothing)
{
    position p = make({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, SOUTH);
    heard.clear();
    // Empty pit; the opponent's pit; a move that does not feed the empty row.
    const int empty = play_pit(p, AWARI_RULES, 0, &listener);
    const int not_own = play_pit(p, AWARI_RULES, 7, &listener);
    const int starves = play_pit(p, AWARI_RULES, 1, &listener);
    EXPECT_EQ(empty + not_own + starves, 0);
    EXPECT_EQ(heard, "");
    EXPECT_EQ(p.pits[1], 1);
    EXPECT_EQ(p.seen.size(), 1u);
}

TEST(position_rules, the_end_is_counted_once_with_its_reason)
{
    // NORTH to move with nothing it may play: each side banks its own row.
    position p = make({1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, NORTH);
    p.store[SOUTH] = 20;
    p.store[NORTH] = 25;
    EXPECT_TRUE(game_is_done(p, AWARI_RULES));
    heard.clear();
    const int first = count_game(p, AWARI_RULES, &listener);
    const int again = count_game(p, AWARI_RULES, &listener);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(heard, "o" + std::to_string(END_NO_MOVE) + " ");
    EXPECT_EQ(p.store[SOUTH], 23);
    EXPECT_EQ(p.store[NORTH], 25);
    EXPECT_EQ(p.game_over, GAME_OVER);
}

TEST(position_rules, a_third_repetition_ends_the_game_however_long_the_line)
{
    // Far more positions than any fixed table held, all with the same stores,
    // then one position three times with others between.
    position p = make({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, SOUTH);
    for (int i = 0; i < 10000; ++i) {
        p.pits[0] = i % 40;
        p.pits[1] = i / 40 % 40;
        p.pits[2] = i / 1600; // all different
        remember_position(p);
    }
    p.pits[0] = p.pits[1] = p.pits[2] = 90;
    int occurrences = 0;
    for (int time = 0; time < 3; ++time) {
        occurrences = remember_position(p);
        p.pits[3] = 9;
        remember_position(p);
        p.pits[3] = 4;
    }
    EXPECT_EQ(occurrences, 3);
    p.seen.pop_back();
    EXPECT_EQ(times_seen(p), 3);
    EXPECT_TRUE(game_is_done(p, AWARI_RULES));
}

// The repetition rule's count, read the plain way: back from the latest
// position over those with as many stones banked, to the first with the same
// board; its count and one more, else 1.
int model_occurrences(const std::vector<seen_position> &line, const seen_position &now)
{
    for (size_t i = line.size(); i-- > 0;) {
        const seen_position &e = line[i];
        if (e.store[0] + e.store[1] != now.store[0] + now.store[1])
            break;
        if (std::equal(e.pits, e.pits + 12, now.pits) && e.store[0] == now.store[0] &&
            e.store[1] == now.store[1] && e.player == now.player)
            return e.occurrences + 1;
    }
    return 1;
}

void expect_same_line(const seen_line &got, const std::vector<seen_position> &want, int step)
{
    ASSERT_EQ(got.size(), want.size()) << "step " << step;
    for (size_t i = 0; i < want.size(); ++i)
        ASSERT_EQ(got[i].occurrences, want[i].occurrences) << "step " << step << ", entry " << i;
}

// Lines of every shape the game and its tests make (played positions, entries
// put in as they are, lines cut back, copied, swapped and cleared), counted as
// the plain reading counts them, over boards few enough to recur often and
// stretches long enough for the index to grow many times.
TEST(position_rules, occurrences_are_counted_as_the_plain_reading_counts_them)
{
    std::mt19937 rng(7);
    position p = make({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, SOUTH);
    position other = p;
    std::vector<seen_position> model(p.seen.begin(), p.seen.end());
    std::vector<seen_position> other_model = model;
    int repeats = 0;
    for (int step = 0; step < 60000; ++step) {
        const unsigned what = rng() % 1000;
        if (what < 900) {
            // A board from a small set (or, now and then, a new one), stores
            // that change about once in a few hundred positions.
            p.pits[0] = (int)(rng() % 6);
            p.pits[1] = (int)(rng() % (what < 450 ? 3 : 200));
            p.player = (int)(rng() % 2);
            if (rng() % 300 == 0)
                p.store[rng() % 2] = (int)(rng() % 4);
            seen_position now{};
            for (int i = 0; i < 12; ++i)
                now.pits[i] = (uint8_t)p.pits[i];
            now.store[0] = (uint8_t)p.store[0];
            now.store[1] = (uint8_t)p.store[1];
            now.player = (uint8_t)p.player;
            const int expected = model_occurrences(model, now);
            const int got = remember_position(p);
            ASSERT_EQ(got, expected) << "step " << step;
            now.occurrences = (uint8_t)std::min(expected, 255);
            model.push_back(now);
            repeats += expected > 1;
        } else if (what < 930 && !model.empty()) {
            // An earlier entry put in again as it is, count and all.
            const seen_position again = model[rng() % model.size()];
            p.seen.push_back(again);
            model.push_back(again);
        } else if (what < 960 && !model.empty()) {
            p.seen.pop_back();
            model.pop_back();
        } else if (what < 980) {
            const size_t keep = model.empty() ? 0 : rng() % (model.size() + 1);
            p.seen.resize(keep);
            model.resize(keep);
        } else if (what < 990) {
            other = p; // a copy goes on by itself
            other_model = model;
        } else if (what < 998) {
            p.seen.swap(other.seen);
            model.swap(other_model);
        } else {
            p.seen.clear();
            model.clear();
        }
        if (step % 5000 == 0)
            expect_same_line(p.seen, model, step);
    }
    expect_same_line(p.seen, model, -1);
    expect_same_line(other.seen, other_model, -1);
    EXPECT_GT(repeats, 10000) << "the boards hardly recurred";
}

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

} // namespace
