#include "app/hint.h"

#include "cpu/cpu_turn.h"
#include "cpu/search.h"
#include "cpu/search_position.h"
#include "rules/end_game.h"
#include "rules/game_state.h"

int choose_hint()
{
    if (no_move_left())
        return -1;
    const int chosen = choose_cpu_move();
    if (move_is_legal(pit_of_cursor(chosen)))
        return chosen;
    // The search knows nothing of the must-feed rule and chose a pit the
    // rules refuse: among the legal pits, the one it values best. The search
    // above left its hooks installed and record 0 holding the live pits.
    const int32_t side = game_state.player;
    int32_t count = 0;
    int32_t **moves = generate_moves(side, &count);
    int best_column = -1;
    int32_t best = SEARCH_LOWEST;
    for (int32_t i = 0; i < count; ++i) {
        const int column = column_of_row_index(side, *moves[i]);
        if (!move_is_legal(pit_of_cursor(column)))
            continue;
        const int32_t value = search_value(side, moves[i], game_state.level - 1);
        if (best_column < 0 || value > best) {
            best = value;
            best_column = column;
        }
    }
    return best_column;
}

int give_hint()
{
    if (cpu_to_move() || game_state.game_mode == MODE_CPU_CPU)
        return 0;
    const int column = choose_hint();
    if (column < 0)
        return 0;
    game_state.cursor[game_state.player] = column;
    game_hint.side = game_state.player;
    game_hint.column = column;
    need_redraw = 1;
    return 1;
}

void clear_hint()
{
    game_hint.side = -1;
}
