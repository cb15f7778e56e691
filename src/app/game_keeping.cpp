#include "app/game_keeping.h"

#include "rules/game_line.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "ui/game_records.h"
#include "ui/saved_game.h"

namespace {

kept_settings settings_kept()
{
    const kept_settings kept = {game_state.game_mode, game_state.level, game_state.cpu_side};
    return kept;
}

// The save holds games from where they began, a new game's start or a set-up
// board; a line taken up in the middle of a game, with positions before its
// start that the repetition rule counts (only tests make those), is not kept.
bool starts_a_game(const game_line &line)
{
    return line.start.game_over == GAME_PLAYING && line.start.seen.size() == 1;
}

// The game in play (the context) is kept on the card at every change.
void keep(void *context, const game_line &line, int counted_now)
{
    // The player hears once, as the game grows past what a save holds, that
    // it is no longer kept; it plays on.
    if (starts_a_game(line) && write_save_file(settings_kept(), line) == SAVE_TOO_LONG &&
        line.moves.size() == (size_t)SAVE_MAX_MOVES + 1)
        static_cast<live_game *>(context)->notice = "Game too long to save";
    if (counted_now) {
        const kept_settings settings = settings_kept();
        saved_game game = {settings.mode, settings.level, settings.cpu_side, line};
        write_game_record(game);
    }
}

} // namespace

void keep_game_on_card(live_game &game)
{
    const play_observer keeper = {&game, NULL, NULL, NULL, keep};
    game.keeper = keeper;
}

int restore_game(game_line &line)
{
    saved_game game;
    if (!take_up_save_file(game))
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
    line = game.line;
    return 1;
}
