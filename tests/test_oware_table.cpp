// The Oware endgame table against an exact solver written here from the
// independent rules model (majority end, grand slam, feeding by sowing), its
// entries by the stores as well as the pits; the master reading it under
// Oware; and a damaged file refused, the master searching on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cpu/endgame_table.h"
#include "cpu/master.h"
#include "rules/game_facts.h"
#include "rules/game_state.h"
#include "rules/position.h"
#include "rules/rule_set.h"
#include "file_bytes.h"
#include "model_live.h"
#include "exact_solver.h"
#include "rules_model.h"
#include "test_support.h"

namespace {

const std::string TABLE_PATH = std::string(MANCALA_RUN_DIR) + "/oware_endgame.bin";

rule_set oware_reading(const std::string &table)
{
    rule_set copy = rules_for(RULES_OWARE);
    copy.endgame_file = table.c_str();
    return copy;
}

endgame_entry table_entry_of(const std::string &file, const model_position &m)
{
    int pits[12];
    for (int i = 0; i < 12; ++i)
        pits[i] = m.pits[(size_t)((i + 6 * m.player) % 12)];
    return endgame_look_up(file.c_str(), OWARE_TABLE, pits, m.store[(size_t)m.player],
                           m.store[(size_t)(1 - m.player)]);
}

bool majority_reached(const model_position &m)
{
    const int total = model_total(m);
    return 2 * m.store[0] > total || 2 * m.store[1] > total ||
           (2 * m.store[0] == total && 2 * m.store[1] == total);
}

// 4 stones a pit: 48 in play. Solved once for the tests that need it.
exact_solver &small_endgames()
{
    static exact_solver solver(model_oware());
    if (solver.positions.empty())
        solver.solve_all(7, 48);
    return solver;
}

// Everything one endgame of ten stones leads to, stores 22 - 16 (South, to
// move, three stones from the majority).
exact_solver &ten_stone_endgame(model_position &root)
{
    static exact_solver solver(model_oware());
    root = model_position();
    root.pits = {2, 0, 1, 3, 0, 1, 1, 0, 0, 2, 0, 0};
    root.store = {22, 16};
    if (solver.positions.empty())
        solver.solve_from({root});
    return solver;
}

// The positions the rules single out, counted so that a test can tell they
// were among those it checked: no move that feeds the opponent, and a grand
// slam (a capture of all the opponent's stones, which takes nothing).
struct special_cases {
    size_t stuck = 0, slams = 0;

    void add(const model_position &m)
    {
        stuck += exact_solver::stuck(m, model_oware());
        for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit) {
            if (m.pits[(size_t)pit] == 0)
                continue;
            const model_position plain = model_play(m, pit, false); // Awari's capture
            slams += plain.store[(size_t)m.player] > m.store[(size_t)m.player] &&
                     model_row_sum(plain, 1 - m.player) == 0;
        }
    }
};

} // namespace

// Below eight stones every pair of bounds has a code of its own: the entries
// are the solver's bounds exactly, for every board and every pair of stores
// of a game still on; a game over by majority has no entry.
TEST(oware_table, every_entry_up_to_seven_stones_equals_the_solver)
{
    ASSERT_EQ(endgame_load(TABLE_PATH.c_str(), OWARE_TABLE), 1) << TABLE_PATH;
    exact_solver &solver = small_endgames();
    size_t checked = 0, over = 0;
    special_cases special;
    for (size_t i = 0; i < solver.positions.size(); ++i) {
        const model_position &m = solver.positions[i];
        const endgame_entry actual = table_entry_of(TABLE_PATH, m);
        if (majority_reached(m)) {
            EXPECT_EQ(actual.known, 0) << describe(m);
            ++over;
            continue;
        }
        const bounds expected = solver.bounds_of[i];
        ASSERT_EQ(actual.known, 1) << describe(m);
        ASSERT_EQ(actual.low, expected.low) << describe(m);
        ASSERT_EQ(actual.high, expected.high) << describe(m);
        ++checked;
        special.add(m);
    }
    // All but the empty board's: half each, a game over before it has a mover.
    EXPECT_EQ(checked, (size_t)endgame_entries_below(OWARE_TABLE, 8) - 1);
    // The cases the rules single out are among them.
    EXPECT_GT(over, 0u);
    EXPECT_GT(special.stuck, 1000u);
    EXPECT_GT(special.slams, 1000u);
    endgame_unload();
}

