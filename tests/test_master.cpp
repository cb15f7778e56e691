// The master: its compact board plays exactly as the live rules do, its
// choice and worth on endgames equal those of an exact solver written here
// from the independent rules model, and the Awari endgame table holds the
// same worths and is refused when damaged.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "cpu/endgame_table.h"
#include "cpu/exact_endgames.h"
#include "cpu/master.h"
#include "cpu/master_board.h"
#include "rules/game_state.h"
#include "rules/position.h"
#include "file_bytes.h"
#include "model_live.h"
#include "exact_solver.h"
#include "rules_model.h"
#include "test_support.h"

namespace {

const std::string TABLE_PATH = std::string(MANCALA_RUN_DIR) + "/awari_endgame.bin";

// The rule set as the game has it, its endgame table (if any) read from
// `table` instead of the run folder the game starts in.
rule_set reading_table(const rule_set &rules, const std::string &table = TABLE_PATH)
{
    rule_set copy = rules;
    if (copy.endgame_file)
        copy.endgame_file = table.c_str();
    return copy;
}

// ---- The compact board against the live rules ----

// A position of the model as the master's compact board.
master_board compact_of(const model_position &m)
{
    master_board b;
    for (int i = 0; i < 12; ++i)
        b.pits[i] = (int8_t)m.pits[(size_t)i];
    b.store[0] = (int8_t)m.store[0];
    b.store[1] = (int8_t)m.store[1];
    b.player = (int8_t)m.player;
    return b;
}

TEST(master_board, plays_every_pit_as_the_live_rules_do)
{
    uint32_t state = 7;
    for (const rule_set *rules : {&AWARI_RULES, &MANCALA_RULES}) {
        for (int n = 0; n < 20000; ++n) {
            const model_position m =
                random_model(state, 1 + (int)(next_random(state) % 40), n % 5 == 0);
            position live = live_of(m);
            const master_board b = compact_of(m);
            const int mask = master_legal_pits(b, *rules);
            for (int k = 0; k < 6; ++k) {
                const int pit = 6 * m.player + k;
                ASSERT_EQ((mask >> k & 1) != 0, pit_is_legal(live, *rules, pit) != 0)
                    << rules->name << " pit " << pit;
                if (!(mask >> k & 1))
                    continue;
                position after = live;
                ASSERT_EQ(play_pit(after, *rules, pit, nullptr), 1);
                master_board played = b;
                master_play(played, *rules, pit);
                for (int i = 0; i < 12; ++i)
                    ASSERT_EQ(played.pits[i], after.pits[i]) << rules->name << " pit " << pit;
                ASSERT_EQ(played.store[0], after.store[0]);
                ASSERT_EQ(played.store[1], after.store[1]);
                ASSERT_EQ(played.player, after.player);
            }
        }
    }
}

// ---- Choice and worth against the exact solver ----

struct endgame_case {
    const char *name;
    int rules;
};

class master_endgames : public testing::TestWithParam<endgame_case> {
protected:
    void SetUp() override { ASSERT_EQ(endgame_load(TABLE_PATH.c_str(), AWARI_TABLE), 1) << TABLE_PATH; }
    void TearDown() override { endgame_unload(); }
};

// Positions of few stones: random ones, ones where the mover's opponent has
// an empty row (must-feed), and for Awari ones where a capture takes the
// opponent's last stones (grand slam), for Mancala ones with an extra turn.
std::vector<model_position> endgame_positions(int rules)
{
    std::vector<model_position> out;
    uint32_t state = 1234u + (uint32_t)rules;
    int must_feed = 0, special = 0;
    unsigned attempts = 0;
    while (out.size() < 1200 || must_feed < 150 || special < 150) {
        const int stones = 1 + (int)(next_random(state) % (rules == RULES_AWARI ? 8 : 12));
        const bool empty_row = attempts++ % 4 == 0;
        const model_position m = random_model(state, stones, empty_row);
        if (model_no_move(m))
            continue;
        bool is_special = false;
        for (int k = 0; k < 6; ++k) {
            const int pit = 6 * m.player + k;
            if (!model_legal(m, pit))
                continue;
            const model_position next = model_play(m, pit, rules != RULES_AWARI);
            if (rules == RULES_AWARI)
                is_special = is_special || (next.store[m.player] > m.store[m.player] &&
                                            model_row_sum(next, 1 - m.player) == 0);
            else
                is_special = is_special || next.player == m.player;
        }
        const bool fed = model_row_sum(m, 1 - m.player) == 0;
        if (out.size() >= 1200 && !(fed && must_feed < 150) && !(is_special && special < 150))
            continue;
        must_feed += fed;
        special += is_special;
        out.push_back(m);
    }
    return out;
}

// Mancala: every worth is proven, and the pit is a best one. Awari: proven
// exactly where the solver's bounds meet, with their worth and a pit that
// keeps it; elsewhere a guess within the bounds.
TEST_P(master_endgames, choice_and_worth_equal_the_exact_solver)
{
    const int rules = GetParam().rules;
    const rule_set set = reading_table(rules_for(rules));
    exact_solver mancala(model_mancala());
    const std::vector<model_position> positions = endgame_positions(rules);
    ASSERT_GE(positions.size(), 1000u);
    int proven = 0;
    for (const model_position &m : positions) {
        const master_result actual = master_analyse(live_of(m), set, 5000000);

        const int banked = m.store[m.player] - m.store[1 - m.player];
        const std::string where = describe(m);
        ASSERT_TRUE(model_legal(m, actual.pit)) << where;
        if (rules == RULES_AWARI) {
            const bounds best = awari_endgames().position_worth(m);
            const bounds chosen = awari_endgames().pit_worth(m, actual.pit);
            EXPECT_EQ(actual.exact, best.low == best.high ? 1 : 0) << where;
            if (best.low == best.high) {
                EXPECT_EQ(chosen.low, best.low) << where << ": pit " << actual.pit;
                EXPECT_EQ(actual.worth, banked + best.low) << where;
                ++proven;
            } else {
                EXPECT_GE(actual.worth, banked + best.low) << where;
                EXPECT_LE(actual.worth, banked + best.high) << where;
            }
            continue;
        }
        int best = -1000;
        for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit)
            if (model_legal(m, pit))
                best = std::max(best, mancala.pit_worth(m, pit).low);
        EXPECT_EQ(mancala.pit_worth(m, actual.pit).low, best) << where << ": pit " << actual.pit;
        EXPECT_EQ(actual.exact, 1) << where;
        EXPECT_EQ(actual.worth, banked + best) << where;
        ++proven;
    }
    // Most positions are proven, so the checks of proofs above do check.
    EXPECT_GT(proven, (int)positions.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(master, master_endgames,
                         testing::Values(endgame_case{"awari", RULES_AWARI},
                                         endgame_case{"mancala", RULES_MANCALA}),
                         [](const testing::TestParamInfo<endgame_case> &info) {
                             return std::string(info.param.name);
                         });

// ---- The table file ----

// Up to eight stones every pair of bounds has a code of its own: the entries
// are the solver's bounds exactly.
TEST(endgame_table, every_entry_up_to_eight_stones_equals_the_solver)
{
    ASSERT_EQ(endgame_load(TABLE_PATH.c_str(), AWARI_TABLE), 1) << TABLE_PATH;
    exact_solver &solver = awari_endgames();
    size_t checked = 0;
    for (int stones = 0; stones <= SOLVED_STONES; ++stones) {
        std::vector<model_position> all;
        model_position m;
        exact_solver::fill(m, 0, stones, all);
        for (const model_position &p : all) {
            int pits[12];
            for (int i = 0; i < 12; ++i)
                pits[i] = p.pits[(size_t)i];
            const endgame_entry actual = endgame_look_up(TABLE_PATH.c_str(), AWARI_TABLE, pits, 0, 0);
            const bounds expected = solver.position_worth(p);
            ASSERT_EQ(actual.known, 1);
            ASSERT_EQ(actual.low, expected.low) << "stones " << stones << " position " << checked;
            ASSERT_EQ(actual.high, expected.high) << "stones " << stones << " position " << checked;
            ++checked;
        }
    }
    EXPECT_EQ(checked, (size_t)endgame_positions_below(SOLVED_STONES + 1));
    endgame_unload();
}

TEST(endgame_table, a_missing_short_long_or_damaged_file_is_refused)
{
    const std::string good = read_bytes(TABLE_PATH);
    ASSERT_FALSE(good.empty());
    const std::string dir = make_temp_dir(false);
    const std::string path = dir + "/table.bin";
    std::vector<std::string> bad = damaged_copies(good);
    // A book that gives one stone a worth of 5, its checksum made to match.
    bad.push_back(good);
    bad.back()[ENDGAME_HEADER + 2 * ENDGAME_CODES] = 5;
    const uint64_t sum = endgame_checksum(reinterpret_cast<const uint8_t *>(bad.back().data()) + ENDGAME_HEADER,
                                          bad.back().size() - ENDGAME_HEADER);
    for (int i = 0; i < 8; ++i)
        bad.back()[(size_t)(24 + i)] = (char)(sum >> (8 * i));
    for (size_t i = 0; i < bad.size(); ++i) {
        ASSERT_TRUE(write_bytes(path, bad[i]));
        EXPECT_EQ(endgame_load(path.c_str(), AWARI_TABLE), 0) << "case " << i;
        int pits[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        EXPECT_EQ(endgame_look_up(path.c_str(), AWARI_TABLE, pits, 0, 0).known, 0) << "case " << i;
    }
    EXPECT_EQ(endgame_load((dir + "/none.bin").c_str(), AWARI_TABLE), 0);
    ASSERT_TRUE(write_bytes(path, good));
    EXPECT_EQ(endgame_load(path.c_str(), AWARI_TABLE), 1);
    std::remove(path.c_str());
    endgame_unload();
}

// Without the table the master still plays a legal pit of an Awari endgame.
TEST(endgame_table, the_master_plays_on_without_it)
{
    const std::string dir = make_temp_dir(false);
    const std::string none = dir + "/none.bin";
    EXPECT_EQ(endgame_load(none.c_str(), AWARI_TABLE), 0);
    const rule_set awari = reading_table(AWARI_RULES, none);
    uint32_t state = 99;
    for (int n = 0; n < 50; ++n) {
        const model_position m = random_model(state, 6, false);
        if (model_no_move(m))
            continue;
        const master_result r = master_analyse(live_of(m), awari, 20000);
        EXPECT_TRUE(model_legal(m, r.pit));
    }
    endgame_unload();
}

// The same position and budget give the same answer: nothing but nodes decides.
TEST(master, replays_exactly)
{
    position p = start_position(4);
    for (const rule_set *rules : {&AWARI_RULES, &MANCALA_RULES}) {
        const master_result a = master_analyse(p, *rules, 30000);
        const master_result b = master_analyse(p, *rules, 30000);
        EXPECT_EQ(a.pit, b.pit);
        EXPECT_EQ(a.worth, b.worth);
        EXPECT_EQ(a.nodes, b.nodes);
        EXPECT_LE(a.nodes, 30001);
    }
}


// Repetition: a position the game has already met (since its last capture)
// does not end it (a third occurrence does), but the game may go round to
// that end, counted where it comes: the master guesses the count there and
// proves nothing. Here the mover's only pit leads to one met earlier, among
// many others with as many stones; not met, the same move is proven.
TEST(master, a_position_met_earlier_in_the_game_is_no_proof)
{
    model_position root;
    root.pits = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    root.store = {3, 1};
    root.player = 0;
    const model_position only_child = model_play(root, 0, false);
    const int banked = 3 - 1;
    const bounds unrepeated = awari_endgames().pit_worth(root, 0);
    ASSERT_EQ(unrepeated.low, unrepeated.high) << "the case must be proven when not met";
    // Met before: the count as the game would make it there, North's 5 against South's 1.
    const int guessed = banked - (5 - 1);
    ASSERT_NE(guessed, banked + unrepeated.low) << "the case must tell repetition apart";

    for (bool met : {false, true}) {
        position p = live_of(root);
        p.seen.clear();
        uint32_t state = 7;
        for (int n = 0; n < 60; ++n) {
            position other = live_of(random_model(state, 6, false));
            if (n == 30 && met)
                other = live_of(only_child);
            p.seen.push_back(other.seen.back());
        }
        p.seen.push_back(live_of(root).seen.back());
        const master_result r = master_analyse(p, AWARI_RULES);
        EXPECT_EQ(r.pit, 0);
        EXPECT_EQ(r.worth, met ? guessed : banked + unrepeated.low) << (met ? "met before" : "not met");
        EXPECT_EQ(r.exact, met ? 0 : 1) << (met ? "met before" : "not met");
    }
}

// The game ends at a position's third occurrence, which the endgame table
// knows nothing of: once a position of as many stones as the root has
// occurred twice since the last capture (the root itself here), no worth the
// table gives at that count of stones is a proof. Met once, the same root is
// proven from the table.
TEST(master, a_position_met_twice_makes_the_tables_worth_no_proof)
{
    ASSERT_EQ(endgame_load(TABLE_PATH.c_str(), AWARI_TABLE), 1) << TABLE_PATH;
    const rule_set rules = reading_table(AWARI_RULES);
    model_position root;
    root.pits = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    root.store = {3, 1};
    root.player = 0;
    for (int times : {1, 2}) {
        position p = live_of(root);
        ASSERT_EQ(p.seen.size(), 1u);
        if (times == 2)
            remember_position(p); // as the game notes the root coming up again
        ASSERT_EQ(times_seen(p), times);
        const master_result r = master_analyse(p, rules);
        EXPECT_EQ(r.pit, 0);
        EXPECT_EQ(r.exact, times == 1 ? 1 : 0) << "met " << times << " times";
    }
    endgame_unload();
}

// ---- Proven worths against the game's own count ----

// Plays `start` out master against master under the live rules, the
// repetition end included, and checks every worth the master called proven
// against the final count the game makes for the side that moved. The
// game's end, for the caller.
position play_out_checking_proofs(const position &start, const rule_set &set, const std::string &what)
{
    struct claim {
        int side, worth, ply;
    };
    std::vector<claim> proven;
    position p = start;
    for (int ply = 0; !game_is_done(p, set) && ply < 3000; ++ply) {
        const master_result r = master_analyse(p, set);
        if (r.exact)
            proven.push_back(claim{p.player, r.worth, ply});
        if (play_pit(p, set, r.pit, nullptr) != 1) {
            ADD_FAILURE() << what << ": refused pit " << r.pit;
            return p;
        }
    }
    EXPECT_TRUE(game_is_done(p, set)) << what;
    count_game(p, set, nullptr);
    for (const claim &c : proven)
        EXPECT_EQ(c.worth, p.store[c.side] - p.store[1 - c.side])
            << what << ": proven at ply " << c.ply << " for side " << c.side;
    return p;
}

// Awari: positions where neither side can force an end on its own terms (the
// solver's bounds apart), so the master's games go round until the third
// occurrence ends them; Mancala cannot go round (every lap banks a stone, and
// a move that banks none only carries stones forward), so its endgames end
// by the count. Either way a worth called proven is the one the game counts.
TEST(master, every_proven_worth_is_the_count_the_game_makes)
{
    ASSERT_EQ(endgame_load(TABLE_PATH.c_str(), AWARI_TABLE), 1) << TABLE_PATH;
    const rule_set awari_set = reading_table(AWARI_RULES);
    uint32_t state = 4242;
    int repetitions = 0, games = 0;
    while (games < 40) {
        const model_position m = random_model(state, 3 + (int)(next_random(state) % 6), false);
        if (model_no_move(m))
            continue;
        const bounds b = awari_endgames().position_worth(m);
        if (b.low == b.high)
            continue;
        const position end = play_out_checking_proofs(live_of(m), awari_set, "awari " + describe(m));
        repetitions += end.end_reason == END_REPETITION;
        ++games;
    }
    EXPECT_GT(repetitions, games / 2) << "the cases must go round";

    const rule_set mancala_set = rules_for(RULES_MANCALA);
    for (int n = 0; n < 40; ++n) {
        const model_position m = random_model(state, 6 + (int)(next_random(state) % 9), n % 4 == 0);
        if (!model_no_move(m))
            play_out_checking_proofs(live_of(m), mancala_set, "mancala " + describe(m));
    }
    endgame_unload();
}

// Awari, South to move, stores 0 - 0, South's pit 5 holds 1, North's pits 7,
// 8 and 9 hold 1 each and pit 11 holds 4: whichever way it goes, the game
// goes round and ends by repetition; the hint's worth is the count the game
// makes or a guess.
TEST(master, the_cycle_of_one_against_seven_is_no_draw_by_proof)
{
    ASSERT_EQ(endgame_load(TABLE_PATH.c_str(), AWARI_TABLE), 1) << TABLE_PATH;
    model_position m;
    m.pits = {0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 4};
    const rule_set set = reading_table(AWARI_RULES);
    const position start = live_of(m);
    const master_result first = master_analyse(start, set);
    const position end = play_out_checking_proofs(start, set, "one against seven");
    EXPECT_EQ(end.end_reason, END_REPETITION);
    const int counted = end.store[SOUTH] - end.store[NORTH];
    EXPECT_TRUE(first.exact == 0 || first.worth == counted)
        << "worth " << first.worth << " proven, the game counts " << counted;
    endgame_unload();
}

// Kalah endgames, with and without the empty capture, against the exact
// solver on the model's Kalah: the master proves each worth within its budget,
// and the horizon bounded by the stones left (as a solve runs) proves the
// same, with and without the endgames of up to 8 stones solved in memory.
TEST(master, kalah_endgames_equal_the_exact_solver)
{
    for (int rules : {RULES_KALAH, RULES_KALAH_EMPTY_CAPTURE}) {
        SCOPED_TRACE(rules_for(rules).name);
        exact_solver kalah(model_kalah(rules == RULES_KALAH_EMPTY_CAPTURE));
        uint32_t state = 99u + (uint32_t)rules;
        int checked = 0;
        while (checked < 300) {
            const model_position m = random_model(state, 2 + (int)(next_random(state) % 11), false);
            if (model_over(m, kalah.rules))
                continue;
            ++checked;
            int best = -1000;
            for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit)
                if (model_legal(m, pit, kalah.rules))
                    best = std::max(best, kalah.pit_worth(m, pit).low);
            const int banked = m.store[m.player] - m.store[1 - m.player];
            struct way {
                bool bounded;
                int in_memory;
                const char *name;
            };
            for (const way &w : {way{false, 0, ""}, way{true, 0, ", bounded"},
                                 way{true, 8, ", bounded, endgames in memory"}}) {
                const master_result actual = master_analyse_with_table(
                    live_of(m), rules_for(rules), 5000000, MASTER_TABLE_BITS, w.bounded, w.in_memory);
                ASSERT_EQ(actual.exact, 1) << "position " << checked << w.name;
                EXPECT_EQ(actual.worth, banked + best) << "position " << checked << w.name;
                EXPECT_EQ(kalah.pit_worth(m, actual.pit).low, best) << "position " << checked << w.name;
            }
        }
    }
}

// The endgames a solve keeps in memory, for every rule set whose worth hangs
// on the pits alone (the design's Mancala, Kalah, Kalah with the empty
// capture), against the exact solver on the model's rules; rule sets with a
// repetition or a majority end have none.
TEST(master, endgames_in_memory_equal_the_exact_solver)
{
    for (int rules : {RULES_MANCALA, RULES_KALAH, RULES_KALAH_EMPTY_CAPTURE}) {
        SCOPED_TRACE(rules_for(rules).name);
        ASSERT_TRUE(exact_endgames_fit(rules_for(rules)));
        exact_solver solver(model_rules_of(rules));
        exact_endgames endgames = exact_endgames_for(rules_for(rules), 10);
        uint32_t state = 7u + (uint32_t)rules;
        for (int checked = 0; checked < 400; ++checked) {
            const model_position m = random_model(state, 1 + (int)(next_random(state) % 10), checked % 4 == 0);
            const master_board b = compact_of(m);
            const int actual = exact_endgame_worth(endgames, b);
            const int expected = solver.position_worth(m).low;
            EXPECT_EQ(actual, expected) << describe(m);
        }
    }
    for (int rules : {RULES_AWARI, RULES_OWARE})
        EXPECT_FALSE(exact_endgames_fit(rules_for(rules))) << rules_for(rules).name;
}

} // namespace
