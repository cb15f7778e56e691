// Whole games as players meet them: from the first options screen, through the
// help pages, to "GAME OVER !": in every mode under the design's two rule
// sets, at the lowest and highest level, with the fewest and most stones;
// under Oware and both Kalahs, chosen with the "Variant" row, at the highest
// level, Kalah from 3 stones too; with players that press keys, tap with the
// stylus and hold buttons. Every poll is checked (game_watch.h).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "app/game_keeping.h"
#include "playthrough.h"
#include "rules/live_game.h"
#include "ui/saved_game.h"

namespace {

// What a player sees of the game and the line it keeps.
struct game_seen {
    std::vector<int32_t> board; // pits, stores, side to move, game state, end reason
    std::vector<int8_t> moves;
    int played;
    bool operator==(const game_seen &o) const
    {
        return board == o.board && moves == o.moves && played == o.played;
    }
};

game_seen seen_now()
{
    game_seen s;
    s.board.assign(game_state.pits, game_state.pits + 12);
    s.board.insert(s.board.end(), {game_state.store[0], game_state.store[1], game_state.player,
                                   game_state.game_over, game_in_play().line.now.end_reason});
    s.moves = game_in_play().line.moves;
    s.played = game_in_play().line.played;
    return s;
}

std::string file_text(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game as the save keeps it survives a restart: the same board, the same
// line, and an undo that takes back the same turn as before.
void expect_round_trip()
{
    const game_seen finished = seen_now();
    const std::string kept = file_text("mancala.sav");
    saved_game read;
    ASSERT_EQ(read_save_text(kept.data(), kept.size(), read), 1) << kept;
    EXPECT_EQ(read.line.moves, finished.moves);
    EXPECT_EQ(read.line.played, finished.played);
    const int undone = undo_turn(game_state.game_mode, game_state.cpu_side);
    const game_seen taken_back = seen_now();
    if (undone) {
        ASSERT_EQ(redo_turn(game_state.game_mode, game_state.cpu_side), 1);
        EXPECT_TRUE(seen_now() == finished) << "redo did not come back to the end";
    }
    // A restart: the start-up's new game, then the kept game read and taken up.
    new_game();
    std::ofstream("mancala.sav", std::ios::binary) << kept;
    game_line restored;
    ASSERT_EQ(restore_game(restored), 1);
    live_take_up(restored);
    EXPECT_TRUE(seen_now() == finished) << "the game taken up is not the one kept";
    EXPECT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), undone);
    EXPECT_TRUE(seen_now() == taken_back) << "undo after the restart took back another turn";
}

enum player_kind { KEYS, STYLUS, HOLDS };

// kind, mode, rules, level, stones, the human's side against the computer
using game_case = std::tuple<player_kind, int, int, int, int, int>;

std::unique_ptr<scripted_player> make_player(player_kind kind)
{
    switch (kind) {
    case KEYS: return std::make_unique<key_presser>();
    case STYLUS: return std::make_unique<stylus_tapper>();
    default: return std::make_unique<button_holder>();
    }
}

std::string case_name(const testing::TestParamInfo<game_case> &info)
{
    static const char *kinds[] = {"keys", "stylus", "holds"};
    static const char *modes[] = {"HumanCpu", "HumanHuman", "CpuCpu"};
    const auto &[kind, mode, rules, level, stones, side] = info.param;
    std::ostringstream name;
    static const char *rule_sets[] = {"Awari", "Mancala", "Oware", "Kalah", "KalahEmptyCapture"};
    name << kinds[kind] << "_" << modes[mode] << "_" << rule_sets[rules] << "_level"
         << level << "_" << stones << "stones" << (side == NORTH ? "_humanNorth" : "");
    return name.str();
}

class playthrough_test : public ui_test, public testing::WithParamInterface<game_case> {
protected:
    void SetUp() override
    {
        ui_test::SetUp();
        // The real help text, so that the pager has pages to turn.
        std::filesystem::copy_file(MANCALA_SOURCE_DIR "/data/help.txt", "help.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void TearDown() override
    {
        remove("help.txt");
        remove("mancala.cfg");
        remove("mancala.sav");
        ui_test::TearDown();
    }
};

TEST_P(playthrough_test, plays_a_whole_game_from_the_first_menu_to_game_over)
{
    const auto &[kind, mode, rules, level, stones, side] = GetParam();
    const unsigned seed = 1 + kind + 3 * mode + 9 * rules + 18 * level + 180 * stones + 2000 * side;
    srand(seed); // the computer's coin tosses, the same on every run
    auto who = make_player(kind);
    // The options' two rows for the rule set: its family, then the family's variant.
    const int family = rules == RULES_AWARI || rules == RULES_OWARE ? RULES_AWARI : RULES_MANCALA;
    const int variant = rules == RULES_KALAH_EMPTY_CAPTURE ? 2 : rules > RULES_MANCALA ? 1 : 0;
    playthrough game(*who, game_setup{mode, family, level, stones, variant, side}, seed);
    game.check_event_lines = true;
    game.run();

    EXPECT_TRUE(game.help_visited) << "the help pages were never shown";
    EXPECT_TRUE(game.watch.started) << "no game started from the options";
    EXPECT_TRUE(game.watch.finished) << "the game did not reach its end";
    EXPECT_EQ(game_state.game_over, GAME_OVER);
    if (mode == MODE_HUMAN_CPU) {
        EXPECT_EQ(game_state.cpu_side, side == SOUTH ? NORTH : SOUTH);
    }
    expect_round_trip();
    if (game.watch.finished && game.watch.moves >= 8) {
        EXPECT_TRUE(game.menu_trip_done) << "the options were not visited during the game";
    }
}

INSTANTIATE_TEST_SUITE_P(every_mode, playthrough_test,
                         testing::Combine(testing::Values(KEYS, STYLUS, HOLDS),
                                          testing::Values(MODE_HUMAN_CPU, MODE_HUMAN_HUMAN,
                                                          MODE_CPU_CPU),
                                          testing::Values(RULES_AWARI, RULES_MANCALA),
                                          testing::Values(1, 10), testing::Values(4, 8),
                                          testing::Values(SOUTH)),
                         case_name);

// "You play: North, second": the computer opens as SOUTH.
INSTANTIATE_TEST_SUITE_P(human_north, playthrough_test,
                         testing::Combine(testing::Values(KEYS, STYLUS, HOLDS),
                                          testing::Values(MODE_HUMAN_CPU),
                                          testing::Values(RULES_AWARI, RULES_MANCALA),
                                          testing::Values(1, 10), testing::Values(4),
                                          testing::Values(NORTH)),
                         case_name);

// The tournament rule sets, chosen with the "Variant" row; Kalah from 3 stones too.
INSTANTIATE_TEST_SUITE_P(tournament_rules, playthrough_test,
                         testing::Combine(testing::Values(KEYS, STYLUS),
                                          testing::Values(MODE_HUMAN_CPU, MODE_CPU_CPU),
                                          testing::Values(RULES_OWARE, RULES_KALAH,
                                                          RULES_KALAH_EMPTY_CAPTURE),
                                          testing::Values(10), testing::Values(4, 6),
                                          testing::Values(SOUTH)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(kalah_three_stones, playthrough_test,
                         testing::Combine(testing::Values(KEYS, HOLDS),
                                          testing::Values(MODE_HUMAN_HUMAN),
                                          testing::Values(RULES_KALAH, RULES_KALAH_EMPTY_CAPTURE),
                                          testing::Values(1), testing::Values(3),
                                          testing::Values(SOUTH)),
                         case_name);

} // namespace
