// The game being played as a line of moves, on its own: real moves played
// one after the other, then taken back and played again turn by turn.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "seen_game.h"

namespace {

// What the game screen tells beyond the board: the latest move of each side
// and how the game ended.
struct told_story {
    int32_t last_pit[2];
    int32_t last_side;
    int32_t end_reason;
};

// The game as the player sees it, with the story told under the board.
struct seen_moment {
    seen_game game;
    told_story story;
};

seen_moment now()
{
    const live_game &game = game_in_play();
    return seen_moment{now_seen(),
                       {{game.last_pit[SOUTH], game.last_pit[NORTH]},
                        game.last_side,
                        game.line.now.end_reason}};
}

// The positions the repetition rule counts: the line's, its start first.
int positions_in_line()
{
    return (int)game_in_play().line.now.seen.size();
}

// The game's changes as its observer hears them: how many counted the game.
int counted_changes = 0;

void note_change(void *, const game_line &, int counted_now)
{
    counted_changes += counted_now;
}

bool operator==(const seen_moment &a, const seen_moment &b)
{
    return a.game == b.game && memcmp(&a.story, &b.story, sizeof a.story) == 0;
}

void PrintTo(const seen_moment &m, std::ostream *os)
{
    const seen_game &g = m.game;
    *os << "player " << g.player << " over " << g.game_over << " stores " << g.store[0] << "/"
        << g.store[1] << " cursors " << g.cursor[0] << "/" << g.cursor[1] << " last side "
        << m.story.last_side << " end " << m.story.end_reason;
}

class history_test : public testing::Test {
protected:
    void SetUp() override
    {
        saved_observer = game_in_play().observer;
        game_in_play().observer.game_changed = note_change;
    }

    void TearDown() override { game_in_play().observer = saved_observer; }

    void begin(int mode, int rules)
    {
        game_state.game_mode = mode;
        game_state.game_rules = rules;
        game_state.init_stones = 4;
        new_game();
        game_state.cpu_side = NORTH;
        seen.assign(1, now());
    }

    // The end, as the game loop asks for it: 1 when the game was counted now.
    static int end_and_count()
    {
        const int before = counted_changes;
        end_game();
        return counted_changes - before;
    }

    // Plays each pit as a player would: the cursor onto its column, then the
    // move; keeps what the game looked like after each.
    void play(const std::vector<int> &pits)
    {
        for (int pit : pits) {
            game_state.cursor[game_state.player] = game_state.player == NORTH ? 11 - pit : pit;
            ASSERT_EQ(live_play(pit), 1) << "pit " << pit;
            seen.push_back(now());
        }
    }

    // Plays the first legal pit from a moving start until the game is done.
    void play_to_the_end()
    {
        for (int turn = 0; !no_move_left(); ++turn) {
            int pit = game_state.player == NORTH ? 6 : 0;
            pit += turn % 6;
            for (int k = 0; k < 6 && !move_is_legal(pit); ++k)
                pit = (game_state.player == NORTH ? 6 : 0) + (pit + 1) % 6;
            play({pit});
        }
    }

    std::vector<seen_moment> seen; // the game after each move, the start first
    play_observer saved_observer{};
};

struct turn_case {
    const char *name;
    int mode;
    std::vector<int> pits;       // a Mancala game's first moves
    std::vector<int> undo_stops; // indices into the positions played, newest first
};

void PrintTo(const turn_case &c, std::ostream *os)
{
    *os << c.name;
}

class undo_stops : public history_test, public testing::WithParamInterface<turn_case> {};

// Undo walks back through the turns of the mode it is given, down to the
// start and no further; redo walks the same turns forward again to the
// newest position. The settings, which say otherwise here, are not asked.
TEST_P(undo_stops, undo_and_redo_walk_whole_turns)
{
    const turn_case &c = GetParam();
    begin(c.mode, RULES_MANCALA);
    play(c.pits);
    game_state.game_mode = MODE_CPU_CPU;
    game_state.cpu_side = SOUTH;
    for (int stop : c.undo_stops) {
        ASSERT_EQ(undo_turn(c.mode, NORTH), 1) << "to " << stop;
        const seen_moment after = now();
        EXPECT_EQ(after, seen[stop]) << "to " << stop;
        EXPECT_EQ(positions_in_line(), stop + 1) << "the repetition rule counts the line played";
    }
    const seen_moment at_start = now();
    EXPECT_EQ(undo_turn(c.mode, NORTH), 0);
    EXPECT_EQ(now(), at_start);

    std::vector<int> forward(c.undo_stops.rbegin() + 1, c.undo_stops.rend());
    forward.push_back((int)c.pits.size());
    for (int stop : forward) {
        ASSERT_EQ(redo_turn(c.mode, NORTH), 1) << "to " << stop;
        const seen_moment after = now();
        EXPECT_EQ(after, seen[stop]) << "to " << stop;
        EXPECT_EQ(positions_in_line(), stop + 1);
    }
    EXPECT_EQ(redo_turn(c.mode, NORTH), 0);
    EXPECT_EQ(now(), seen.back());
}

// Mancala from 4 stones: SOUTH 0; NORTH 8 ends in its store and goes again
// with 7; SOUTH 1 ends in its store and goes again with 5. Sides to move at
// positions 0 to 5: S N N S S N.
INSTANTIATE_TEST_SUITE_P(
    history, undo_stops,
    testing::Values(
        // The computer plays NORTH: its replies, extra turns too, go with the
        // move they answered; the human's own extra turn is a turn of its own.
        turn_case{"human_vs_cpu", MODE_HUMAN_CPU, {0, 8, 7, 1, 5}, {4, 3, 0}},
        turn_case{"human_vs_human", MODE_HUMAN_HUMAN, {0, 8, 7, 1, 5}, {4, 3, 2, 1, 0}}),
    [](const testing::TestParamInfo<turn_case> &info) { return std::string(info.param.name); });

TEST_F(history_test, cpu_vs_cpu_neither_undoes_nor_redoes)
{
    begin(MODE_HUMAN_HUMAN, RULES_MANCALA);
    play({0, 8, 7});
    ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
    game_state.game_mode = MODE_CPU_CPU;
    const seen_moment before = now();
    EXPECT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 0);
    EXPECT_EQ(redo_turn(game_state.game_mode, game_state.cpu_side), 0);
    EXPECT_EQ(now(), before);
}

