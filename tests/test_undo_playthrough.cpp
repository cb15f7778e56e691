// Whole games with a player who, at the start of some of its turns, takes a
// turn back (B4) or plays a taken-back turn again (B5) instead of moving. The
// watch checks every poll as in the other whole games; the player keeps its
// own line of the watch's views at the start of each of its turns, so that a
// board taken back or played again must be exactly the one it saw there, and
// the repetition rule must count the line actually played.
#include <sstream>
#include <tuple>

#include "playthrough.h"

namespace {

class turn_taker : public key_presser {
public:
    int undos = 0;
    int redos = 0;

    const char *name() const override { return "turn taker"; }

    void move_cursor(playthrough &p, int column) override
    {
        if (!take_a_turn_back(p))
            key_presser::move_cursor(p, column);
    }

    void play(playthrough &p, int column) override
    {
        if (!take_a_turn_back(p))
            key_presser::play(p, column);
    }

private:
    std::vector<game_watch> turns;  // the watch at the start of each turn of the line played
    std::vector<game_watch> undone; // the turns that can be played again, next one last
    int turn_moves = -1;            // the watch's move count when the current turn began
    int decided_at = -1;            // the move count at which B4 or B5 was last considered

    // What the watch knew at the start of a turn becomes what it knows now:
    // the board, the positions met so far (for the repetition rule), the cursors.
    static void rewind(playthrough &p, const game_watch &to)
    {
        p.watch.model = to.model;
        p.watch.occurrences = to.occurrences;
        p.watch.last = to.last;
        p.watch.thinking = false;
        p.watch.stalled_polls = 0;
        p.watch.turn_shown_ms = p.now;
        p.target_move = -1; // choose a pit afresh in the position shown
    }

    // At the start of a turn, now and then: B4 or B5 instead of a move.
    bool take_a_turn_back(playthrough &p)
    {
        if (p.watch.moves == decided_at)
            return false; // decided already in this turn
        decided_at = p.watch.moves;
        if (p.watch.moves != turn_moves) {
            undone.clear(); // a move was played: nothing left to play again
            turns.push_back(p.watch);
            turn_moves = p.watch.moves;
        }
        const int roll = std::uniform_int_distribution<int>(0, 99)(p.rng);
        if (roll < 20 && turns.size() >= 2) {
            undone.push_back(turns.back());
            turns.pop_back();
            rewind(p, turns.back());
            ++undos;
            p.click(JOY_B4);
            decided_at = -1; // the turn given back is decided afresh
            return true;
        }
        if (roll >= 60 && !undone.empty()) {
            turns.push_back(undone.back());
            undone.pop_back();
            rewind(p, turns.back());
            ++redos;
            p.click(JOY_B5);
            decided_at = -1;
            return true;
        }
        return false;
    }
};

using game_case = std::tuple<int, int, int, int>; // mode, rules, level, stones

std::string case_name(const testing::TestParamInfo<game_case> &info)
{
    const auto &[mode, rules, level, stones] = info.param;
    std::ostringstream name;
    name << (mode == MODE_HUMAN_CPU ? "HumanCpu" : "HumanHuman") << "_"
         << (rules ? "Mancala" : "Awari") << "_level" << level << "_" << stones << "stones";
    return name.str();
}

class undo_playthrough : public ui_test, public testing::WithParamInterface<game_case> {};

TEST_P(undo_playthrough, plays_to_the_end_taking_turns_back_and_again)
{
    const auto &[mode, rules, level, stones] = GetParam();
    const unsigned seed = 7 + 3 * mode + 9 * rules + 18 * level + 180 * stones;
    srand(seed);
    turn_taker who;
    playthrough game(who, game_setup{mode, rules, level, stones, 0}, seed);
    game.run();

    EXPECT_TRUE(game.watch.started) << "no game started from the options";
    EXPECT_TRUE(game.watch.finished) << "the game did not reach its end";
    EXPECT_EQ(game_state.game_over, GAME_OVER);
    EXPECT_GE(who.undos, 2);
    EXPECT_GE(who.redos, 1);
}

INSTANTIATE_TEST_SUITE_P(undo_redo, undo_playthrough,
                         testing::Combine(testing::Values(MODE_HUMAN_CPU, MODE_HUMAN_HUMAN),
                                          testing::Values(RULES_AWARI, RULES_MANCALA),
                                          testing::Values(1, 4), testing::Values(4, 8)),
                         case_name);

} // namespace
