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
#include "cpu/master.h"
#include "cpu/master_board.h"
#include "rules/game_state.h"
#include "rules/position.h"
#include "file_bytes.h"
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

uint32_t next_random(uint32_t &state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A position with `stones` on the board scattered at random, some stores, and
// now and then a row emptied so that must-feed decides.
model_position random_model(uint32_t &state, int stones, bool empty_row)
{
    model_position m;
    m.player = (int)(next_random(state) % 2);
    const int lowest = empty_row ? 6 * m.player : 0;
    const int span = empty_row ? 6 : 12;
    for (int i = 0; i < stones; ++i)
        ++m.pits[(size_t)(lowest + (int)(next_random(state) % (uint32_t)span))];
    m.store[0] = (int)(next_random(state) % 8);
    m.store[1] = (int)(next_random(state) % 8);
    return m;
}

position live_of(const model_position &m)
{
    position p = start_position(0);
    for (int i = 0; i < 12; ++i)
        p.pits[i] = m.pits[(size_t)i];
    p.store[0] = m.store[0];
    p.store[1] = m.store[1];
    p.player = m.player;
    p.seen.clear();
    remember_position(p);
    return p;
}

// ---- The exact solver, from the model alone ----

// The mover's side first: the position as its mover sees it, as side 0.
model_position turned(const model_position &m)
{
    if (m.player == 0)
        return m;
    model_position t;
    for (int i = 0; i < 12; ++i)
        t.pits[(size_t)i] = m.pits[(size_t)((i + 6) % 12)];
    return t;
}

// The solvers see at most 15 stones in a pit: four bits each.
uint64_t code_of(const model_position &m)
{
    uint64_t code = 0;
    for (int pit : m.pits)
        code = code * 16 + (uint64_t)pit;
    return code;
}

// Mancala and Kalah: no position can come back, so a plain search to the end
// with a memory of solved positions gives the worth still to be won by the mover.
struct mancala_solver {
    std::unordered_map<uint64_t, int> known;
    model_rules rules = model_mancala();

    int future(const model_position &m)
    {
        const model_position key = turned(m);
        const uint64_t code = code_of(key);
        const auto found = known.find(code);
        if (found != known.end())
            return found->second;
        int best;
        if (model_over(key, rules)) {
            best = model_row_sum(key, 0) - model_row_sum(key, 1);
        } else {
            best = -1000;
            for (int pit = 0; pit < 6; ++pit) {
                if (!model_legal(key, pit, rules))
                    continue;
                const int v = pit_worth(key, pit);
                if (v > best)
                    best = v;
            }
        }
        known[code] = best;
        return best;
    }
    // What sowing `pit` wins for the mover of key (side 0), to the end.
    int pit_worth(const model_position &key, int pit)
    {
        const model_position next = model_play(key, pit, rules);
        const int gained = next.store[0] - key.store[0];
        const int rest = future(next);
        return next.player == 0 ? gained + rest : gained - rest;
    }
};

// Awari: lines may go round for ever; such a line is worth 0 to both. For
// each threshold t, the positions where the mover can force at least t (F)
// or where the opponent can force at least t against it (G), grown until
// nothing changes. A worth of t > 0 needs an end in sight, so it is found in F.
struct awari_solver {
    std::unordered_map<uint64_t, int> worth; // mover's side first, by code

    void add_level(int stones)
    {
        std::vector<model_position> all;
        model_position m;
        fill(m, 0, stones, all);
        std::unordered_map<uint64_t, size_t> index;
        for (size_t i = 0; i < all.size(); ++i)
            index[code_of(all[i])] = i;
        // Per position: worths of moves that leave this count, and the
        // positions of this count that the other moves lead to.
        struct moves {
            std::vector<int> exact;
            std::vector<size_t> same;
            bool end = false;
            int count = 0;
        };
        std::vector<moves> graph(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            const model_position &p = all[i];
            if (model_no_move(p)) {
                graph[i].end = true;
                graph[i].count = model_row_sum(p, 0) - model_row_sum(p, 1);
                continue;
            }
            for (int pit = 0; pit < 6; ++pit) {
                if (!model_legal(p, pit))
                    continue;
                const model_position next = model_play(p, pit, false);
                const model_position key = turned(next);
                const int gained = next.store[0];
                if (gained > 0)
                    graph[i].exact.push_back(gained - worth.at(code_of(key)));
                else
                    graph[i].same.push_back(index.at(code_of(key)));
            }
        }
        std::vector<int> result(all.size(), 0);
        for (int t = 1; t <= stones; ++t) {
            std::vector<char> f(all.size(), 0), g(all.size(), 0);
            for (bool grew = true; grew;) {
                grew = false;
                for (size_t i = 0; i < all.size(); ++i) {
                    const moves &mv = graph[i];
                    bool in_f, in_g;
                    if (mv.end) {
                        in_f = mv.count >= t;
                        in_g = mv.count <= -t;
                    } else {
                        in_f = false;
                        in_g = true;
                        for (int e : mv.exact) {
                            in_f = in_f || e >= t;
                            in_g = in_g && e <= -t;
                        }
                        for (size_t c : mv.same) {
                            in_f = in_f || g[c];
                            in_g = in_g && f[c];
                        }
                    }
                    if (in_f && !f[i])
                        f[i] = 1, grew = true;
                    if (in_g && !g[i])
                        g[i] = 1, grew = true;
                }
            }
            for (size_t i = 0; i < all.size(); ++i) {
                if (f[i])
                    result[i] = t;
                if (g[i])
                    result[i] = -t;
            }
        }
        for (size_t i = 0; i < all.size(); ++i)
            worth[code_of(all[i])] = result[i];
    }

    static void fill(model_position &m, int pit, int left, std::vector<model_position> &out)
    {
        if (pit == 11) {
            m.pits[11] = left;
            out.push_back(m);
            return;
        }
        for (int a = 0; a <= left; ++a) {
            m.pits[(size_t)pit] = a;
            fill(m, pit + 1, left - a, out);
        }
    }

    int future(const model_position &m) const { return worth.at(code_of(turned(m))); }
    int pit_worth(const model_position &m, int pit) const
    {
        const model_position next = model_play(m, pit, false);
        return next.store[m.player] - m.store[m.player] - future(next);
    }
};

constexpr int SOLVED_STONES = 8;

awari_solver &awari()
{
    static awari_solver solver;
    if (solver.worth.empty())
        for (int stones = 0; stones <= SOLVED_STONES; ++stones)
            solver.add_level(stones);
    return solver;
}

// ---- The compact board against the live rules ----

TEST(master_board, plays_every_pit_as_the_live_rules_do)
{
    uint32_t state = 7;
    for (const rule_set *rules : {&AWARI_RULES, &MANCALA_RULES}) {
        for (int n = 0; n < 20000; ++n) {
            const model_position m =
                random_model(state, 1 + (int)(next_random(state) % 40), n % 5 == 0);
            position live = live_of(m);
            master_board b;
            for (int i = 0; i < 12; ++i)
                b.pits[i] = (int8_t)m.pits[(size_t)i];
            b.store[0] = (int8_t)m.store[0];
            b.store[1] = (int8_t)m.store[1];
            b.player = (int8_t)m.player;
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
    void SetUp() override { ASSERT_EQ(endgame_load(TABLE_PATH.c_str()), 1) << TABLE_PATH; }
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

TEST_P(master_endgames, choice_and_worth_equal_the_exact_solver)
{
    const int rules = GetParam().rules;
    const rule_set set = reading_table(rules_for(rules));
    mancala_solver mancala;
    const std::vector<model_position> positions = endgame_positions(rules);
    ASSERT_GE(positions.size(), 1000u);
    for (const model_position &m : positions) {
        const master_result actual = master_analyse(live_of(m), set, 5000000);

        int best = -1000;
        for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit)
            if (model_legal(m, pit)) {
                const int v = rules == RULES_AWARI ? awari().pit_worth(m, pit)
                                                   : mancala.pit_worth(turned(m), pit % 6);
                best = std::max(best, v);
            }
        const int banked = m.store[m.player] - m.store[1 - m.player];
        std::string where = "pits";
        for (int pit : m.pits)
            where += " " + std::to_string(pit);
        where += " stores " + std::to_string(m.store[0]) + " " + std::to_string(m.store[1]) +
                 " player " + std::to_string(m.player);
        ASSERT_TRUE(model_legal(m, actual.pit)) << where;
        const int chosen = rules == RULES_AWARI ? awari().pit_worth(m, actual.pit)
                                                : mancala.pit_worth(turned(m), actual.pit % 6);
        EXPECT_EQ(chosen, best) << where << ": pit " << actual.pit;
        EXPECT_EQ(actual.exact, 1) << where;
        EXPECT_EQ(actual.worth, banked + best) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(master, master_endgames,
                         testing::Values(endgame_case{"awari", RULES_AWARI},
                                         endgame_case{"mancala", RULES_MANCALA}),
                         [](const testing::TestParamInfo<endgame_case> &info) {
                             return std::string(info.param.name);
                         });

// ---- The table file ----

TEST(endgame_table, every_entry_up_to_eight_stones_equals_the_solver)
{
    ASSERT_EQ(endgame_load(TABLE_PATH.c_str()), 1) << TABLE_PATH;
    const awari_solver &solver = awari();
    size_t checked = 0;
    for (int stones = 0; stones <= SOLVED_STONES; ++stones) {
        std::vector<model_position> all;
        model_position m;
        awari_solver::fill(m, 0, stones, all);
        for (const model_position &p : all) {
            const int expected = solver.worth.at(code_of(p));
            int pits[12];
            for (int i = 0; i < 12; ++i)
                pits[i] = p.pits[(size_t)i];
            int known = 0;
            const int actual = endgame_worth(TABLE_PATH.c_str(), pits, &known);
            ASSERT_EQ(known, 1);
            ASSERT_EQ(actual, expected) << "stones " << stones << " position " << checked;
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
    std::vector<std::string> bad;
    bad.push_back(good.substr(0, good.size() - 1)); // short
    bad.push_back(good);
    bad.back().push_back('\0'); // long
    bad.push_back(good);
    bad.back()[good.size() / 2] ^= 0x10; // a bit flipped in the body
    bad.push_back(good);
    bad.back()[0] = 'X'; // not a table
    for (size_t i = 0; i < bad.size(); ++i) {
        ASSERT_TRUE(write_bytes(path, bad[i]));
        EXPECT_EQ(endgame_load(path.c_str()), 0) << "case " << i;
        int pits[12] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        int known = 1;
        endgame_worth(path.c_str(), pits, &known);
        EXPECT_EQ(known, 0) << "case " << i;
    }
    EXPECT_EQ(endgame_load((dir + "/none.bin").c_str()), 0);
    ASSERT_TRUE(write_bytes(path, good));
    EXPECT_EQ(endgame_load(path.c_str()), 1);
    std::remove(path.c_str());
    endgame_unload();
}

// Without the table the master still plays a legal pit of an Awari endgame.
TEST(endgame_table, the_master_plays_on_without_it)
{
    const std::string dir = make_temp_dir(false);
    const std::string none = dir + "/none.bin";
    EXPECT_EQ(endgame_load(none.c_str()), 0);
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


// Repetition: a position the game has already met (since its last capture) is
// worth nothing more to either side. Here the mover's only pit leads to one met
// earlier, among many others with as many stones, so the move is worth the
// stores alone, where the solver (no repetition before) finds it worth more.
TEST(master, a_position_met_earlier_in_the_game_is_worth_nothing_more)
{
    model_position root;
    root.pits = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    root.store = {3, 1};
    root.player = 0;
    const model_position only_child = model_play(root, 0, false);
    const int banked = 3 - 1;
    const int unrepeated = banked + awari().pit_worth(root, 0);
    ASSERT_NE(unrepeated, banked) << "the case must tell repetition apart";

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
        EXPECT_EQ(r.worth, met ? banked : unrepeated) << (met ? "met before" : "not met");
        EXPECT_EQ(r.exact, 1);
    }
}

// Kalah endgames, with and without the empty capture, against the exact
// solver on the model's Kalah: the master proves each worth within its budget,
// and the horizon bounded by the stones left (as a solve runs) proves the same.
TEST(master, kalah_endgames_equal_the_exact_solver)
{
    for (int rules : {RULES_KALAH, RULES_KALAH_EMPTY_CAPTURE}) {
        SCOPED_TRACE(rules_for(rules).name);
        mancala_solver kalah;
        kalah.rules = model_kalah(rules == RULES_KALAH_EMPTY_CAPTURE);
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
                    best = std::max(best, kalah.pit_worth(turned(m), pit % 6));
            const int banked = m.store[m.player] - m.store[1 - m.player];
            for (bool bounded : {false, true}) {
                const master_result actual = master_analyse_with_table(
                    live_of(m), rules_for(rules), 5000000, MASTER_TABLE_BITS, bounded);
                ASSERT_EQ(actual.exact, 1) << "position " << checked << (bounded ? ", bounded" : "");
                EXPECT_EQ(actual.worth, banked + best) << "position " << checked << (bounded ? ", bounded" : "");
                EXPECT_EQ(kalah.pit_worth(turned(m), actual.pit % 6), best) << "position " << checked;
            }
        }
    }
}

} // namespace
