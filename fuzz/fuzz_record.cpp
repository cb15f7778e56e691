// Feeds arbitrary bytes to the record reader: it must never crash, and a
// record it takes must be a finished game the rules allow, which it writes
// back unchanged; one it refuses leaves the record untouched.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rules/game_state.h"
#include "ui/game_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    game_record record;
    record.date = "untouched";
    if (!read_record_text((const char *)data, size, record)) {
        if (record.date != "untouched" || !record.worths.empty())
            abort(); // refused, yet changed
        return 0;
    }
    const game_line &line = record.game.line;
    if (!line_is_legal(line) || line.now.game_over != GAME_OVER ||
        line.played != (int)line.moves.size())
        abort();
    // A record taken is the text it was read from: one way to write each game.
    if (game_record_text(record) != std::string((const char *)data, size))
        abort();
    return 0;
}
