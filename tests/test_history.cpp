// The line of play on its own: hand-made positions noted one after the
// other, then taken back and played again turn by turn.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/history.h"
#include "rules/game_state.h"
#include "rules/repetition.h"

namespace {

// A made-up position: `tag` makes it unique (and sets the stores unless
// `store` does), `stuck` leaves the side to move without a stone in its row.
struct made_position {
    int player;
    int tag;
    bool stuck = false;
    int store = -1;
};

void set_position(const made_position &p)
{
    game_state.game_over = GAME_PLAYING;
    game_state.player = p.player;
    for (int pit = 0; pit < 12; ++pit)
        game_state.pits[pit] = 1 + (pit + p.tag) % 3;
    if (p.stuck)
        for (int pit = 0; pit < 6; ++pit)
            game_state.pits[p.player == NORTH ? 11 - pit : pit] = 0;
    game_state.store[SOUTH] = p.store < 0 ? p.tag : p.store;
    game_state.store[NORTH] = p.store < 0 ? 2 * p.tag : p.store;
    // Cursors and story differ from position to position too.
    game_state.cursor[SOUTH] = p.tag % 6;
    game_state.cursor[NORTH] = (p.tag + 3) % 6;
    game_story.last_side = p.tag == 0 ? -1 : 1 - p.player;
    game_story.last_pit[SOUTH] = p.tag % 6;
    game_story.last_pit[NORTH] = 6 + p.tag % 6;
    game_story.end_reason = END_NONE;
}

// The game as the history keeps it: everything but the settings.
struct seen_game {
    int32_t game_over, player, cursor[2], store[2], pits[12];
    story_record story;
};

seen_game now()
{
    seen_game g;
    g.game_over = game_state.game_over;
    g.player = game_state.player;
    memcpy(g.cursor, game_state.cursor, sizeof g.cursor);
    memcpy(g.store, game_state.store, sizeof g.store);
    memcpy(g.pits, game_state.pits, sizeof g.pits);
    g.story = game_story;
    return g;
}

bool operator==(const seen_game &a, const seen_game &b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

void PrintTo(const seen_game &g, std::ostream *os)
{
    *os << "player " << g.player << " over " << g.game_over << " stores " << g.store[0] << "/"
        << g.store[1] << " cursors " << g.cursor[0] << "/" << g.cursor[1];
}

class history_test : public testing::Test {
protected:
    void SetUp() override
    {
        new_game();
        game_state.cpu_side = NORTH;
    }

    // Records each position in turn as a move would, notes it as the loop
    // does after every move, and keeps what the game looked like at each.
    void play_line(const std::vector<made_position> &line)
    {
        seen.clear();
        for (size_t i = 0; i < line.size(); ++i) {
            set_position(line[i]);
            if (i == 0) {
                clear_positions();
                record_position();
                history_start();
            } else {
                record_position();
                history_note();
            }
            seen.push_back(now());
        }
    }

    // Ends the game on the last position, as end_game would, and notes it.
    void end_here(int reason)
    {
        game_state.store[SOUTH] += 5;
        game_state.game_over = GAME_OVER;
        game_story.end_reason = reason;
        history_note();
        seen.push_back(now());
    }

    std::vector<seen_game> seen; // the game after each noted position
};

struct turn_case {
    const char *name;
    int mode;
    std::vector<made_position> line;
    std::vector<int> undo_stops; // indices into the line, newest first
};

void PrintTo(const turn_case &c, std::ostream *os)
{
    *os << c.name;
}

class undo_stops : public history_test, public testing::WithParamInterface<turn_case> {};

// Undo walks back through the turns of the mode, down to the start and no
// further; redo walks the same turns forward again to the newest position.
TEST_P(undo_stops, undo_and_redo_walk_whole_turns)
{
    const turn_case &c = GetParam();
    game_state.game_mode = c.mode;
    play_line(c.line);
    for (int stop : c.undo_stops) {
        ASSERT_EQ(undo_turn(), 1) << "to " << stop;
        const seen_game after = now();
        EXPECT_EQ(after, seen[stop]) << "to " << stop;
    }
    const seen_game at_start = now();
    EXPECT_EQ(undo_turn(), 0);
    EXPECT_EQ(now(), at_start);

    std::vector<int> forward(c.undo_stops.rbegin() + 1, c.undo_stops.rend());
    forward.push_back((int)c.line.size() - 1);
    for (int stop : forward) {
        ASSERT_EQ(redo_turn(), 1) << "to " << stop;
        const seen_game after = now();
        EXPECT_EQ(after, seen[stop]) << "to " << stop;
    }
    EXPECT_EQ(redo_turn(), 0);
    EXPECT_EQ(now(), seen.back());
}

INSTANTIATE_TEST_SUITE_P(
    history, undo_stops,
    testing::Values(
        // The computer plays NORTH: its replies, extra turns too, go with the move they answered.
        turn_case{"human_vs_cpu",
                  MODE_HUMAN_CPU,
                  {{SOUTH, 0}, {NORTH, 1}, {SOUTH, 2}, {NORTH, 3}, {NORTH, 4}, {SOUTH, 5}},
                  {2, 0}},
        // The human's own extra turn is a turn of its own.
        turn_case{"human_vs_cpu_extra_turn",
                  MODE_HUMAN_CPU,
                  {{SOUTH, 0}, {SOUTH, 1}, {NORTH, 2}, {SOUTH, 3}},
                  {1, 0}},
        turn_case{"human_vs_human",
                  MODE_HUMAN_HUMAN,
                  {{SOUTH, 0}, {NORTH, 1}, {NORTH, 2}, {SOUTH, 3}},
                  {2, 1, 0}}),
    [](const testing::TestParamInfo<turn_case> &info) { return std::string(info.param.name); });

TEST_F(history_test, cpu_vs_cpu_neither_undoes_nor_redoes)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    play_line({{SOUTH, 0}, {NORTH, 1}, {SOUTH, 2}});
    ASSERT_EQ(undo_turn(), 1);
    game_state.game_mode = MODE_CPU_CPU;
    const seen_game before = now();
    EXPECT_EQ(undo_turn(), 0);
    EXPECT_EQ(redo_turn(), 0);
    EXPECT_EQ(now(), before);
}

struct ending_case {
    const char *name;
    int reason;
    bool stuck; // the side to move had no stone left
    int undo_to;
};

void PrintTo(const ending_case &c, std::ostream *os)
{
    *os << c.name;
}

class undo_ending : public history_test, public testing::WithParamInterface<ending_case> {};

// Undo after the end takes the count back: to the position the game was
// resigned in, or to the turn before the position that ended it.
TEST_P(undo_ending, undo_takes_back_the_count)
{
    const ending_case &c = GetParam();
    game_state.game_mode = MODE_HUMAN_CPU;
    play_line({{SOUTH, 0}, {NORTH, 1}, {SOUTH, 2}, {NORTH, 3}, {SOUTH, 4, c.stuck}});
    end_here(c.reason);
    ASSERT_EQ(undo_turn(), 1);
    EXPECT_EQ(now(), seen[c.undo_to]);
    EXPECT_EQ(game_state.game_over, GAME_PLAYING);
    // One redo plays on to the end again, count included.
    ASSERT_EQ(redo_turn(), 1);
    EXPECT_EQ(now(), seen.back());
}

INSTANTIATE_TEST_SUITE_P(
    history, undo_ending,
    testing::Values(ending_case{"no_move", END_NO_MOVE, true, 2},
                    ending_case{"repetition", END_REPETITION, false, 2},
                    ending_case{"resigned", END_RESIGNED, false, 4}),
    [](const testing::TestParamInfo<ending_case> &info) { return std::string(info.param.name); });

TEST_F(history_test, a_new_move_after_undo_drops_the_line_that_could_be_played_again)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    play_line({{SOUTH, 0}, {NORTH, 1}, {SOUTH, 2}, {NORTH, 3}});
    ASSERT_EQ(undo_turn(), 1);
    ASSERT_EQ(undo_turn(), 1);
    set_position({SOUTH, 7});
    record_position();
    history_note();
    const seen_game branched = now();
    EXPECT_EQ(redo_turn(), 0);
    EXPECT_EQ(game_history.count, 3);
    ASSERT_EQ(undo_turn(), 1);
    EXPECT_EQ(now(), seen[1]);
    ASSERT_EQ(redo_turn(), 1);
    EXPECT_EQ(now(), branched);
}

