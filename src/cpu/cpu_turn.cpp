#include "cpu/cpu_turn.h"

#include "cpu/master.h"
#include "cpu/search_position.h"
#include "rules/board_coords.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/play_observer.h"
#include "rules/sowing.h"

int cpu_pick_column()
{
    if (no_move_left())
        return -1;
    report_cpu_thinking();
    int column = choose_cpu_move();
    // The search knows nothing of the must-feed rule, so its pit may be
    // refused; then the next columns are tried in turn. One of them is legal,
    // so this ends within six tries.
    while (!move_is_legal(pit_of_cursor(column)))
        column = (column + 1) % 6;
    game_state.cursor[game_state.player] = column;
    return column;
}

int cpu_turn()
{
    if (cpu_pick_column() < 0)
        return 0;
    return play_move();
}

long live_master_budget = MASTER_NODE_BUDGET;

master_result analyse_live_game()
{
    position now = take_live_position();
    const master_result result =
        master_analyse(now, rules_for(game_state.game_rules), live_master_budget);
    put_live_position(now);
    return result;
}

int column_of_live_pit(int pit)
{
    return pit >= 6 ? 11 - pit : pit;
}

int choose_cpu_move()
{
    // The master chooses among the legal pits only.
    if (game_state.level == LEVEL_MASTER)
        return column_of_live_pit(analyse_live_game().pit);
    build_search_position();
    const int32_t *move = run_search(game_state.player, game_state.level);
    return column_of_row_index(game_state.player, *move);
}
