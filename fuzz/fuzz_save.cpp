// Feeds arbitrary bytes to the saved-game reader: it must never crash, and a
// game it takes must be one the rules allow, which it writes back unchanged
// (a save of the first version in the current one, which reads as the same).
// Two seeds are games of 10,000 moves without a capture (made with
// tests/support/long_game.h), so that long saves and long stretches for the
// repetition rule are reached too; scripts/test.sh lets inputs be that long.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rules/game_state.h"
#include "ui/saved_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    saved_game game;
    game.mode = -1;
    if (!read_save_text((const char *)data, size, game)) {
        if (game.mode != -1)
            abort(); // refused, yet changed
        return 0;
    }
    if (!line_is_legal(game.line) || game.mode < MODE_HUMAN_CPU || game.mode > MODE_CPU_CPU)
        abort();
    // A save taken is the text it was read from: one way to write each game.
    const std::string text((const char *)data, size);
    const std::string written = save_text(game);
    const std::string first_version = "mancala_save " + std::to_string(SAVE_VERSION_NEW_GAMES_ONLY) + "\n";
    if (text.compare(0, first_version.size(), first_version) != 0) {
        if (written != text)
            abort();
        return 0;
    }
    saved_game again;
    if (!read_save_text(written.data(), written.size(), again) || save_text(again) != written ||
        again.line.moves != game.line.moves || again.line.played != game.line.played)
        abort();
    return 0;
}
