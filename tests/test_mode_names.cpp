// The game records name each side's player by the mode: the human, or the
// computer by its level; any other mode number plays as the last, CPU vs CPU.
#include <gtest/gtest.h>

#include <string>

#include "rules/game_state.h"
#include "ui/game_records.h"

namespace {

TEST(ModeNames, RecordNamesTheMode)
{
    const struct {
        int mode, cpu_side, level;
        const char *lines;
    } cases[] = {
        {0, NORTH, 3, "\n[South \"Human\"]\n[North \"Level 3\"]\n"},
        {0, SOUTH, 10, "\n[South \"Level 10\"]\n[North \"Human\"]\n"},
        {0, NORTH, 11, "\n[South \"Human\"]\n[North \"Master\"]\n"},
        {1, NORTH, 3, "\n[South \"Human\"]\n[North \"Human\"]\n"},
        {2, NORTH, 3, "\n[South \"Level 3\"]\n[North \"Level 3\"]\n"},
        {7, NORTH, 3, "\n[South \"Level 3\"]\n[North \"Level 3\"]\n"},
    };
    for (const auto &c : cases) {
        game_record record{};
        record.game.mode = c.mode;
        record.game.level = c.level;
        record.game.cpu_side = c.cpu_side;
        start_line(record.game.line, RULES_AWARI, 4);
        const std::string text = game_record_text(record);
        EXPECT_NE(text.find(c.lines), std::string::npos) << text;
    }
}

} // namespace
