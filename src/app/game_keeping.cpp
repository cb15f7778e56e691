#include "app/game_keeping.h"

#include "rules/game_line.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "ui/game_records.h"
#include "ui/saved_game.h"

namespace {

// The record of the game kept: the number it takes in the records folder
// and where it stands, as the save keeps them.
kept_record record = {0, RECORD_NONE};
// The game taken up at start-up ended with its record still to write.
bool record_due_at_take_up = false;

kept_settings settings_kept()
{
    const kept_settings kept = {game_state.game_mode, game_state.level, game_state.cpu_side, record};
    return kept;
}

// The save holds games from where they began, a new game's start or a set-up
// board; a line taken up in the middle of a game, with positions before its
// start that the repetition rule counts (only tests make those), is not kept.
bool starts_a_game(const game_line &line)
{
    return line.start.game_over == GAME_PLAYING && line.start.seen.size() == 1;
}

void save(live_game &game, const game_line &line)
{
    // The player hears once, as the game grows past what a save holds, that
    // it is no longer kept; it plays on.
    if (starts_a_game(line) && write_save_file(settings_kept(), line) == SAVE_TOO_LONG &&
        line.moves.size() == (size_t)SAVE_MAX_MOVES + 1)
        game.notice = "Game too long to save";
}

// The record of the game as it ended, counted.
void place_record(const game_line &line)
{
    game_line counted = line;
    line_finish(counted, NULL);
    const kept_settings settings = settings_kept();
    const saved_game game = {settings.mode, settings.level, settings.cpu_side, counted};
    if (place_game_record(game, record.number, record_due_at_take_up))
        record.state = RECORD_IN_PLACE;
}

// Every change is saved. The end of a game (the move or resignation that
// ends it, then its count) gets the game its record, in an order that a cut
// anywhere cannot undo: first the save that counts the game names the number
// its record takes, then the record is put in place (whole under a
// temporary name, then under its number), then the save says so. A start
// after a cut finds the save naming a record still to come and writes it
// (tidy_records_folder has put in place a record that was whole by then).
// The game in play (the context) is kept on the card at every change.
void keep(void *context, const game_line &line, int counted_now)
{
    live_game &game = *static_cast<live_game *>(context);
    const bool over = game_is_done(line.now, rules_for(line.rules)) != 0;
    const bool ends_now = over && (counted_now || line.now.game_over != GAME_OVER);
    if (!over) {
        record.number = 0;
        record.state = RECORD_NONE;
    } else if (ends_now && record.state == RECORD_NONE) {
        record.number = next_record_number();
        // With no folder to hold it there is no record to wait for.
        record.state = record.number > 0 ? RECORD_DUE : RECORD_IN_PLACE;
        save(game, line);
    } else if (!ends_now && !record_due_at_take_up) {
        // A game over that was taken up or played again got its record when it ended.
        record.state = RECORD_IN_PLACE;
    }
    if (record.state == RECORD_DUE)
        place_record(line);
    record_due_at_take_up = false;
    save(game, line);
}

} // namespace

void keep_game_on_card(live_game &game)
{
    const play_observer keeper = {&game, NULL, NULL, NULL, keep};
    game.keeper = keeper;
}

int restore_game(game_line &line)
{
    tidy_records_folder();
    saved_game game;
    kept_record taken;
    if (!take_up_save_file(game, taken))
        return 0;
    game_state.game_mode = game.mode;
    game_state.level = game.level;
    choose_rule_set(game.line.rules);
    game_state.init_stones = game.line.stones;
    game_state.cpu_side = game.cpu_side;
    // The side the human plays in a game against the computer is the one the
    // options show, and a new game keeps it.
    if (game.mode == MODE_HUMAN_CPU)
        human_side = other_side(game.cpu_side);
    record = taken;
    record_due_at_take_up = record.state == RECORD_DUE;
    line = game.line;
    return 1;
}
