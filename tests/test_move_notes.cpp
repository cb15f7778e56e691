// The turns, captures, extra turns and endings the players are told of, checked
// against the independent rules model over whole random games and against
// hand-made cases.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rules/game_line.h"
#include "rules/game_state.h"
#include "rules/move_notes.h"
#include "rules_model.h"

namespace {

std::string side_word(int side)
{
    return side ? "North" : "South";
}

// Letters in sowing order: SOUTH's A to F from the left of the screen,
// NORTH's a to f from the right (a is the pit after F).
std::string screen_pit(int pit)
{
    return std::string(1, (char)(pit < 6 ? 'A' + pit : 'a' + (pit - 6)));
}

// Stones a Mancala sowing of `stones` from `pit` drops into the mover's store:
// the store lies `to_store` steps along, then once every 13.
int stones_into_store(int side, int pit, int stones)
{
    const int to_store = 6 * side + 5 - pit + 1;
    return stones < to_store ? 0 : 1 + (stones - to_store) / 13;
}

struct expected_move {
    int pit, captured;
    bool extra;
};

struct expected_turn {
    int side;
    std::vector<expected_move> moves;
};

struct model_game {
    game_line line;
    std::vector<expected_turn> turns;
    model_position end;
    bool over = false;
};

// A random game to its end (or `limit` moves), played on the model and on a
// game line side by side; the turns as the model sees them.
model_game random_game(int rules, int stones, unsigned seed, int limit)
{
    const bool mancala = rules == RULES_MANCALA;
    std::mt19937 rng(seed);
    model_game g;
    start_line(g.line, rules, stones);
    model_position p = model_start(stones);
    for (int n = 0; n < limit && !model_no_move(p); ++n) {
        if (line_finish(g.line, nullptr))
            break; // ended by repetition, which the model does not follow
        std::vector<int> legal;
        for (int pit = 6 * p.player; pit < 6 * p.player + 6; ++pit)
            if (model_legal(p, pit))
                legal.push_back(pit);
        const int pit = legal[rng() % legal.size()];
        const model_position next = model_play(p, pit, mancala);
        int captured = next.store[p.player] - p.store[p.player];
        if (mancala)
            captured -= stones_into_store(p.player, pit, p.pits[pit]);
        // The mover goes again only when it has a legal move; otherwise the game ends.
        const bool extra = next.player == p.player && !model_no_move(next);
        if (g.turns.empty() || g.turns.back().side != p.player || !g.turns.back().moves.back().extra)
            g.turns.push_back(expected_turn{p.player, {}});
        g.turns.back().moves.push_back(expected_move{pit, captured, extra});
        EXPECT_EQ(line_play(g.line, pit, nullptr), 1);
        p = next;
    }
    g.end = p;
    g.over = model_no_move(p);
    return g;
}

std::string expected_list_line(int number, const expected_turn &t)
{
    std::string text = std::to_string(number) + ". " + side_word(t.side);
    for (size_t i = 0; i < t.moves.size(); ++i) {
        text += (i ? ", " : " ") + screen_pit(t.moves[i].pit);
        if (t.moves[i].captured)
            text += "+" + std::to_string(t.moves[i].captured);
    }
    return text;
}

std::string expected_played(const expected_turn &t)
{
    std::string text = side_word(t.side) + " played ";
    for (size_t i = 0; i < t.moves.size(); ++i)
        text += (i ? ", " : "") + screen_pit(t.moves[i].pit);
    return text;
}

struct game_case {
    int rules, stones;
};

class WholeGames : public testing::TestWithParam<game_case> {};

} // namespace