// Undo after the end takes the count back, to the last turn from which the
// game went on; one redo plays on to the end again, count included.
TEST_F(history_test, undo_takes_back_the_count_of_a_finished_game)
{
    for (int rules : {RULES_AWARI, RULES_MANCALA}) {
        begin(MODE_HUMAN_HUMAN, rules);
        play_to_the_end();
        ASSERT_EQ(end_and_count(), 1);
        const seen_moment ended = now();
        ASSERT_EQ(ended.game.game_over, GAME_OVER);
        EXPECT_EQ(ended.game.store[SOUTH] + ended.game.store[NORTH], 48);
        EXPECT_NE(ended.story.end_reason, END_NONE);
        ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
        EXPECT_EQ(game_state.game_over, GAME_PLAYING);
        // The position the game ended on would only end it again.
        const int stop = (int)seen.size() - 2;
        EXPECT_EQ(now(), seen[stop]);
        ASSERT_EQ(redo_turn(game_state.game_mode, game_state.cpu_side), 1);
        EXPECT_EQ(now(), ended);
    }
}

TEST_F(history_test, a_resignation_is_played_on_the_line_and_can_be_taken_back)
{
    begin(MODE_HUMAN_CPU, RULES_MANCALA);
    play({0, 8, 7});
    resign_game(); // as the options do
    ASSERT_EQ(end_and_count(), 1);
    EXPECT_EQ(game_state.game_over, GAME_OVER);
    EXPECT_EQ(game_in_play().line.now.end_reason, END_RESIGNED);
    EXPECT_EQ(game_in_play().line.moves.back(), MOVE_RESIGN);
    ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
    EXPECT_EQ(now(), seen[3]); // SOUTH to move, as when it resigned
    ASSERT_EQ(redo_turn(game_state.game_mode, game_state.cpu_side), 1);
    EXPECT_EQ(game_in_play().line.now.end_reason, END_RESIGNED);
    EXPECT_EQ(game_state.store[SOUTH] + game_state.store[NORTH], 48);
}

TEST_F(history_test, a_new_move_after_undo_drops_the_line_that_could_be_played_again)
{
    begin(MODE_HUMAN_HUMAN, RULES_MANCALA);
    play({0, 8, 7, 1});
    ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
    ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
    seen.resize(3);
    play({6}); // NORTH plays another pit
    const seen_moment branched = now();
    EXPECT_EQ(redo_turn(game_state.game_mode, game_state.cpu_side), 0);
    ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
    EXPECT_EQ(now(), seen[2]);
    ASSERT_EQ(redo_turn(game_state.game_mode, game_state.cpu_side), 1);
    EXPECT_EQ(now(), branched);
}

TEST_F(history_test, a_refused_move_changes_nothing)
{
    begin(MODE_HUMAN_HUMAN, RULES_AWARI);
    play({2});
    const seen_moment before = now();
    const int own_row = live_play(3);   // SOUTH's pit while NORTH is to move
    const int empty_pit = live_play(2); // emptied by the move
    EXPECT_EQ(own_row + empty_pit, 0);
    EXPECT_EQ(now(), before);
    EXPECT_EQ(game_in_play().line.moves.size(), 1u);
}

// A new game restarts the line: nothing of the old one comes back.
TEST_F(history_test, a_new_game_starts_the_line_afresh)
{
    begin(MODE_HUMAN_HUMAN, RULES_MANCALA);
    play({0, 8, 7});
    game_state.init_stones = 5;
    new_game();
    const seen_moment fresh = now();
    EXPECT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 0);
    EXPECT_EQ(redo_turn(game_state.game_mode, game_state.cpu_side), 0);
    EXPECT_EQ(now(), fresh);
    EXPECT_EQ(game_state.pits[0], 5);
}

// However long the game, undo reaches back to its start.
TEST_F(history_test, a_long_line_is_kept_whole)
{
    begin(MODE_HUMAN_HUMAN, RULES_AWARI);
    play_to_the_end();
    int undone = 0;
    while (undo_turn(game_state.game_mode, game_state.cpu_side))
        ++undone;
    EXPECT_EQ(undone, (int)seen.size() - 1); // every move, one at a time
    EXPECT_EQ(now(), seen[0]);
}

} // namespace
