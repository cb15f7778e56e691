// The game as a line of moves from a start: playing along it, going back and
// forth, dropping what could be played again, and telling a legal line from
// one the rules never allow.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "rules/game_line.h"
#include "rules/game_state.h"
#include "rules_model.h"

namespace {

void expect_same(const position &p, const model_position &m, int move)
{
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(p.pits[i], m.pits[i]) << "pit " << i << " after move " << move;
    ASSERT_EQ(p.store[0], m.store[0]) << "after move " << move;
    ASSERT_EQ(p.store[1], m.store[1]) << "after move " << move;
    ASSERT_EQ(p.player, m.player) << "after move " << move;
}

// A random game of at most `length` moves, played on the line and on the
// independent model side by side; the model's positions are returned.
std::vector<model_position> play_random(game_line &line, int rules, int stones, int length,
                                        unsigned seed)
{
    std::mt19937 random(seed);
    start_line(line, rules, stones);
    std::vector<model_position> positions{model_start(stones)};
    // The model knows no repetition rule: the line's third repetition ends it.
    for (int move = 0; move < length && !model_no_move(positions.back()) &&
                       !game_is_done(line.now, rules_for(rules));
         ++move) {
        const model_position &m = positions.back();
        std::vector<int> legal;
        for (int i = 0; i < 6; ++i)
            if (model_legal(m, 6 * m.player + i))
                legal.push_back(6 * m.player + i);
        const int pit = legal[random() % legal.size()];
        const int played = line_play(line, pit, nullptr);
        EXPECT_EQ(played, 1);
        positions.push_back(model_play(m, pit, rules == RULES_MANCALA));
    }
    return positions;
}

TEST(game_line, going_back_and_forth_gives_the_positions_played)
{
    for (int rules : {RULES_AWARI, RULES_MANCALA}) {
        game_line line;
        const std::vector<model_position> positions = play_random(line, rules, 4, 30, 7u + rules);
        const int length = (int)positions.size() - 1;
        expect_same(line.now, positions.back(), length);
        for (int count : {0, 1, length / 2, length - 1, length}) {
            const int moved = line_go_to(line, count);
            ASSERT_EQ(moved, 1);
            expect_same(line.now, positions[count], count);
            EXPECT_EQ(line.played, count);
            EXPECT_EQ((int)line.moves.size(), length); // the rest can be played again
        }
        EXPECT_EQ(line_go_to(line, length + 1), 0);
        EXPECT_EQ(line_go_to(line, -1), 0);
    }
}

TEST(game_line, a_new_move_drops_the_moves_that_could_be_played_again)
{
    game_line line;
    start_line(line, RULES_AWARI, 4);
    ASSERT_EQ(line_play(line, 2, nullptr), 1);
    ASSERT_EQ(line_play(line, 8, nullptr), 1);
    ASSERT_EQ(line_play(line, 3, nullptr), 1);
    ASSERT_EQ(line_go_to(line, 1), 1);
    ASSERT_EQ(line_play(line, 9, nullptr), 1);
    const std::vector<int8_t> expected = {2, 9};
    EXPECT_EQ(line.moves, expected);
    EXPECT_EQ(line.played, 2);
}

TEST(game_line, refused_moves_and_resignation)
{
    game_line line;
    start_line(line, RULES_MANCALA, 4);
    EXPECT_EQ(line_play(line, 7, nullptr), 0); // NORTH's pit while SOUTH is to move
    EXPECT_EQ(line_play(line, MOVE_RESIGN, nullptr), 0);
    EXPECT_TRUE(line.moves.empty());
    ASSERT_EQ(line_resign(line, nullptr), 1);
    // Resigned, to be counted like a game with no legal move.
    EXPECT_EQ(line.now.game_over, GAME_RESIGNED);
    EXPECT_EQ(line.now.store[SOUTH] + line.now.store[NORTH], 0);
    EXPECT_EQ(line_play(line, 2, nullptr), 0); // nothing after the resignation
    EXPECT_EQ(line_resign(line, nullptr), 0);
    ASSERT_EQ(line_finish(line, nullptr), 1);
    EXPECT_EQ(line.now.game_over, GAME_OVER);
    EXPECT_EQ(line.now.end_reason, END_RESIGNED);
    EXPECT_EQ(line.now.store[SOUTH] + line.now.store[NORTH], 48);
    EXPECT_EQ(line_finish(line, nullptr), 0); // counted once
    EXPECT_EQ(line_play(line, 2, nullptr), 0); // nothing after the end
    EXPECT_EQ(line_resign(line, nullptr), 0);
    // The line read back: the resignation is counted at its end.
    const position replayed = line_position_at(line, (int)line.moves.size());
    EXPECT_EQ(replayed.game_over, GAME_OVER);
    EXPECT_EQ(replayed.end_reason, END_RESIGNED);
    // Going back before the resignation takes the count back.
    ASSERT_EQ(line_go_to(line, 0), 1);
    EXPECT_EQ(line.now.game_over, GAME_PLAYING);
    EXPECT_EQ(line.now.store[SOUTH], 0);
}

TEST(game_line, a_finished_line_is_counted_at_its_end)
{
    game_line line;
    const std::vector<model_position> positions = play_random(line, RULES_AWARI, 4, 100000, 3u);
    // Ended by no move or by a third repetition: both count the rows as they stand.
    ASSERT_TRUE(game_is_done(line.now, AWARI_RULES));
    const int finished = line_finish(line, nullptr);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(line_finish(line, nullptr), 0);
    const model_position counted = model_final(positions.back());
    EXPECT_EQ(line.now.store[0], counted.store[0]);
    EXPECT_EQ(line.now.store[1], counted.store[1]);
    // Replayed from the start, the same end.
    const position again = line_position_at(line, line.played);
    EXPECT_EQ(again.game_over, GAME_OVER);
    EXPECT_EQ(again.store[0], counted.store[0]);
}

struct legality_case {
    const char *name;
    int rules;
    int stones;
    std::vector<int8_t> moves;
    int played;
    int legal;
};

std::ostream &operator<<(std::ostream &out, const legality_case &c)
{
    return out << c.name;
}

const legality_case legality_cases[] = {
    {"opening_moves", RULES_AWARI, 4, {2, 8, 3}, 3, 1},
    {"redo_part_kept", RULES_AWARI, 4, {2, 8, 3}, 1, 1},
    {"mancala_extra_turn_then_again", RULES_MANCALA, 4, {2, 3}, 2, 1}, // pit 2 ends in the store
    {"same_side_twice_in_awari", RULES_AWARI, 4, {2, 3}, 2, 0},
    {"empty_pit", RULES_AWARI, 4, {2, 8, 2}, 3, 0},
    {"opponents_pit", RULES_AWARI, 4, {7}, 1, 0},
    {"no_pit_at_all", RULES_AWARI, 4, {13}, 1, 0},
    {"negative_pit", RULES_MANCALA, 4, {-1}, 1, 0},
    {"move_after_resignation", RULES_AWARI, 4, {MOVE_RESIGN, 8}, 2, 0},
    {"played_beyond_the_line", RULES_AWARI, 4, {2}, 2, 0},
    {"played_negative", RULES_AWARI, 4, {2}, -1, 0},
    {"too_few_stones", RULES_AWARI, 3, {}, 0, 0},
    {"too_many_stones", RULES_AWARI, 9, {}, 0, 0},
    {"unknown_rules", 5, 4, {}, 0, 0},
};

struct legality_test : testing::TestWithParam<legality_case> {};

TEST_P(legality_test, only_lines_the_rules_allow_are_legal)
{
    const legality_case &c = GetParam();
    game_line line;
    line.rules = c.rules;
    line.stones = c.stones;
    line.start = start_position(c.stones);
    line.moves = c.moves;
    line.played = c.played;
    const int legal = line_is_legal(line);
    EXPECT_EQ(legal, c.legal);
}

TEST(game_line, a_start_that_is_no_position_of_the_setting_is_refused)
{
    game_line line;
    start_line(line, RULES_AWARI, 4);
    ASSERT_EQ(line_is_legal(line), 1);
    line.start.pits[3] = 5; // a stone from nowhere
    EXPECT_EQ(line_is_legal(line), 0);
    line.start.pits[3] = 4;
    line.start.player = 2;
    EXPECT_EQ(line_is_legal(line), 0);
    line.start.player = NORTH; // any side may begin a line taken up mid-game
    EXPECT_EQ(line_is_legal(line), 1);
    line.start.pits[0] = -1;
    line.start.pits[1] = 5;
    EXPECT_EQ(line_is_legal(line), 0);
    // A set-up start may hold fewer stones than a new game, never more.
    line.start.pits[0] = 0;
    line.start.pits[1] = 4;
    EXPECT_EQ(line_is_legal(line), 1);
    line.start.store[SOUTH] = 5;
    EXPECT_EQ(line_is_legal(line), 0);
}

INSTANTIATE_TEST_SUITE_P(lines, legality_test, testing::ValuesIn(legality_cases),
                         [](const testing::TestParamInfo<legality_case> &info) { return info.param.name; });

} // namespace