TEST_F(history_test, moving_a_cursor_is_not_a_move)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    play_line({{SOUTH, 0}, {NORTH, 1}});
    game_state.cursor[NORTH] = (game_state.cursor[NORTH] + 1) % 6;
    history_note();
    EXPECT_EQ(game_history.count, 2);
    ASSERT_EQ(undo_turn(), 1);
    EXPECT_EQ(now(), seen[0]);
}

// The repetition rule counts the positions of the line played: an undo
// forgets those taken back, a redo counts them again.
TEST_F(history_test, repetition_table_follows_the_line)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    // Stores unchanged, as in a line of moves without captures.
    const made_position a = {SOUTH, 0, false, 3}, b = {NORTH, 1, false, 3};
    play_line({a, b, a, b, a});
    EXPECT_EQ(positions_recorded(), 5);
    EXPECT_EQ(position_repeated(), 1); // the third time
    ASSERT_EQ(undo_turn(), 1);
    ASSERT_EQ(undo_turn(), 1);
    EXPECT_EQ(positions_recorded(), 3);
    EXPECT_EQ(position_repeated(), 0);
    ASSERT_EQ(redo_turn(), 1);
    ASSERT_EQ(redo_turn(), 1);
    EXPECT_EQ(positions_recorded(), 5);
    EXPECT_EQ(position_repeated(), 1);
    EXPECT_EQ(now(), seen[4]);
    // Another way from the second position on: its positions are counted afresh.
    ASSERT_EQ(undo_turn(), 1);
    ASSERT_EQ(undo_turn(), 1);
    ASSERT_EQ(undo_turn(), 1);
    set_position({NORTH, 9, false, 3});
    EXPECT_EQ(record_position(), 1);
    history_note();
    set_position(a);
    EXPECT_EQ(record_position(), 2);
}

// A new game restarts the line: nothing of the old one comes back.
TEST_F(history_test, a_new_game_starts_the_line_afresh)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    play_line({{SOUTH, 0}, {NORTH, 1}, {SOUTH, 2}});
    game_state.init_stones = 5;
    new_game();
    history_note();
    const seen_game fresh = now();
    EXPECT_EQ(undo_turn(), 0);
    EXPECT_EQ(redo_turn(), 0);
    EXPECT_EQ(now(), fresh);
}

// A line longer than the record keeps its newest turns; undo stops at the
// oldest one kept.
TEST_F(history_test, an_overlong_line_keeps_its_newest_positions)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    const int played = HISTORY_SIZE + 10;
    std::vector<made_position> line;
    for (int tag = 0; tag < played; ++tag)
        line.push_back({tag % 2, tag});
    play_line(line);
    EXPECT_EQ(game_history.count, HISTORY_SIZE);
    int undone = 0;
    while (undo_turn())
        ++undone;
    EXPECT_EQ(undone, HISTORY_SIZE - 1);
    EXPECT_EQ(now(), seen[played - HISTORY_SIZE]);
}

} // namespace
