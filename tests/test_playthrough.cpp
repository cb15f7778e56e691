// Whole games as players meet them: from the first options screen, through the
// help pages, to "GAME OVER !", in every mode, both rule sets, the lowest and
// highest level and the fewest and most stones, with players that press keys,
// tap with the stylus and hold buttons. Every poll is checked (game_watch.h).
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "playthrough.h"

namespace {

enum player_kind { KEYS, STYLUS, HOLDS };

using game_case = std::tuple<player_kind, int, int, int, int>; // kind, mode, rules, level, stones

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
    const auto &[kind, mode, rules, level, stones] = info.param;
    std::ostringstream name;
    name << kinds[kind] << "_" << modes[mode] << "_" << (rules ? "Mancala" : "Awari") << "_level"
         << level << "_" << stones << "stones";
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
        ui_test::TearDown();
    }
};

TEST_P(playthrough_test, plays_a_whole_game_from_the_first_menu_to_game_over)
{
    const auto &[kind, mode, rules, level, stones] = GetParam();
    const unsigned seed = 1 + kind + 3 * mode + 9 * rules + 18 * level + 180 * stones;
    srand(seed); // the computer's coin tosses, the same on every run
    auto who = make_player(kind);
    playthrough game(*who, game_setup{mode, rules, level, stones}, seed);
    game.check_event_lines = true;
    game.run();

    EXPECT_TRUE(game.help_visited) << "the help pages were never shown";
    EXPECT_TRUE(game.watch.started) << "no game started from the options";
    EXPECT_TRUE(game.watch.finished) << "the game did not reach its end";
    EXPECT_EQ(game_state.game_over, GAME_OVER);
    if (game.watch.finished && game.watch.moves >= 8) {
        EXPECT_TRUE(game.menu_trip_done) << "the options were not visited during the game";
    }
}

INSTANTIATE_TEST_SUITE_P(every_mode, playthrough_test,
                         testing::Combine(testing::Values(KEYS, STYLUS, HOLDS),
                                          testing::Values(MODE_HUMAN_CPU, MODE_HUMAN_HUMAN,
                                                          MODE_CPU_CPU),
                                          testing::Values(RULES_AWARI, RULES_MANCALA),
                                          testing::Values(1, 10), testing::Values(4, 8)),
                         case_name);

} // namespace