// The entries hang on the stores only through how far each side is from the
// majority: with 6 stones a pit (72 in play) the same distances give the
// same bounds; an odd count in play (a set-up board) has no entry.
TEST(oware_table, other_stones_in_play_read_the_same_entries)
{
    ASSERT_EQ(endgame_load(TABLE_PATH.c_str(), OWARE_TABLE), 1) << TABLE_PATH;
    for (int in_play : {72, 47}) {
        exact_solver solver(model_oware());
        solver.solve_all(5, in_play);
        size_t checked = 0;
        for (size_t i = 0; i < solver.positions.size(); ++i) {
            const model_position &m = solver.positions[i];
            if (majority_reached(m))
                continue;
            const endgame_entry actual = table_entry_of(TABLE_PATH, m);
            if (in_play % 2 != 0) {
                ASSERT_EQ(actual.known, 0) << describe(m);
                continue;
            }
            ASSERT_EQ(actual.known, 1) << describe(m);
            ASSERT_EQ(actual.low, solver.bounds_of[i].low) << describe(m);
            ASSERT_EQ(actual.high, solver.bounds_of[i].high) << describe(m);
            ++checked;
        }
        EXPECT_EQ(checked, in_play % 2 ? 0u : (size_t)endgame_entries_below(OWARE_TABLE, 6) - 1);
    }
    endgame_unload();
}

// Every position a ten-stone endgame leads to: proven worths exactly, and the
// bounds where a line that never ends decides within the table's (which may
// be widened from eight stones on), with the majority end, grand slams and
// the cannot-feed end among them.
TEST(oware_table, a_ten_stone_endgame_equals_the_solver)
{
    ASSERT_EQ(endgame_load(TABLE_PATH.c_str(), OWARE_TABLE), 1) << TABLE_PATH;
    model_position root;
    exact_solver &solver = ten_stone_endgame(root);
    size_t proven = 0, open = 0, same_bounds = 0, by_majority = 0, big = 0;
    special_cases special;
    for (size_t i = 0; i < solver.positions.size(); ++i) {
        const model_position &m = solver.positions[i];
        if (majority_reached(m)) {
            ++by_majority;
            continue;
        }
        const endgame_entry actual = table_entry_of(TABLE_PATH, m);
        const bounds expected = solver.bounds_of[i];
        ASSERT_EQ(actual.known, 1) << describe(m);
        if (expected.low == expected.high) {
            ASSERT_EQ(actual.low, expected.low) << describe(m);
            ASSERT_EQ(actual.high, expected.high) << describe(m);
            ++proven;
        } else {
            ASSERT_LE(actual.low, expected.low) << describe(m);
            ASSERT_GE(actual.high, expected.high) << describe(m);
            same_bounds += actual.low == expected.low && actual.high == expected.high;
            ++open;
        }
        big += exact_solver::on_board(m) >= 9;
        special.add(m);
    }
    EXPECT_EQ(solver.index.count(exact_solver::key_of(solver.kept(root))), 1u);
    EXPECT_GT(big, 500000u);
    EXPECT_GT(proven, open);
    EXPECT_GT(same_bounds, open * 9 / 10);
    EXPECT_GT(by_majority, 1000u);
    EXPECT_GT(special.stuck, 100u);
    EXPECT_GT(special.slams, 1000u);
    endgame_unload();
}

