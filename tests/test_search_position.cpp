// The compact board and its rule hooks, written in live pit numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cpu/search_position.h"
#include "rules/board_coords.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/position.h"
#include "rules/rule_set.h"
#include "test_support.h"

namespace {

using board = std::array<int32_t, 12>;

// The rule set the searches below run under.
int32_t searched_rules = RULES_AWARI;

// Copies the live pits into record 0; the searches run under `rules`.
void set_board(const board &pits, int32_t rules = RULES_AWARI)
{
    searched_rules = rules;
    build_search_position(pits.data());
}

// Count of the current position at a live pit number.
int32_t pit(int p)
{
    const int8_t *c = search_stack[search_depth].counts;
    return p < 6 ? c[5 - p] : c[6 + 11 - p];
}

int32_t store(int side)
{
    return search_stack[search_depth].counts[SEARCH_STORE + side];
}

// The handle of a row index, as the move lists hand it out.
int32_t *row_index(int32_t k)
{
    static int32_t slot;
    slot = k;
    return &slot;
}

// Record 0 is the game in play's position, whatever the screen shows.
TEST(SearchPosition, RecordZeroHoldsReversedRowsAndEmptyStores)
{
    const int32_t pits[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    live_new_game_at(RULES_AWARI, 4, position_at(pits, 9, 4, SOUTH));
    for (int32_t &shown : game_state.pits)
        shown = 0;
    build_search_position();
    const std::vector<int> expected = {6, 5, 4, 3, 2, 1, 12, 11, 10, 9, 8, 7, 0, 0};
    EXPECT_EQ(std::vector<int>(search_stack[0].counts, search_stack[0].counts + 14), expected);
    EXPECT_EQ(search_depth, 0);
}

TEST(SearchPosition, PushCopiesAndPopAbandonsTheCopy)
{
    set_board({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    push_position();
    EXPECT_EQ(search_depth, 1);
    sow_awari(SOUTH, row_index(5)); // pit 0
    EXPECT_EQ(pit(0), 0);
    pop_position();
    EXPECT_EQ(search_depth, 0);
    EXPECT_EQ(pit(0), 4);
    push_position();
    EXPECT_EQ(pit(0), 4); // a sibling starts from the unchanged position
}

TEST(SearchPosition, GenerateListsNonEmptyPitsInRowIndexOrder)
{
    set_board({1, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 5});
    int32_t count = -1;
    int32_t **list = generate_moves(SOUTH, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(*list[0], 2); // pit 3
    EXPECT_EQ(*list[1], 5); // pit 0
    list = generate_moves(NORTH, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(*list[0], 0); // pit 11
    EXPECT_EQ(*list[1], 3); // pit 8

    set_board({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    EXPECT_EQ(generate_moves(SOUTH, &count), nullptr);
    EXPECT_EQ(count, 0);
}

// The search holds on to the moves of every position on its path while it
// lists those of the positions below: each depth's list must stay as it was.
TEST(SearchPosition, ListingDeeperLeavesEveryShallowerListAsItWas)
{
    set_board({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::vector<int32_t **> lists;
    std::vector<std::vector<int32_t>> listed;
    for (int depth = 0; depth < SEARCH_FRAMES; ++depth) {
        if (depth > 0)
            push_position();
        // SOUTH's row indexes holding a stone spell depth + 1 in binary, so
        // no two depths list the same moves.
        int8_t *c = search_stack[search_depth].counts;
        std::vector<int32_t> moves;
        for (int k = 0; k < 6; ++k) {
            c[k] = (int8_t)((depth + 1) >> k & 1);
            if (c[k])
                moves.push_back(k);
        }
        int32_t count = 0;
        lists.push_back(generate_moves(SOUTH, &count));
        ASSERT_EQ(count, (int32_t)moves.size()) << "depth " << depth;
        listed.push_back(moves);
    }
    for (int depth = 0; depth < SEARCH_FRAMES; ++depth) {
        std::vector<int32_t> still;
        for (size_t i = 0; i < listed[depth].size(); ++i)
            still.push_back(*lists[depth][i]);
        EXPECT_EQ(still, listed[depth]) << "depth " << depth;
    }
}

struct sow_case {
    const char *name;
    int32_t rules;
    int32_t side;
    int32_t pit_played;
    board before;
    board after;
    int32_t gained;    // stones added to the mover's store
    int32_t next_side;
};

void PrintTo(const sow_case &c, std::ostream *out)
{
    *out << rules_for(c.rules).name << ", "
         << (c.side == SOUTH ? "SOUTH" : "NORTH") << " plays pit " << c.pit_played;
}

class SearchSowing : public testing::TestWithParam<sow_case> {};

// Moves whose outcome was worked out by hand, each named for what it shows.
TEST_P(SearchSowing, LeavesTheBoardWorkedOutByHand)
{
    const sow_case &c = GetParam();
    set_board(c.before, c.rules);
    const int32_t k = c.side == SOUTH ? 5 - c.pit_played : 11 - c.pit_played;
    int32_t count = 0;
    int32_t **list = generate_moves(c.side, &count);
    int32_t *move = nullptr;
    for (int32_t i = 0; i < count; ++i)
        if (*list[i] == k)
            move = list[i];
    ASSERT_NE(move, nullptr);
    push_position();
    const int32_t next = game_search_hooks(c.rules).apply(c.side, move);
    EXPECT_EQ(next, c.next_side);
    board after{};
    for (int p = 0; p < 12; ++p)
        after[p] = pit(p);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(store(c.side), c.gained);
    EXPECT_EQ(store(1 - c.side), 0);
    pop_position();
}

const sow_case sow_cases[] = {
    // Twelve stones lap the board, skip the origin and make 2 in pit 6.
    {"AwariLapSkipsOriginAndCaptures", RULES_AWARI, SOUTH, 5,
     {0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1}, 2, NORTH},
    // Pit 7 becomes 3 and pit 6 becomes 2: both captured, back to the row's end.
    {"AwariChainRunsBackToRowStart", RULES_AWARI, SOUTH, 5,
     {0, 0, 0, 0, 1, 2, 1, 2, 4, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0}, 5, NORTH},
    // Last stone makes 3 in pit 8, pit 7 holds 2, pit 6 holds 4: the chain stops at 6.
    {"AwariChainStopsAtOtherCount", RULES_AWARI, SOUTH, 5,
     {0, 0, 0, 0, 0, 3, 4, 1, 2, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0}, 5, NORTH},
    // NORTH makes 2 in pit 0; pit 11 (its own) and pit 1 are not taken.
    {"AwariChainNeverWraps", RULES_AWARI, NORTH, 11,
     {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1}, {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0}, 2, SOUTH},
    {"AwariLastStoneInOwnRowTakesNothing", RULES_AWARI, SOUTH, 1,
     {0, 2, 2, 1, 0, 0, 2, 2, 0, 0, 0, 0}, {0, 0, 3, 2, 0, 0, 2, 2, 0, 0, 0, 0}, 0, NORTH},
    {"AwariMayTakeEveryOpponentStone", RULES_AWARI, SOUTH, 4,
     {0, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 2, NORTH},
    // The same grand slam under Oware takes nothing; with a stone left it takes.
    {"OwareGrandSlamTakesNothing", RULES_OWARE, SOUTH, 4,
     {0, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0}, 0, NORTH},
    {"OwareCaptureShortOfAllTakes", RULES_OWARE, SOUTH, 4,
     {0, 0, 0, 0, 2, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, 2, NORTH},
    // The last stone in the empty pit 1, pit 10 across empty: banked alone.
    {"KalahEmptyCaptureBanksTheLastStone", RULES_KALAH_EMPTY_CAPTURE, SOUTH, 0,
     {1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, 1, NORTH},
    {"KalahWithoutEmptyCaptureLeavesIt", RULES_KALAH, SOUTH, 0,
     {1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, 0, NORTH},
    {"MancalaLastStoneInStoreMovesAgain", RULES_MANCALA, SOUTH, 5,
     {0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}, 1, SOUTH},
    {"MancalaNorthIntoItsStoreMovesAgain", RULES_MANCALA, NORTH, 11,
     {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, NORTH},
    {"MancalaPassesStoreIntoOpponentRow", RULES_MANCALA, NORTH, 11,
     {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, SOUTH},
    {"MancalaSouthPit5TwoStones", RULES_MANCALA, SOUTH, 5,
     {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1, NORTH},
    // 13 stones from pit 2: one everywhere, the store too, and the last one in
    // the emptied origin takes itself and pit 9.
    {"MancalaThirteenStonesCaptureFromOrigin", RULES_MANCALA, SOUTH, 2,
     {1, 2, 13, 1, 2, 1, 2, 1, 2, 1, 2, 1}, {2, 3, 0, 2, 3, 2, 3, 2, 3, 0, 3, 2}, 4, NORTH},
    {"MancalaLandingFacingEmptyTakesNothing", RULES_MANCALA, SOUTH, 0,
     {2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0}, 0, NORTH},
    {"MancalaLandingInEmptyOwnPitCaptures", RULES_MANCALA, SOUTH, 0,
     {2, 0, 0, 0, 0, 0, 0, 0, 4, 3, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}, 4, NORTH},
    // NORTH's 9 stones from pit 6: pits 7 to 11, its store, pits 0 to 2.
    {"MancalaSowsThroughOwnStoreOnly", RULES_MANCALA, NORTH, 6,
     {0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1}, 1, SOUTH},
    // SOUTH's 14 stones from pit 4 pass NORTH's store by: pit 11 is followed by pit 0.
    {"MancalaSkipsOpponentStore", RULES_MANCALA, SOUTH, 4,
     {0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1}, 1, NORTH},
};

INSTANTIATE_TEST_SUITE_P(Cases, SearchSowing, testing::ValuesIn(sow_cases),
                         [](const testing::TestParamInfo<sow_case> &info) {
                             return std::string(info.param.name);
                         });

std::string describe(const position &p)
{
    std::ostringstream out;
    out << (p.player == SOUTH ? "SOUTH" : "NORTH") << " to move, pits";
    for (int32_t pit : p.pits)
        out << ' ' << pit;
    out << ", stores " << p.store[SOUTH] << ' ' << p.store[NORTH];
    return out.str();
}

// The compact board holding a live position: each row from its far end.
void load_compact(const position &p)
{
    int8_t *c = search_stack[search_depth].counts;
    for (int i = 0; i < 12; ++i)
        c[i] = (int8_t)p.pits[pit_of_search_index(i)];
    c[SEARCH_STORE + SOUTH] = (int8_t)p.store[SOUTH];
    c[SEARCH_STORE + NORTH] = (int8_t)p.store[NORTH];
}

// What differs between the compact board and a live position, or "".
std::string compact_differs(const position &p)
{
    const int8_t *c = search_stack[search_depth].counts;
    std::ostringstream out;
    for (int i = 0; i < 12; ++i)
        if (c[i] != p.pits[pit_of_search_index(i)])
            out << " pit " << pit_of_search_index(i) << ": " << (int)c[i] << " not "
                << p.pits[pit_of_search_index(i)] << ';';
    for (int side : {SOUTH, NORTH})
        if (c[SEARCH_STORE + side] != p.store[side])
            out << " store " << side << ": " << (int)c[SEARCH_STORE + side] << " not "
                << p.store[side] << ';';
    return out.str();
}

// Positions as games reach them and beyond: 0 to 15 stones a pit, so that
// pits lap the board, with at most the 96 stones of the biggest game.
position random_position(std::mt19937 &rng)
{
    position p = start_position(0);
    std::array<int, 12> order;
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    int left = 96;
    for (int pit : order) {
        p.pits[pit] = std::uniform_int_distribution<int>(0, std::min(15, left))(rng);
        left -= p.pits[pit];
    }
    p.store[SOUTH] = std::uniform_int_distribution<int>(0, left)(rng);
    p.store[NORTH] = std::uniform_int_distribution<int>(0, left - p.store[SOUTH])(rng);
    p.player = std::uniform_int_distribution<int>(SOUTH, NORTH)(rng);
    p.seen.clear();
    remember_position(p);
    return p;
}

// The levels' hooks against the live rules, move by move: every pit the live
// rules allow (the hooks know nothing of must-feed) played on both, from the
// same position, must leave the same pits, stores and side to move.
TEST(SearchSowing, MatchesTheLiveRules)
{
    struct rules_pair {
        int32_t number;
        const rule_set &rules;
    };
    const rules_pair both[] = {{RULES_AWARI, AWARI_RULES},
                               {RULES_MANCALA, MANCALA_RULES},
                               {RULES_OWARE, rules_for(RULES_OWARE)},
                               {RULES_KALAH, rules_for(RULES_KALAH)},
                               {RULES_KALAH_EMPTY_CAPTURE, rules_for(RULES_KALAH_EMPTY_CAPTURE)}};
    for (const rules_pair &r : both) {
        SCOPED_TRACE(r.rules.name);
        const search_hook_table hooks = game_search_hooks(r.number);
        std::mt19937 rng(20240611u + (unsigned)r.number);
        int moves = 0, laps = 0, banked = 0, extra_turns = 0;
        for (int n = 0; n < 3000; ++n) {
            const position start = random_position(rng);
            const int side = start.player;
            // Where a rule set ends the game early (Kalah's empty row) the hooks list nothing.
            if (game_is_done(start, r.rules)) {
                set_board({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, r.number);
                load_compact(start);
                int32_t none = -1;
                EXPECT_TRUE(hooks.generate(side, &none) == nullptr || !r.rules.ends_when_a_row_empties)
                    << describe(start);
                continue;
            }
            set_board({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, r.number); // lists and depth set up
            load_compact(start);
            int32_t count = 0;
            int32_t **list = hooks.generate(side, &count);
            for (int pit = row_start(side); pit < row_start(side) + 6; ++pit) {
                if (!pit_is_legal(start, r.rules, pit))
                    continue;
                int32_t *move = nullptr;
                for (int32_t i = 0; i < count; ++i)
                    if (pit_of_search_index(6 * side + *list[i]) == pit)
                        move = list[i];
                ASSERT_NE(move, nullptr)
                    << "no compact move for pit " << pit << "; " << describe(start);

                position live = start;
                ASSERT_EQ(play_pit(live, r.rules, pit, nullptr), 1);
                hooks.push();
                const int32_t next = hooks.apply(side, move);
                const std::string differs = compact_differs(live);
                hooks.pop();
                ASSERT_EQ(differs, "") << "pit " << pit << " played from " << describe(start);
                ASSERT_EQ(next, live.player) << "pit " << pit << " played from " << describe(start);
                ASSERT_EQ(compact_differs(start), "") << "pop left the played position";

                ++moves;
                laps += start.pits[pit] >= 12;
                banked += live.store[side] != start.store[side];
                extra_turns += live.player == side;
            }
        }
        // The positions reach what the rules do on the way: laps, stones banked
        // and, where the rules give them, extra turns.
        EXPECT_GT(moves, 5000);
        EXPECT_GT(laps, 100);
        EXPECT_GT(banked, 1000);
        EXPECT_EQ(extra_turns > 100, r.rules.store_gives_extra_turn != 0);
    }
}

TEST(SearchPosition, EvaluationSweepsAFinishedPosition)
{
    // NORTH's row empty: SOUTH's 7 stones go to SOUTH, 3 + 7 against 5.
    set_board({1, 0, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0});
    int8_t *c = search_stack[0].counts;
    c[SEARCH_STORE + SOUTH] = 3;
    c[SEARCH_STORE + NORTH] = 5;
    EXPECT_EQ(evaluate_position(SOUTH), 5);
    EXPECT_EQ(store(SOUTH), 10);
    for (int p = 0; p < 12; ++p)
        EXPECT_EQ(pit(p), 0);

    // One stone left in NORTH's row: nothing moves.
    set_board({1, 0, 2, 0, 4, 0, 0, 0, 0, 1, 0, 0});
    c[SEARCH_STORE + SOUTH] = 3;
    c[SEARCH_STORE + NORTH] = 5;
    EXPECT_EQ(evaluate_position(SOUTH), -2);
    EXPECT_EQ(evaluate_position(NORTH), 2);
    EXPECT_EQ(store(SOUTH), 3);
    EXPECT_EQ(pit(9), 1);
}

TEST(SearchPosition, SweepGivesEachRowToItsOwner)
{
    set_board({0, 0, 0, 0, 0, 0, 2, 0, 5, 0, 0, 0});
    sweep_rows();
    EXPECT_EQ(store(SOUTH), 0);
    EXPECT_EQ(store(NORTH), 7);
}

TEST(SearchPosition, KeyHoldsThePitsAndBanksTheStores)
{
    // Two boards alike but for their stores share a key; the stores are banked.
    set_board({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    search_key plain;
    EXPECT_EQ(position_key(SOUTH, &plain), 0);
    int8_t *c = search_stack[0].counts;
    c[SEARCH_STORE + SOUTH] = 9;
    c[SEARCH_STORE + NORTH] = 4;
    search_key stored;
    const int32_t south_banked = position_key(SOUTH, &stored);
    const int32_t north_banked = position_key(NORTH, &stored);
    EXPECT_EQ(south_banked, 5);
    EXPECT_EQ(north_banked, -5);
    EXPECT_EQ(stored.words[0], plain.words[0]);
    EXPECT_EQ(stored.words[1], plain.words[1]);

    // Any one pit more and the key differs.
    for (int p = 0; p < 12; ++p) {
        board pits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        ++pits[p];
        set_board(pits);
        search_key other;
        position_key(SOUTH, &other);
        EXPECT_TRUE(other.words[0] != plain.words[0] || other.words[1] != plain.words[1])
            << "pit " << p;
    }
}

struct order_case {
    const char *name;
    int32_t rules;
    int32_t side;
    board pits;
    std::vector<int32_t> pits_in_order; // live pit numbers, first tried first
};

void PrintTo(const order_case &c, std::ostream *out)
{
    *out << c.name;
}

class SearchOrdering : public testing::TestWithParam<order_case> {};

TEST_P(SearchOrdering, PutsTheMostPromisingMovesFirst)
{
    const order_case &c = GetParam();
    set_board(c.pits, c.rules);
    int32_t count = 0;
    int32_t **list = generate_moves(c.side, &count);
    (c.rules == RULES_AWARI ? order_awari : order_mancala)(c.side, list, count);
    std::vector<int32_t> pits;
    for (int32_t i = 0; i < count; ++i)
        pits.push_back(c.side == SOUTH ? 5 - *list[i] : 11 - *list[i]);
    EXPECT_EQ(pits, c.pits_in_order);
    // Still the listed handles, each pointing at its own slot.
    EXPECT_EQ(list, move_lists[0]);
}

const order_case order_cases[] = {
    // No capture anywhere: the list order stays (pits 5 down to 0).
    {"AwariQuietKeepsListOrder", RULES_AWARI, SOUTH,
     {1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 4, 4}, {5, 4, 3, 2, 1, 0}},
    // Pit 5 (1 stone) makes 2 in pit 6 and takes 2; pit 4 (3 stones) makes
    // 2 in pit 6 and 3 in pit 7 and takes 5, so it goes first.
    {"AwariBiggerCaptureFirst", RULES_AWARI, SOUTH,
     {0, 0, 0, 1, 3, 1, 1, 2, 0, 0, 0, 0}, {4, 5, 3}},
    // NORTH: pit 6 (6 stones) ends with 2 in pit 0 and takes it; pit 11
    // (3 stones) ends in empty pit 2.
    {"AwariNorthCaptureFirst", RULES_AWARI, NORTH,
     {1, 3, 0, 0, 0, 0, 6, 0, 0, 0, 0, 3}, {6, 11}},
    // Pit 5 (1 stone) and pit 3 (3 stones) end in the store: they go before
    // pit 4, which ends in pit 5; then the rest in list order.
    {"MancalaStoreEndingsFirst", RULES_MANCALA, SOUTH,
     {1, 2, 1, 3, 1, 1, 4, 4, 4, 4, 4, 4}, {5, 3, 4, 2, 1, 0}},
    // Pit 0 (2 stones) ends in empty pit 2 facing pit 9 (5 stones): a capture.
    {"MancalaCaptureBeforeQuietMoves", RULES_MANCALA, SOUTH,
     {2, 0, 0, 0, 0, 2, 4, 4, 4, 5, 4, 4}, {0, 5}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SearchOrdering, testing::ValuesIn(order_cases),
                         [](const testing::TestParamInfo<order_case> &info) {
                             return std::string(info.param.name);
                         });

TEST(SearchPosition, SearchPrefersTheMoveThatLeavesTheOpponentStarved)
{
    // Pit 5 feeds NORTH (worth 0); pit 0 leaves NORTH's row empty, so the
    // position is swept and worth 2, though the live rules refuse that move.
    set_board({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    srand(11);
    int32_t *move = run_search(SOUTH, 1, searched_rules);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(*move, 5);
    EXPECT_TRUE(rand_calls_since(11, 0));
    EXPECT_EQ(search_depth, 0);
    EXPECT_EQ(pit(0), 1); // record 0 still holds the live board
}

TEST(SearchPosition, OpeningsAtLevelOneTossForEveryTie)
{
    struct opening {
        int32_t rules;
        int32_t side;
        int tosses;
        int32_t all_odd;  // row index chosen when every toss is odd
        int32_t all_even;
    };
    // Awari: all six moves worth 0. Mancala: four moves worth 1, then two worth 0.
    const opening openings[] = {{RULES_AWARI, SOUTH, 5, 5, 0},
                                {RULES_AWARI, NORTH, 5, 5, 0},
                                {RULES_MANCALA, SOUTH, 3, 3, 0},
                                {7, NORTH, 3, 3, 0}}; // any non-zero rules play Mancala
    for (const opening &o : openings) {
        set_board({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, o.rules);
        for (unsigned seed = 1; seed <= 400; ++seed) {
            srand(seed);
            int odd = 0;
            for (int i = 0; i < o.tosses; ++i)
                odd += rand() & 1;
            if (odd != 0 && odd != o.tosses)
                continue;
            srand(seed);
            int32_t *move = run_search(o.side, 1, searched_rules);
            ASSERT_NE(move, nullptr);
            EXPECT_EQ(*move, odd ? o.all_odd : o.all_even) << o.rules << " seed " << seed;
            EXPECT_TRUE(rand_calls_since(seed, o.tosses)) << o.rules;
        }
    }
}

} // namespace
