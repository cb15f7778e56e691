// Every legal pit's worth, shown by the mover's row on W: each one equals the
// exact solver's where it is marked proven, Awari positions beyond the endgame
// table are marked as estimates, and showing them changes nothing the
// computer does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/hint.h"
#include "board_fixture.h"
#include "cpu/cpu_turn.h"
#include "cpu/endgame_table.h"
#include "cpu/master.h"
#include "exact_solver.h"
#include "platform/platform.h"
#include "rules/end_game.h"
#include "rules/sowing.h"

namespace {

// The game reads its endgame table from the folder it runs in.
class pit_worths : public testing::Test {
protected:
    void SetUp() override
    {
        install_fake_platform();
        open_test_screen();
        load_test_pictures();
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        ASSERT_EQ(chdir(MANCALA_RUN_DIR), 0);
    }
    void TearDown() override
    {
        endgame_unload();
        ASSERT_EQ(chdir(here), 0);
    }
    char here[4096];
};

// The game in play set to m, two humans at the board, so either side may ask.
void play_from(int rules, const model_position &m)
{
    pit_counts pits;
    for (int i = 0; i < 12; ++i)
        pits[(size_t)i] = m.pits[(size_t)i];
    set_board(rules, m.player, pits, m.store[0], m.store[1]);
    game_state.game_mode = MODE_HUMAN_HUMAN;
}

// What a worth looks like, from the solver's number: "+4", "=", "-2".
std::string exact_text(int worth)
{
    if (worth == 0)
        return "=";
    return (worth > 0 ? "+" : "-") + std::to_string(worth > 0 ? worth : -worth);
}

std::string shown_text(const worths_mark &mark, int column)
{
    char text[16];
    worth_text(mark.worth[column], mark.exact[column], text, sizeof text);
    return text;
}

// Positions with a legal move: `count` of them with `lowest` to `highest`
// stones on the board, one in four with the mover's opponent's row empty.
std::vector<model_position> positions(uint32_t seed, size_t count, int lowest, int highest)
{
    std::vector<model_position> out;
    uint32_t state = seed;
    for (unsigned n = 0; out.size() < count; ++n) {
        const int stones = lowest + (int)(next_random(state) % (uint32_t)(highest - lowest + 1));
        const model_position m = random_model(state, stones, n % 4 == 0);
        if (!model_no_move(m))
            out.push_back(m);
    }
    return out;
}

// The solver's worth of each legal pit (final score difference for the
// mover), by screen column, as bounds that meet where it is proven (always
// in Mancala; in Awari where no repetition can change it); the screen counts
// columns from the left, so NORTH's column c is its pit 11 - c.
struct solved_row {
    bool legal[6];
    bounds worth[6];
};

solved_row solve_row(int rules, const model_position &m, exact_solver &mancala)
{
    solved_row row = {};
    const int banked = m.store[m.player] - m.store[1 - m.player];
    for (int column = 0; column < 6; ++column) {
        const int pit = m.player == 0 ? column : 11 - column;
        row.legal[column] = model_legal(m, pit);
        if (!row.legal[column])
            continue;
        if (rules == RULES_AWARI) {
            const bounds b = awari_endgames().pit_worth(m, pit);
            row.worth[column] = bounds{banked + b.low, banked + b.high};
        } else {
            const int v = banked + mancala.pit_worth(m, pit).low;
            row.worth[column] = bounds{v, v};
        }
    }
    return row;
}

// Proven worths as the solver's; the others, which only a line that never
// ends decides, a guess ("~") within the solver's bounds.
void expect_proven_row(int rules, const model_position &m, exact_solver &mancala)
{
    play_from(rules, m);
    ASSERT_EQ(toggle_worths(), 1) << describe(m);
    const worths_mark mark = game_in_play().worths;
    const solved_row expected = solve_row(rules, m, mancala);
    ASSERT_EQ(mark.side, m.player);
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(mark.shown[column] != 0, expected.legal[column])
            << describe(m) << " column " << column;
        if (!expected.legal[column])
            continue;
        const bounds b = expected.worth[column];
        if (b.low == b.high) {
            EXPECT_EQ(shown_text(mark, column), exact_text(b.low)) << describe(m) << " column " << column;
        } else {
            EXPECT_EQ(mark.exact[column], 0) << describe(m) << " column " << column;
            EXPECT_GE(mark.worth[column], b.low) << describe(m) << " column " << column;
            EXPECT_LE(mark.worth[column], b.high) << describe(m) << " column " << column;
        }
    }
}

