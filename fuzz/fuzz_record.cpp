// Feeds arbitrary bytes to the record readers: they must never crash.
// - Ours: a record taken must be a finished game the rules allow, its study
//   making sense (each worth within the stones still to be won, each best move
//   one the side that moved could play: checked here on its own), and one way
//   to write each game: a record in the notation is the text it was read
//   from, one of the earlier kind reads back the same once written anew. One
//   it refuses leaves the record untouched.
// - A file from elsewhere: never one that names itself ours; a record taken
//   is a line the rules allow with all its moves in effect, counted once the
//   rules say it is over, its comments within the moves replayed.
// - The list's summary from the tags alone: never a crash, and it agrees
//   with either reader on what it takes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rules/game_state.h"
#include "ui/game_records.h"

namespace {

// Within the stones on the board of the mover's lead, and a legal best move.
void check_study(const game_record &record)
{
    const game_line &line = record.game.line;
    const rule_set &rules = rules_for(line.rules);
    position p = line.start;
    for (size_t i = 0; i < record.worths.size(); ++i) {
        const move_worth &w = record.worths[i];
        const int mover = p.player;
        const int lead = p.store[mover] - p.store[1 - mover];
        int left = 0;
        for (int pit = 0; pit < 12; ++pit)
            left += p.pits[pit];
        if (w.worth < lead - left || w.worth > lead + left || w.best < lead - left ||
            w.best > lead + left)
            abort(); // a worth no game from here could end with
        if (w.best_pit < 6 * mover || w.best_pit >= 6 * mover + 6 || !pit_is_legal(p, rules, w.best_pit))
            abort(); // a best move the mover could not play
        if (i >= line.moves.size() || !play_pit(p, rules, line.moves[i], NULL))
            abort();
    }
}

void check_ours(const uint8_t *data, size_t size)
{
    game_record record;
    record.date = "untouched";
    if (!read_record_text((const char *)data, size, record)) {
        if (record.date != "untouched" || !record.worths.empty())
            abort(); // refused, yet changed
        return;
    }
    const game_line &line = record.game.line;
    if (!line_is_legal(line) || line.now.game_over != GAME_OVER ||
        line.played != (int)line.moves.size() || record.elsewhere.read)
        abort();
    check_study(record);
    const std::string text((const char *)data, size);
    const std::string written = game_record_text(record);
    if (text.compare(0, 10, "[Variant \"") == 0) {
        if (written != text)
            abort(); // one way to write each game
        return;
    }
    game_record again;
    if (!read_record_text(written.data(), written.size(), again) ||
        again.game.line.moves != line.moves || again.worths.size() != record.worths.size() ||
        game_record_text(again) != written)
        abort(); // an earlier record written anew is the same game
}

void check_from_elsewhere(const uint8_t *data, size_t size)
{
    game_record record;
    record.date = "untouched";
    if (!read_record_from_elsewhere((const char *)data, size, record)) {
        if (record.date != "untouched")
            abort();
        return;
    }
    const game_line &line = record.game.line;
    const std::string text((const char *)data, size);
    if (!record.elsewhere.read || !line_is_legal(line) || line.played != (int)line.moves.size() ||
        (game_is_done(line.now, rules_for(line.rules)) && line.now.game_over != GAME_OVER))
        abort();
    for (size_t i = 0; i < record.elsewhere.comments.size(); ++i)
        if (record.elsewhere.comments[i].after > line.moves.size())
            abort();
    game_record ours;
    if (read_record_text((const char *)data, size, ours))
        abort(); // taken as ours and as another program's
}

// The list's summary, from the first RECORD_HEAD_BYTES: never a crash, and
// for a text the readers take whole and within those bytes, what they read.
void check_summary(const uint8_t *data, size_t size)
{
    const char *text = (const char *)data;
    const size_t head = size < RECORD_HEAD_BYTES ? size : RECORD_HEAD_BYTES;
    const record_summary summary = read_record_summary(text, head);
    if (summary.kind == SUMMARY_FROM_ELSEWHERE && (summary.told.empty() || summary.told.size() > 80))
        abort(); // the list's line of a file from elsewhere, bounded
    if (size > RECORD_HEAD_BYTES)
        return;
    game_record record;
    if (read_record_text(text, size, record)) {
        const game_line &line = record.game.line;
        const int south = line.now.store[SOUTH], north = line.now.store[NORTH];
        const int winner = south > north ? SOUTH : south < north ? NORTH : -1;
        if (summary.kind != SUMMARY_RECORD || summary.rules != line.rules ||
            summary.stones != line.stones || summary.winner != winner ||
            (summary.scored && (summary.south_stones != south || summary.north_stones != north)))
            abort(); // the list tells another game than the one opened
        return;
    }
    if (read_record_from_elsewhere(text, size, record) &&
        (summary.kind != SUMMARY_FROM_ELSEWHERE || summary.rules != record.game.line.rules ||
         summary.stones != record.game.line.stones))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    check_ours(data, size);
    check_from_elsewhere(data, size);
    check_summary(data, size);
    return 0;
}
