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

} // namespace

void keep_game(const game_line &line)
{
    write_save_file(game_of(line));
}

void record_game(const game_line &line)
{
    write_game_record(game_of(line));
}

int restore_game(game_line &line)
{
    saved_game game;
    if (!read_save_file(game))
        return 0;
    game_state.game_mode = game.mode;
    game_state.level = game.level;
    game_state.game_rules = game.line.rules;
    game_state.init_stones = game.line.stones;
    game_state.cpu_side = game.cpu_side;
    line = game.line;
    return 1;
}
