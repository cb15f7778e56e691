// The computer's turn: its pause, the search's choice, and the move it plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "board_fixture.h"
#include "cpu/cpu_turn.h"
#include "cpu/search_position.h"
#include "platform/platform.h"
#include "rules/end_game.h"
#include "rules/game_line.h"
#include "search_oracle.h"
#include "ui/past_games.h"

namespace {

constexpr uint32_t THINKING_US = 1500000;
constexpr uint32_t STEP_US = 300000;

int pit_of_column(int side, int column)
{
    return side == NORTH ? 11 - column : column;
}

struct no_move_case {
    const char *name;
    int game_over;
    int player;
    pit_counts pits;
};

std::ostream &operator<<(std::ostream &out, const no_move_case &c)
{
    return out << c.name;
}

const no_move_case no_move_cases[] = {
    {"game_over", GAME_OVER, SOUTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"resigned", GAME_RESIGNED, NORTH, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"own_row_empty", GAME_PLAYING, NORTH, {4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0}},
    {"cannot_feed", GAME_PLAYING, SOUTH, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

struct cpu_no_move_test : board_test, testing::WithParamInterface<no_move_case> {
};

TEST_P(cpu_no_move_test, returns_at_once_without_pause)
{
    const no_move_case &c = GetParam();
    set_board(RULES_AWARI, c.player, c.pits, 0, 0, c.game_over);
    game_state.cursor[SOUTH] = 2;
    game_state.cursor[NORTH] = 4;
    const game_state_record before = game_state;
    srand(99);

    EXPECT_EQ(cpu_turn(), 0);
    EXPECT_TRUE(same_record(game_state, before));
    EXPECT_TRUE(fake.pauses_us.empty());
    EXPECT_TRUE(rand_calls_since(99, 0)) << "no search was run";
}

INSTANTIATE_TEST_SUITE_P(positions, cpu_no_move_test, testing::ValuesIn(no_move_cases),
                         [](const testing::TestParamInfo<no_move_case> &info) {
                             return std::string(info.param.name);
                         });

// The search prefers pit 0, which leaves NORTH's row empty and so counts as a
// won ending; the live rules refuse it because it does not feed NORTH, and the
// next column holding a legal pit is played instead.
TEST_F(board_test, refused_choice_falls_through_to_the_next_legal_column)
{
    set_board(RULES_AWARI, SOUTH, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(choose_cpu_move(), 0);

    EXPECT_EQ(cpu_turn(), 1);
    EXPECT_EQ(game_state.cursor[SOUTH], 5);
    EXPECT_EQ(live_pits(), (pit_counts{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(game_state.player, NORTH);
    EXPECT_EQ(fake.pauses_us, (std::vector<uint32_t>{THINKING_US, STEP_US}));
}

// The master knows the must-feed rule: at LEVEL_MASTER it chooses the legal
// pit 5 at once, which feeds NORTH, and the move is played without a retry.
TEST_F(board_test, master_chooses_a_legal_pit_itself)
{
    set_board(RULES_AWARI, SOUTH, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    game_state.level = LEVEL_MASTER;
    EXPECT_EQ(choose_cpu_move(), 5);
    EXPECT_EQ(cpu_turn(), 1);
    EXPECT_EQ(game_state.cursor[SOUTH], 5);
    EXPECT_EQ(live_pits(), (pit_counts{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
}

// By hand, Mancala: SOUTH 1 stone in pits 4 and 5, NORTH 1 in pit 6. The
// master banks pit 5's stone (column 5), keeps the turn, and then takes pit 6
// with pit 4's stone; level 1 would see no difference between the two.
TEST_F(board_test, master_plays_the_extra_turn_then_the_capture)
{
    set_board(RULES_MANCALA, SOUTH, {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0});
    game_state.level = LEVEL_MASTER;
    EXPECT_EQ(cpu_turn(), 1);
    EXPECT_EQ(game_state.player, SOUTH);
    EXPECT_EQ(cpu_turn(), 1);
    EXPECT_EQ(live_pits(), (pit_counts{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(game_state.store[SOUTH], 3);
}

// The retry goes on to the right of the refused column and wraps from 5 to
// 0, so column 1 is played before column 2. The chosen pit holds one stone
// that leaves the opponent's row empty, so the search counts a won ending.
struct retry_case {
    const char *name;
    int player;
    pit_counts pits;
    int chosen;
    int played;
    pit_counts after;
    int tosses; // of the one search; the retry searches no more
};

std::ostream &operator<<(std::ostream &out, const retry_case &c)
{
    return out << c.name;
}

const retry_case retry_cases[] = {
    {"south_column_4_wraps_to_1", SOUTH, {0, 5, 4, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 4, 1,
     {0, 0, 5, 1, 2, 1, 1, 0, 0, 0, 0, 0}, 0},
    // Pits 10 and 9 tie at 0 before pit 7 wins: one toss.
    {"north_column_4_wraps_to_1", NORTH, {0, 0, 0, 0, 0, 0, 0, 1, 0, 4, 5, 0}, 4, 1,
     {1, 1, 1, 1, 0, 0, 0, 1, 0, 4, 0, 1}, 1},
};

struct retry_test : board_test, testing::WithParamInterface<retry_case> {
};

TEST_P(retry_test, refused_choice_wraps_to_the_next_legal_column)
{
    const retry_case &c = GetParam();
    set_board(RULES_AWARI, c.player, c.pits);
    ASSERT_EQ(choose_cpu_move(), c.chosen);
    ASSERT_EQ(move_is_legal(pit_of_column(c.player, c.chosen)), 0);
    srand(7);

    EXPECT_EQ(cpu_turn(), 1);
    EXPECT_EQ(game_state.cursor[c.player], c.played);
    EXPECT_EQ(live_pits(), c.after);
    EXPECT_EQ(game_state.player, 1 - c.player);
    EXPECT_TRUE(rand_calls_since(7, c.tosses)) << "no new search for the retry";
}

INSTANTIATE_TEST_SUITE_P(both_sides, retry_test, testing::ValuesIn(retry_cases),
                         [](const testing::TestParamInfo<retry_case> &info) {
                             return std::string(info.param.name);
                         });

// What the computer's pause saw: whether the search had tossed any coin yet,
// and where the cursor stood.
struct seen_at_pause {
    bool paused;
    bool tossed;
    int cursor;
};
seen_at_pause at_pause;
unsigned seed_before_turn;

void watching_pause(uint32_t us)
{
    if (us == THINKING_US && !at_pause.paused) {
        const bool tossed = !rand_calls_since(seed_before_turn, 0);
        srand(seed_before_turn); // the coins as they were: none tossed
        at_pause = seen_at_pause{true, tossed, game_state.cursor[game_state.player]};
    }
    fake.pauses_us.push_back(us);
}

// The pause comes first: the time the search takes adds to it, and the
// cursor moves only once the search has chosen. At the opening the search
// settles its ties with five coin tosses (see the cases below), every one
// after the pause.
TEST_F(board_test, pause_comes_before_the_search_and_the_cursor_move)
{
    set_turn(SOUTH);
    game_state.cursor[SOUTH] = 2;
    seed_before_turn = seed_for_tosses(5, 1); // every toss odd: column 0
    at_pause = {};
    platform.pause_us = watching_pause;
    srand(seed_before_turn);

    ASSERT_EQ(cpu_turn(), 1);
    EXPECT_TRUE(at_pause.paused);
    EXPECT_FALSE(at_pause.tossed) << "the search ran before the pause";
    EXPECT_EQ(at_pause.cursor, 2);
    EXPECT_TRUE(rand_calls_since(seed_before_turn, 5)) << "five tosses, after the pause";
    EXPECT_EQ(game_state.cursor[SOUTH], 0);
}

// At the opening every Awari move is worth nothing at level 1, so the five
// ties are settled by five coin tosses, each favouring the later move.
struct toss_case {
    int player;
    int parity;
    int column;
};

void PrintTo(const toss_case &c, std::ostream *out)
{
    *out << (c.player == SOUTH ? "SOUTH" : "NORTH") << ", every toss "
         << (c.parity ? "odd" : "even") << ", column " << c.column;
}

class awari_opening_test : public board_test, public testing::WithParamInterface<toss_case> {
};

TEST_P(awari_opening_test, ties_follow_the_coin_tosses)
{
    const toss_case &c = GetParam();
    const unsigned seed = seed_for_tosses(5, c.parity);
    set_turn(c.player);
    srand(seed);

    ASSERT_EQ(cpu_turn(), 1);
    EXPECT_TRUE(rand_calls_since(seed, 5)) << "exactly five tosses";
    EXPECT_EQ(game_state.cursor[c.player], c.column);
    EXPECT_EQ(game_state.pits[pit_of_column(c.player, c.column)], 0);
    EXPECT_EQ(game_state.player, 1 - c.player);
    ASSERT_FALSE(fake.pauses_us.empty());
    EXPECT_EQ(fake.pauses_us.front(), THINKING_US);
    EXPECT_EQ(shown_steps(), 4);
}

INSTANTIATE_TEST_SUITE_P(level_1, awari_opening_test,
                         testing::Values(toss_case{SOUTH, 1, 0}, toss_case{SOUTH, 0, 5},
                                         toss_case{NORTH, 1, 5}, toss_case{NORTH, 0, 0}));

// Pits 5, 4, 3 and 2 each reach the store and are worth 1: three ties. With
// every toss odd, pit 2 wins, whose last stone ends in the store.
TEST_F(board_test, mancala_opening_takes_the_extra_turn)
{
    reset_game(RULES_MANCALA);
    need_redraw = 0;
    const unsigned seed = seed_for_tosses(3, 1);
    srand(seed);

    ASSERT_EQ(cpu_turn(), 1);
    EXPECT_TRUE(rand_calls_since(seed, 3)) << "exactly three tosses";
    EXPECT_EQ(game_state.cursor[SOUTH], 2);
    EXPECT_EQ(live_pits(), (pit_counts{4, 4, 0, 5, 5, 5, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(game_state.store[SOUTH], 1);
    EXPECT_EQ(game_state.player, SOUTH);
    EXPECT_EQ(fake.pauses_us, (std::vector<uint32_t>{THINKING_US, STEP_US, STEP_US, STEP_US}));
    // That the computer then moves again, without a key, is the game loop's
    // part: test_game_loop_turns plays it through the loop.
}

// One pit of the mover captures (its last stone makes 3 in the opponent's row);
// every other pit holds a single stone that stays at home or lands on four.
struct mapping_case {
    const char *name;
    int player;
    int pit;
    int stones;
    int target;
    int column;
};

std::ostream &operator<<(std::ostream &out, const mapping_case &c)
{
    return out << c.name;
}

const mapping_case mapping_cases[] = {
    {"south_pit_1", SOUTH, 1, 7, 8, 1},
    {"south_pit_4", SOUTH, 4, 4, 8, 4},
    {"north_pit_7", NORTH, 7, 7, 2, 4},
    {"north_pit_10", NORTH, 10, 4, 2, 1},
};

struct mapping_test : board_test, testing::WithParamInterface<mapping_case> {
};

TEST_P(mapping_test, plays_the_searched_pit_from_its_column)
{
    const mapping_case &c = GetParam();
    const int own_first = c.player == SOUTH ? 0 : 6;
    pit_counts pits;
    for (int p = 0; p < 12; ++p)
        pits[p] = p >= own_first && p < own_first + 6 ? 1 : 4;
    pits[c.pit] = c.stones;
    pits[c.target] = 2;
    set_board(RULES_AWARI, c.player, pits);
    game_state.level = 1;

    EXPECT_EQ(choose_cpu_move(), c.column);
    ASSERT_EQ(cpu_turn(), 1);
    EXPECT_EQ(game_state.cursor[c.player], c.column);
    EXPECT_EQ(game_state.pits[c.pit], 0);
    EXPECT_EQ(game_state.pits[c.target], 0);
    EXPECT_EQ(game_state.store[c.player], 3);
}

INSTANTIATE_TEST_SUITE_P(both_sides, mapping_test, testing::ValuesIn(mapping_cases),
                         [](const testing::TestParamInfo<mapping_case> &info) {
                             return std::string(info.param.name);
                         });

// The level is read at every move: a deeper search sees further.
TEST_F(board_test, level_is_read_at_each_move)
{
    // SOUTH's pit 5 captures 2 at once but lets NORTH's pit 11 take back 3
    // from pit 0 (worth -1 two plies deep); pit 0 captures nothing and risks nothing.
    set_board(RULES_AWARI, SOUTH, {2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1});
    game_state.level = 1;
    EXPECT_EQ(choose_cpu_move(), 5);
    game_state.level = 2;
    EXPECT_EQ(choose_cpu_move(), 0);
}

// ---- The game in play under its own rules ----

// The column the plain full-width search under `rules` picks at `level` for
// the side to move of `p`, with the coins of `seed`: NORTH's row index k is
// column k, SOUTH's column 5 - k; -1 when that rule set has no move there.
int searched_column(const position &p, int rules, int level, unsigned seed)
{
    build_search_position(p.pits);
    srand(seed);
    const int32_t *move = oracle_best_move(game_search_hooks(rules), p.player, level);
    if (!move)
        return -1;
    return p.player == NORTH ? *move : 5 - *move;
}

// A game of `rules` from the opening, its legal pits picked by a private
// generator; it stops at the first point where the level's search of
// `rules` and of `other` would choose apart, and on the screen's board (the
// game's first position) apart again. False when no such point comes.
bool line_where_rules_choose_apart(int rules, int other, int level, unsigned seed,
                                   game_line &line)
{
    start_line(line, rules, 4);
    const rule_set &set = rules_for(rules);
    uint32_t state = seed;
    for (int ply = 0; ply < 80 && !game_is_done(line.now, set); ++ply) {
        const position &now = line.now;
        const int own = searched_column(now, rules, level, seed);
        if (ply > 0 && own != searched_column(now, other, level, seed) &&
            own != searched_column(line.start, rules, level, seed))
            return true;
        std::vector<int> legal;
        for (int pit = row_start(now.player); pit < row_start(now.player) + 6; ++pit)
            if (pit_is_legal(now, set, pit))
                legal.push_back(pit);
        state = state * 1664525u + 1013904223u;
        if (!line_play(line, legal[(state >> 16) % legal.size()], nullptr))
            return false;
    }
    return false;
}

// A game of one rule set while the settings choose another.
struct rules_apart_case {
    const char *name;
    int game_rules;
    int settings_rules;
    int level;
};

std::ostream &operator<<(std::ostream &out, const rules_apart_case &c)
{
    return out << c.name;
}

const rules_apart_case rules_apart_cases[] = {
    {"kalah_game_awari_settings", RULES_KALAH, RULES_AWARI, 3},
    {"oware_game_mancala_settings", RULES_OWARE, RULES_MANCALA, 4},
    {"mancala_game_kalah_empty_capture_settings", RULES_MANCALA, RULES_KALAH_EMPTY_CAPTURE, 2},
    {"awari_game_oware_settings", RULES_AWARI, RULES_OWARE, 5},
};

struct rules_apart_test : board_test, testing::WithParamInterface<rules_apart_case> {
};

// The levels search the game in play, its position and its own rule set:
// not the board the screen shows, nor the rule set the settings choose.
TEST_P(rules_apart_test, levels_search_the_game_in_play)
{
    const rules_apart_case &c = GetParam();
    const unsigned seed = 17u * (unsigned)c.game_rules + 3u;
    game_line line;
    ASSERT_TRUE(line_where_rules_choose_apart(c.game_rules, c.settings_rules, c.level, seed, line));
    live_take_up(line);
    choose_rule_set(c.settings_rules);
    game_state.level = c.level;
    const position &now = game_in_play().line.now;
    // The screen shows another board, the other side to move.
    show_position(line.start);
    game_state.player = 1 - now.player;

    const int expected = searched_column(now, c.game_rules, c.level, seed);
    srand(seed);
    const int chosen = choose_cpu_move();
    EXPECT_EQ(chosen, expected);
}

// Playing on from a past game of another rule set: the game plays its own
// rules, and the options show them, so the computer plays the rules shown.
TEST_P(rules_apart_test, playing_on_from_a_past_game_plays_its_rules)
{
    const rules_apart_case &c = GetParam();
    const unsigned seed = 29u * (unsigned)c.game_rules + 5u;
    game_line line;
    ASSERT_TRUE(line_where_rules_choose_apart(c.game_rules, c.settings_rules, c.level, seed, line));
    choose_rule_set(c.settings_rules);
    game_state.level = c.level;
    play_on_from(line);
    const position &now = game_in_play().line.now;

    const int of_the_game = searched_column(now, c.game_rules, c.level, seed);
    const int of_the_rules_shown = searched_column(now, chosen_rule_set(), c.level, seed);
    srand(seed);
    const int chosen = choose_cpu_move();
    EXPECT_EQ(chosen, of_the_game);
    EXPECT_EQ(chosen, of_the_rules_shown) << "the options show rule set " << chosen_rule_set();
    EXPECT_EQ(game_in_play().line.rules, c.game_rules);
}

INSTANTIATE_TEST_SUITE_P(past_games, rules_apart_test, testing::ValuesIn(rules_apart_cases),
                         [](const testing::TestParamInfo<rules_apart_case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
