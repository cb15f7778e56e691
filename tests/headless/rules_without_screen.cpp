// The rules and the search linked alone, with no SDL in the program at all:
// moves are played and their steps reported to an observer of the test's own,
// and whole games run silently with none installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpu/cpu_turn.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/play_observer.h"
#include "rules/live_game.h"
#include "rules/sowing.h"
#include "rules_model.h"

namespace {

// What the observer was told, in order: 's' a step, 'e' the end, 't' thinking.
std::string reports;
// The live board at each thinking report.
std::vector<std::array<int32_t, 12>> pits_when_thinking;
int cursor_when_thinking = -1;

void note_step(void *, const play_step &step, const position &)
{
    if (step.kind == STEP_SOWN || step.kind == STEP_CAPTURED)
        reports += 's';
}
void note_end(void *) { reports += 'e'; }
void note_thinking(void *)
{
    reports += 't';
    std::array<int32_t, 12> pits;
    for (int p = 0; p < 12; ++p)
        pits[p] = game_state.pits[p];
    pits_when_thinking.push_back(pits);
    cursor_when_thinking = game_state.cursor[game_state.player];
}

// The game the rules play, attached as the program attaches its own.
live_game &the_game()
{
    static live_game game;
    attach_live_game(game);
    return game;
}

struct rules_test : testing::Test {
    void SetUp() override
    {
        the_game().observer = play_observer{};
        game_state = game_state_record{};
        game_state.game_mode = MODE_CPU_CPU;
        game_state.level = 1;
        game_state.init_stones = 4;
        new_game();
        reports.clear();
        pits_when_thinking.clear();
        cursor_when_thinking = -1;
        the_game().observer = play_observer{nullptr, note_step, note_end, note_thinking, nullptr};
    }
    void TearDown() override { the_game().observer = play_observer{}; }
};

void set_position(int rules, int player, const std::array<int32_t, 12> &pits)
{
    game_state.game_rules = rules;
    position start = start_position(0);
    for (int p = 0; p < 12; ++p)
        start.pits[p] = pits[(size_t)p];
    start.player = player;
    start.seen.clear();
    remember_position(start);
    live_new_game_at(rules, game_state.init_stones, start);
}

struct step_case {
    const char *name;
    int rules;
    int player;
    std::array<int32_t, 12> pits;
    int column;
    int played;      // what play_move returns
    int steps;       // stones put into pits plus capture steps, counted by hand
    int next_player;
};

void PrintTo(const step_case &c, std::ostream *os)
{
    *os << c.name;
}

// Counted from the rules: every stone that lands in a pit and every capture is
// one step; a stone dropped into a store is none.
const step_case step_cases[] = {
    {"awari_opening", RULES_AWARI, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 0, 1, 4, NORTH},
    // Pit 5's three stones make pit 6 four, pit 7 two and pit 8 three: 3 sown, 8 and 7 taken.
    {"awari_two_captures", RULES_AWARI, SOUTH, {1, 0, 0, 0, 0, 3, 3, 1, 2, 0, 0, 1}, 5, 1, 5, NORTH},
    {"mancala_into_store", RULES_MANCALA, SOUTH, {0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0}, 5, 1, 0, SOUTH},
    // Thirteen stones: twelve pits and the store, then the emptied pit 2 and
    // its facing pit 9 are captured in two steps.
    {"mancala_lap_capture", RULES_MANCALA, SOUTH, {0, 0, 13, 0, 0, 0, 0, 1, 0, 0, 0, 0}, 2, 1, 14, NORTH},
    {"mancala_empty_facing", RULES_MANCALA, SOUTH, {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, 0, 1, 1, NORTH},
    {"refused_empty_pit", RULES_AWARI, SOUTH, {0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 0, 0, 0, SOUTH},
};

struct step_report_test : rules_test, testing::WithParamInterface<step_case> {};

TEST_P(step_report_test, each_step_is_reported_once)
{
    const step_case &c = GetParam();
    set_position(c.rules, c.player, c.pits);
    game_state.cursor[c.player] = c.column;
    const int played = play_move();
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(reports, std::string(c.steps, 's'));
    EXPECT_EQ(game_state.player, c.next_player);
}

INSTANTIATE_TEST_SUITE_P(both_rule_sets, step_report_test, testing::ValuesIn(step_cases),
                         [](const testing::TestParamInfo<step_case> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(rules_test, the_computer_reports_its_thinking_before_it_chooses)
{
    game_state.cursor[SOUTH] = 3;
    const std::array<int32_t, 12> start = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    const int moved = cpu_turn();
    EXPECT_EQ(moved, 1);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0], 't');
    EXPECT_EQ(reports.find('t', 1), std::string::npos) << reports;
    ASSERT_EQ(pits_when_thinking.size(), 1u);
    EXPECT_EQ(pits_when_thinking[0], start) << "reported before the move";
    EXPECT_EQ(cursor_when_thinking, 3) << "reported before the cursor moves";
    EXPECT_EQ(reports.substr(1), std::string(4, 's')) << "four stones of the opening";
}

TEST_F(rules_test, no_thinking_when_the_computer_has_no_move)
{
    resign_game();
    end_game();
    reports.clear();
    const int moved = cpu_turn();
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(reports, "");
}

TEST_F(rules_test, end_game_reports_the_end_at_each_call_and_counts_once)
{
    set_position(RULES_AWARI, SOUTH, {0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 3});
    ASSERT_EQ(no_move_left(), 1);
    end_game();
    end_game();
    EXPECT_EQ(reports, "ee");
    EXPECT_EQ(game_state.store[NORTH], 6);
    EXPECT_EQ(game_state.game_over, GAME_OVER);
}

// What one observer heard, through the context it was attached with: 's' a
// stone sown or a capture, 'e' the end, 't' thinking, 'c' a change of the game.
struct heard_through_context {
    std::string reports;
};

heard_through_context &heard(void *context)
{
    return *static_cast<heard_through_context *>(context);
}

play_observer listening(heard_through_context &into)
{
    return play_observer{
        &into,
        [](void *context, const play_step &step, const position &) {
            if (step.kind == STEP_SOWN || step.kind == STEP_CAPTURED)
                heard(context).reports += 's';
        },
        [](void *context) { heard(context).reports += 'e'; },
        [](void *context) { heard(context).reports += 't'; },
        [](void *context, const game_line &, int) { heard(context).reports += 'c'; }};
}

// The screen's observer and the keeper each hear every hook through the
// context they were attached with, and nothing through any other.
TEST_F(rules_test, each_observer_hears_through_its_own_context)
{
    heard_through_context shown, kept;
    the_game().observer = listening(shown);
    the_game().keeper = listening(kept);
    ASSERT_EQ(cpu_turn(), 1); // the opening: four stones sown
    resign_game();
    end_game();
    the_game().keeper = play_observer{};
    // The move, the resignation and the count each change the game; then the end is drawn.
    EXPECT_EQ(shown.reports, "tssssccce");
    EXPECT_EQ(kept.reports, shown.reports);
    EXPECT_EQ(reports, "") << "the observer attached before was replaced";
}

struct silent_game_case {
    int rules;
    int stones;
};

struct silent_game_test : testing::TestWithParam<silent_game_case> {};

// With no observer the rules show nothing and need nothing: whole games of
// the computer against itself, every move checked against a second reading
// of the rules.
TEST_P(silent_game_test, whole_games_follow_the_rules_model)
{
    the_game().observer = play_observer{};
    const silent_game_case c = GetParam();
    srand(7);
    int plies = 0;
    for (int game = 0; game < 5; ++game) {
        game_state = game_state_record{};
        game_state.game_mode = MODE_CPU_CPU;
        game_state.game_rules = c.rules;
        game_state.level = 2;
        game_state.init_stones = c.stones;
        new_game();
        model_position model = model_start(c.stones);
        for (int ply = 0; ply < 2000 && !no_move_left(); ++ply) {
            const int mover = game_state.player;
            ASSERT_EQ(cpu_turn(), 1);
            ++plies;
            const int pit = the_game().last_pit[mover];
            ASSERT_TRUE(model_legal(model, pit)) << "ply " << ply << " pit " << pit;
            model = model_play(model, pit, c.rules == RULES_MANCALA);
            for (int p = 0; p < 12; ++p)
                ASSERT_EQ(game_state.pits[p], model.pits[p]) << "ply " << ply << " pit " << p;
            ASSERT_EQ(game_state.store[SOUTH], model.store[0]) << "ply " << ply;
            ASSERT_EQ(game_state.store[NORTH], model.store[1]) << "ply " << ply;
            ASSERT_EQ(game_state.player, model.player) << "ply " << ply;
        }
        if (no_move_left())
            end_game();
    }
    EXPECT_GE(plies, 5 * 10) << "whole games, not a few moves";
}

INSTANTIATE_TEST_SUITE_P(both_rule_sets, silent_game_test,
                         testing::Values(silent_game_case{RULES_AWARI, 4},
                                         silent_game_case{RULES_AWARI, 6},
                                         silent_game_case{RULES_MANCALA, 4},
                                         silent_game_case{RULES_MANCALA, 8}),
                         [](const testing::TestParamInfo<silent_game_case> &info) {
                             return std::string(info.param.rules == RULES_AWARI ? "awari_"
                                                                                : "mancala_") +
                                    std::to_string(info.param.stones);
                         });

} // namespace
