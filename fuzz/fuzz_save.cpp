// Feeds arbitrary bytes to the saved-game reader: it must never crash, and a
// game it takes must be one the rules allow, begun where a game can begin,
// which it writes back unchanged with its record line (a save of an earlier
// version in the current one, which reads as the same).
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
    kept_record record = {-1, -1};
    if (!read_save_text((const char *)data, size, game, record)) {
        if (game.mode != -1 || record.number != -1)
            abort(); // refused, yet changed
        return 0;
    }
    if (!line_is_legal(game.line) || game.mode < MODE_HUMAN_CPU || game.mode > MODE_CPU_CPU ||
        !game_can_begin_at(game.line.start, rules_for(game.line.rules)))
        abort();
    const bool over = game.line.now.game_over == GAME_OVER;
    if (over ? record.state == RECORD_NONE || (record.state == RECORD_DUE && record.number <= 0)
             : record.state != RECORD_NONE || record.number != 0)
        abort();
    // A save taken is the text it was read from: one way to write each game.
    const std::string text((const char *)data, size);
    const std::string written = save_text(game, record);
    const std::string current = "mancala_save " + std::to_string(SAVE_VERSION) + "\n";
    if (text.compare(0, current.size(), current) == 0) {
        if (written != text)
            abort();
        return 0;
    }
    saved_game again;
    kept_record again_record;
    if (!read_save_text(written.data(), written.size(), again, again_record) ||
        save_text(again, again_record) != written || again.line.moves != game.line.moves ||
        again.line.played != game.line.played || again_record.state != record.state)
        abort();
    return 0;
}
