// The game records name the mode as the options and the status line do (their
// own tests compare the screens), and any other number as the last.
#include <gtest/gtest.h>

#include <string>

#include "rules/game_state.h"
#include "ui/game_records.h"

namespace {

TEST(ModeNames, RecordNamesTheMode)
{
    const struct {
        int mode;
        const char *line;
    } cases[] = {
        {0, "\nMode: Human vs CPU\n"},
        {1, "\nMode: Human vs Human\n"},
        {2, "\nMode: CPU vs CPU\n"},
        {7, "\nMode: CPU vs CPU\n"},
    };
    for (const auto &c : cases) {
        saved_game game{};
        game.mode = c.mode;
        game.level = 3;
        game.cpu_side = NORTH;
        start_line(game.line, RULES_AWARI, 4);
        const std::string text = game_record_text(game);
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}

} // namespace
