#include "cpu/cpu_turn.h"

#include "cpu/master.h"
#include "cpu/search_position.h"
#include "rules/board_coords.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/sowing.h"

int cpu_pick_column()
{
    if (no_move_left())
        return -1;
    tell_cpu_thinking();
    const int side = game_in_play().line.now.player;
    int column = choose_cpu_move();
    // The levels' search knows nothing of the must-feed rule, so its pit may
    // be refused; then the next columns are tried in turn. One of them is
    // legal, so this ends within six tries.
    while (!move_is_legal(pit_in_column(side, column)))
        column = (column + 1) % 6;
    game_state.cursor[side] = column;
    return column;
}

int cpu_turn()
{
    if (cpu_pick_column() < 0)
        return 0;
    return play_move();
}

namespace {

long master_budget_of(const live_game &game)
{
    return game.master_budget > 0 ? game.master_budget : MASTER_NODE_BUDGET;
}

} // namespace

master_result analyse_live_game()
{
    const live_game &game = game_in_play();
    return master_analyse(game.line.now, rules_for(game.line.rules), master_budget_of(game));
}

master_worths analyse_live_pits()
{
    const live_game &game = game_in_play();
    return master_analyse_pits(game.line.now, rules_for(game.line.rules), master_budget_of(game));
}

int choose_cpu_move()
{
    // The master chooses among the legal pits only.
    if (game_state.level == LEVEL_MASTER)
        return column_of_pit(analyse_live_game().pit);
    const game_line &line = game_in_play().line;
    return level_column(line.now, line.rules, game_state.level);
}

int level_column(const position &p, int rules, int level)
{
    build_search_position(p.pits);
    const int32_t *move = run_search(p.player, level, rules);
    return column_of_row_index(p.player, *move);
}