// Every turn of many whole games: the list's numbered lines, the event line's
// "played" and its captures and extra turns, and the reason the game ended.
TEST_P(WholeGames, TurnsCapturesAndEndingsFollowTheModel)
{
    const game_case c = GetParam();
    int captures_seen = 0, extra_turns_seen = 0, endings_seen = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const model_game g = random_game(c.rules, c.stones, seed, 400);
        const std::vector<turn_note> turns = line_turns(g.line);
        const std::vector<std::string> lines = move_list_lines(g.line);
        ASSERT_EQ(turns.size(), g.turns.size()) << "seed " << seed;
        // Numbered as the records number them: SOUTH's turn and NORTH's answer share one.
        int number = 0;
        for (size_t i = 0; i < turns.size(); ++i) {
            const expected_turn &want = g.turns[i];
            number += i == 0 || want.side == 0;
            EXPECT_EQ(lines[i], expected_list_line(number, want)) << "seed " << seed;
            EXPECT_EQ(turn_played_text(turns[i]), expected_played(want));
            std::string events;
            int captured = 0;
            bool extra = false;
            for (const expected_move &m : want.moves) {
                captured += m.captured;
                extra = extra || m.extra;
            }
            // One extra turn told once; a capture of the move after it follows it.
            const std::string extra_text = "Extra turn for " + side_word(want.side);
            const std::string capture_text = side_word(want.side) + " captures ";
            const std::string got = turn_events_text(turns[i]);
            EXPECT_EQ(got.find(extra_text) != std::string::npos, extra) << got << " seed " << seed;
            if (captured) {
                const size_t at = got.find(capture_text);
                ASSERT_NE(at, std::string::npos) << got;
                int told = 0;
                for (size_t k = at; k != std::string::npos;
                     k = got.find(capture_text, k + 1)) {
                    told += std::stoi(got.substr(k + capture_text.size()));
                }
                EXPECT_EQ(told, captured) << got;
                ++captures_seen;
            } else {
                EXPECT_EQ(got.find("captures"), std::string::npos) << got;
            }
            extra_turns_seen += extra;
        }
        if (g.over) {
            ++endings_seen;
            ASSERT_EQ(lines.size(), turns.size() + 2);
            const model_position counted = model_final(g.end);
            const int s = counted.store[0], n = counted.store[1];
            const std::string result = s == n  ? "Draw " + std::to_string(s) + " - " + std::to_string(n)
                                       : s > n ? "South wins " + std::to_string(s) + " - " + std::to_string(n)
                                               : "North wins " + std::to_string(n) + " - " + std::to_string(s);
            EXPECT_EQ(lines[turns.size()], result);
            const int mover = g.end.player;
            EXPECT_EQ(lines[turns.size() + 1],
                      model_row_sum(g.end, mover) == 0
                          ? side_word(mover) + " has no stones"
                          : side_word(mover) + " cannot feed " + side_word(1 - mover));
        }
    }
    EXPECT_GT(captures_seen, 0);
    EXPECT_GT(endings_seen, 0);
    if (c.rules == RULES_MANCALA) {
        EXPECT_GT(extra_turns_seen, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(RulesAndStones, WholeGames,
                         testing::Values(game_case{RULES_AWARI, 4}, game_case{RULES_AWARI, 6},
                                         game_case{RULES_MANCALA, 4}, game_case{RULES_MANCALA, 6}),
                         [](const testing::TestParamInfo<game_case> &info) {
                             return std::string(info.param.rules ? "Mancala" : "Awari") +
                                    std::to_string(info.param.stones);
                         });

// Mancala from 4 stones: SOUTH's pit 2 ends in its store (3, 4, 5, store), so
// its next move belongs to the same turn; undone moves are not listed.
TEST(MoveList, ExtraTurnGroupsMovesAndUndoneMovesAreLeftOut)
{
    game_line line;
    start_line(line, RULES_MANCALA, 4);
    ASSERT_EQ(line_play(line, 2, nullptr), 1);
    EXPECT_EQ(move_list_lines(line), std::vector<std::string>{"1. South C"});
    EXPECT_EQ(turn_events_text(line_turns(line)[0]), "Extra turn for South");
    // Pit 5 now holds 5: store, then NORTH's pits 6 to 9.
    ASSERT_EQ(line_play(line, 5, nullptr), 1);
    // NORTH's pit 11 (screen column 0, "f") holds 4; its turn answers SOUTH's, under the same number.
    ASSERT_EQ(line_play(line, 11, nullptr), 1);
    EXPECT_EQ(move_list_lines(line), (std::vector<std::string>{"1. South C, F", "1. North f"}));
    // f sowed its store, A, B and C; A's 5 end in SOUTH's emptied F, across
    // from a's 5: both taken, 6 in all. SOUTH's next turn starts pair 2.
    ASSERT_EQ(line_play(line, 0, nullptr), 1);
    EXPECT_EQ(move_list_lines(line),
              (std::vector<std::string>{"1. South C, F", "1. North f", "2. South A+6"}));
    ASSERT_EQ(line_go_to(line, 2), 1);
    EXPECT_EQ(move_list_lines(line), std::vector<std::string>{"1. South C, F"});
}

TEST(MoveList, ResignationIsATurnAndTheEndIsTold)
{
    game_line line;
    start_line(line, RULES_AWARI, 4);
    ASSERT_EQ(line_play(line, 0, nullptr), 1);
    ASSERT_EQ(line_resign(line, nullptr), 1);
    // Awari: SOUTH sowed 1 to 4 from its pit 0; the board holds 24 in each row at the count.
    EXPECT_EQ(move_list_lines(line), (std::vector<std::string>{
                                         "1. South A", "1. North resigns", "Draw 24 - 24",
                                         "Ended by resignation"}));
}

// Oware: SOUTH's F (pit 5) makes NORTH's only stones 2 and 3, every stone
// it has: the grand slam takes nothing, which the turn and the list tell.
TEST(MoveList, AGrandSlamIsToldAsTakingNothing)
{
    position start = start_position(0);
    const int pits[12] = {1, 0, 0, 0, 0, 2, 1, 2, 0, 0, 0, 0};
    for (int pit = 0; pit < 12; ++pit)
        start.pits[pit] = pits[pit];
    start.seen.clear();
    remember_position(start);
    game_line line;
    start_line_at(line, RULES_OWARE, 4, start);
    ASSERT_EQ(line_play(line, 5, nullptr), 1);
    EXPECT_EQ(move_list_lines(line), std::vector<std::string>{"1. South F (grand slam, nothing taken)"});
    EXPECT_EQ(turn_events_text(line_turns(line)[0]), "Grand slam takes nothing");
    // Under the design's Awari the same move takes both pits, and North, left
    // with nothing, cannot move: South banks its last stone too.
    start_line_at(line, RULES_AWARI, 4, start);
    ASSERT_EQ(line_play(line, 5, nullptr), 1);
    EXPECT_EQ(move_list_lines(line), (std::vector<std::string>{"1. South F+5", "South wins 6 - 0",
                                                               "North has no stones"}));
}

TEST(EndReason, HandMadeEndings)
{
    EXPECT_EQ(end_reason_text(END_NO_MOVE, NORTH, 4), "North cannot feed South");
    EXPECT_EQ(end_reason_text(END_NO_MOVE, SOUTH, 0), "South has no stones");
    EXPECT_EQ(end_reason_text(END_REPETITION, SOUTH, 3), "Ended by repetition");
    EXPECT_EQ(end_reason_text(END_MAJORITY, SOUTH, 3), "Ended by a majority");
    // The row of the side not to move emptied (Kalah).
    EXPECT_EQ(end_reason_text(END_ROW_EMPTY, SOUTH, 3), "North has no stones");
    EXPECT_EQ(end_reason_text(END_NONE, SOUTH, 3), "");
}

// A set-up board is named before the moves, its rows as the screen shows
// them (NORTH's pits 11 down to 6 from the left); a new game's start is not.
TEST(MoveList, SetUpStartIsShownRowByRow)
{
    game_line line;
    start_line(line, RULES_MANCALA, 4);
    EXPECT_TRUE(set_up_start_lines(line).empty());
    position start = start_position(0);
    const int pits[12] = {0, 2, 0, 0, 0, 11, 0, 0, 0, 0, 3, 1};
    for (int pit = 0; pit < 12; ++pit)
        start.pits[pit] = pits[pit];
    start.store[SOUTH] = 7;
    start.store[NORTH] = 24;
    start.player = NORTH;
    start.seen.clear();
    remember_position(start);
    start_line_at(line, RULES_MANCALA, 4, start);
    const std::vector<std::string> lines = set_up_start_lines(line);
    const std::vector<std::string> expected = {"Set up board, North to move:",
                                               "  North  1  3  0  0  0  0  store 24",
                                               "  South  0  2  0  0  0 11  store 07"};
    EXPECT_EQ(lines, expected);
}