// The master under Oware with the table: a pit that keeps the solver's worth,
// proven exactly where the solver's bounds meet, else a guess within them
// (or within a reply's widened bounds); from every count of stones up to
// ten, various stores.
TEST(oware_master, choice_and_worth_equal_the_exact_solver)
{
    ASSERT_EQ(endgame_load(TABLE_PATH.c_str(), OWARE_TABLE), 1) << TABLE_PATH;
    const rule_set set = oware_reading(TABLE_PATH);
    model_position root;
    exact_solver &big = ten_stone_endgame(root);
    exact_solver &small = small_endgames();
    std::vector<model_position> cases;
    for (exact_solver *solver : {&big, &small}) {
        std::vector<model_position> all;
        for (const model_position &m : solver->positions)
            if (!model_over(m, solver->rules))
                all.push_back(m);
        std::sort(all.begin(), all.end());
        for (size_t i = 0; i < all.size(); i += all.size() / 300)
            cases.push_back(all[i]);
    }
    int proven = 0, majority_moves = 0;
    for (size_t n = 0; n < cases.size(); ++n) {
        model_position m = cases[n];
        // North to move in every other case: the same position turned.
        if (n % 2) {
            model_position north;
            for (int i = 0; i < 12; ++i)
                north.pits[(size_t)i] = m.pits[(size_t)((i + 6) % 12)];
            north.store = {m.store[1], m.store[0]};
            north.player = 1;
            m = north;
        }
        exact_solver &solver = exact_solver::on_board(m) > 7 ? big : small;
        const master_result actual = master_analyse(live_of(m), set, 5000000);

        const int banked = m.store[(size_t)m.player] - m.store[(size_t)(1 - m.player)];
        const std::string where = describe(m);
        ASSERT_TRUE(model_legal(m, actual.pit, solver.rules)) << where;
        const bounds best = solver.position_worth(m);
        const bounds chosen = solver.pit_worth(m, actual.pit);
        EXPECT_EQ(actual.exact, best.low == best.high ? 1 : 0) << where;
        if (best.low == best.high) {
            EXPECT_EQ(chosen.low, best.low) << where << ": pit " << actual.pit;
            EXPECT_EQ(actual.worth, banked + best.low) << where;
            ++proven;
        } else if (exact_solver::on_board(m) <= 7) {
            // Beyond, a reply's bounds may be widened, and the guess with them.
            EXPECT_GE(actual.worth, banked + best.low) << where;
            EXPECT_LE(actual.worth, banked + best.high) << where;
        }
        for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit)
            majority_moves += model_legal(m, pit, solver.rules) &&
                              majority_reached(model_play(m, pit, solver.rules));
    }
    EXPECT_GT(proven, (int)cases.size() / 2);
    EXPECT_GT(majority_moves, 20);
    endgame_unload();
}

// A short, long or damaged Oware file, one whose header names the other
// table, or the other table itself, is refused; the master then searches
// the live rules, and what it proves is still the solver's worth.
TEST(oware_table, a_damaged_file_is_refused_and_the_master_searches)
{
    const std::string good = read_bytes(TABLE_PATH);
    ASSERT_FALSE(good.empty());
    const std::string dir = make_temp_dir(false);
    const std::string path = dir + "/oware.bin";
    std::vector<std::string> bad = damaged_copies(good);
    bad.push_back(good);
    bad.back()[11] = 0; // not by need
    bad.push_back(good);
    bad.back().replace(0, 9, "AWARI-EGT"); // the other table's name
    bad.push_back(read_bytes(std::string(MANCALA_RUN_DIR) + "/awari_endgame.bin")); // the other table
    const rule_set set = oware_reading(path);
    exact_solver &solver = small_endgames();
    for (size_t i = 0; i < bad.size(); ++i) {
        ASSERT_TRUE(write_bytes(path, bad[i]));
        EXPECT_EQ(endgame_load(path.c_str(), OWARE_TABLE), 0) << "case " << i;
        const int pits[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        EXPECT_EQ(endgame_look_up(path.c_str(), OWARE_TABLE, pits, 23, 23).known, 0) << "case " << i;
        uint32_t state = 31u + (uint32_t)i;
        int proven = 0;
        for (int n = 0; n < 40; ++n) {
            model_position m = random_model(state, 2 + (int)(next_random(state) % 5), n % 4 == 0);
            const int on_board = exact_solver::on_board(m);
            m.store[(size_t)m.player] = 20 + (int)(next_random(state) % 5);
            m.store[(size_t)(1 - m.player)] = 48 - on_board - m.store[(size_t)m.player];
            if (model_over(m, solver.rules))
                continue;
            const master_result r = master_analyse(live_of(m), set, 200000);
            ASSERT_TRUE(model_legal(m, r.pit, solver.rules)) << describe(m);
            const bounds best = solver.position_worth(m);
            if (r.exact) {
                EXPECT_EQ(best.low, best.high) << describe(m);
                EXPECT_EQ(r.worth, m.store[(size_t)m.player] - m.store[(size_t)(1 - m.player)] + best.low)
                    << describe(m);
                ++proven;
            }
        }
        EXPECT_GT(proven, 0) << "case " << i;
    }
    ASSERT_TRUE(write_bytes(path, good));
    // Asked for as the other table, the same file is refused, then read as its own.
    const int pits[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(endgame_look_up(path.c_str(), AWARI_TABLE, pits, 23, 23).known, 0);
    EXPECT_EQ(endgame_look_up(path.c_str(), OWARE_TABLE, pits, 23, 23).known, 1);
    EXPECT_EQ(endgame_load(path.c_str(), OWARE_TABLE), 1);
    std::remove(path.c_str());
    endgame_unload();
}