TEST_F(pit_worths, mancala_endgames_equal_the_exact_solver)
{
    exact_solver mancala(model_mancala());
    for (const model_position &m : positions(31, 300, 1, 10))
        expect_proven_row(RULES_MANCALA, m, mancala);
}

// Up to the solver's stones, far inside what the table covers.
TEST_F(pit_worths, awari_positions_the_table_covers_equal_the_exact_solver)
{
    exact_solver unused(model_mancala());
    for (const model_position &m : positions(47, 300, 1, SOLVED_STONES))
        expect_proven_row(RULES_AWARI, m, unused);
}

// Beyond the table's 14 stones, the budget reaches no end of the game.
TEST_F(pit_worths, awari_positions_beyond_the_table_are_estimates)
{
    for (const model_position &m : positions(59, 40, 24, 40)) {
        play_from(RULES_AWARI, m);
        ASSERT_EQ(toggle_worths(), 1) << describe(m);
        const worths_mark mark = game_in_play().worths;
        for (int column = 0; column < 6; ++column) {
            const int pit = m.player == 0 ? column : 11 - column;
            ASSERT_EQ(mark.shown[column] != 0, model_legal(m, pit)) << describe(m);
            if (mark.shown[column]) {
                EXPECT_EQ(shown_text(mark, column)[0], '~') << describe(m) << " column " << column;
            }
        }
    }
}

TEST(pit_worths_text, marks_estimates_and_signs)
{
    struct line {
        int worth, exact;
        const char *text;
    };
    const line lines[] = {{4, 1, "+4"}, {0, 1, "="},   {-2, 1, "-2"},
                          {3, 0, "~+3"}, {0, 0, "~="}, {-12, 0, "~-12"}};
    for (const line &l : lines) {
        char text[16];
        worth_text(l.worth, l.exact, text, sizeof text);
        EXPECT_STREQ(text, l.text);
    }
}

// All six together stay within the master's budget for one move.
TEST_F(pit_worths, all_pits_share_one_budget)
{
    for (int rules : {RULES_AWARI, RULES_MANCALA}) {
        reset_game(rules, 6);
        const master_worths worths = master_analyse_pits(game_in_play().line.now, rules_for(rules));
        EXPECT_LE(worths.nodes, MASTER_NODE_BUDGET + 1);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(worths.searched[k], 1) << "pit " << k;
    }
}

// W again hides them; a move, an undo and a new game take them away.
TEST_F(pit_worths, go_with_the_position)
{
    reset_game(RULES_MANCALA, 4);
    game_state.game_mode = MODE_HUMAN_HUMAN;
    const worths_mark &mark = game_in_play().worths;
    ASSERT_EQ(toggle_worths(), 1);
    EXPECT_EQ(mark.side, SOUTH);
    ASSERT_EQ(toggle_worths(), 1);
    EXPECT_EQ(mark.side, -1);

    ASSERT_EQ(toggle_worths(), 1);
    game_state.cursor[SOUTH] = 0;
    ASSERT_EQ(play_move(), 1);
    EXPECT_EQ(mark.side, -1) << "after a move";

    ASSERT_EQ(toggle_worths(), 1);
    EXPECT_EQ(mark.side, NORTH);
    ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
    EXPECT_EQ(mark.side, -1) << "after an undo";

    ASSERT_EQ(toggle_worths(), 1);
    new_game();
    EXPECT_EQ(mark.side, -1) << "after a new game";
}

// The worths are not the computer's: it plays as it would have, coin tosses
// included, and it is not asked in its own turn.
TEST_F(pit_worths, leave_the_computer_alone)
{
    for (int rules : {RULES_AWARI, RULES_MANCALA}) {
        reset_game(rules, 4);
        game_state.level = 4;
        srand(7);
        const int expected_toss = rand();
        const int expected_column = choose_cpu_move();
        srand(7);
        ASSERT_EQ(toggle_worths(), 1);
        EXPECT_EQ(rand(), expected_toss);
        srand(7);
        rand();
        EXPECT_EQ(choose_cpu_move(), expected_column);

        game_state.level = LEVEL_MASTER;
        const int master_column = choose_cpu_move();
        ASSERT_EQ(toggle_worths(), 1); // hidden
        ASSERT_EQ(toggle_worths(), 1); // shown again
        EXPECT_EQ(choose_cpu_move(), master_column);

        set_turn(NORTH); // the computer's side in "Human vs CPU"
        EXPECT_EQ(toggle_worths(), 0);
        EXPECT_EQ(game_in_play().worths.side, -1);
    }
}

} // namespace
