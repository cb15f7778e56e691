#include "cpu/cpu_turn.h"

#include "cpu/search_position.h"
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

int choose_cpu_move()
{
    build_search_position();
    const int32_t *move = run_search(game_state.player, game_state.level);
    const int row_index = *move;
    // NORTH's row index k is pit 11 - k, shown in column k; SOUTH's is pit
    // 5 - k, shown in column 5 - k.
    return game_state.player == NORTH ? row_index : 5 - row_index;
}
