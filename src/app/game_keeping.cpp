#include "app/game_keeping.h"

#include "rules/game_line.h"
#include "rules/game_state.h"
#include "ui/game_records.h"
#include "ui/saved_game.h"

namespace {

saved_game game_of(const game_line &line)
{
    saved_game game;
    game.mode = game_state.game_mode;
    game.level = game_state.level;
    game.cpu_side = game_state.cpu_side;
    game.line = line;
    return game;
}

// The save holds games from their start; a line taken up from some other
// position (only tests make those) is not kept.
bool starts_a_game(const game_line &line)
{
    const position fresh = start_position(line.stones);
    const position &start = line.start;
    for (int pit = 0; pit < 12; ++pit)
        if (start.pits[pit] != fresh.pits[pit])
            return false;
    return start.store[SOUTH] == 0 && start.store[NORTH] == 0 && start.player == fresh.player &&
           start.game_over == GAME_PLAYING && start.seen.size() == fresh.seen.size();
}

} // namespace

int keep_game(const game_line &line)
{
    return starts_a_game(line) ? write_save_file(game_of(line)) : SAVE_NOT_WRITTEN;
}

void record_game(const game_line &line)
{
    write_game_record(game_of(line));
}

int restore_game(game_line &line)
{
    saved_game game;
    if (!take_up_save_file(game))
        return 0;
    game_state.game_mode = game.mode;
    game_state.level = game.level;
    game_state.game_rules = game.line.rules;
    game_state.init_stones = game.line.stones;
    game_state.cpu_side = game.cpu_side;
    line = game.line;
    return 1;
}
