#include "app/hint.h"

#include "cpu/cpu_turn.h"
#include "cpu/master.h"
#include "rules/board_coords.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"

int choose_hint()
{
    if (no_move_left())
        return -1;
    // The master's analysis, whatever the level: it searches the live rules,
    // so its pit is always legal, and it tosses no coins, so a hint leaves
    // the computer's later choices as they would have been.
    const master_result analysis = analyse_live_game();
    if (analysis.pit < 0)
        return -1;
    hint_mark &hint = game_in_play().hint;
    hint.worth = analysis.worth;
    hint.exact = analysis.exact;
    return column_of_pit(analysis.pit);
}

int toggle_worths()
{
    if (cpu_to_move() || no_move_left())
        return 0;
    worths_mark &mark = game_in_play().worths;
    need_redraw = 1;
    if (mark.side >= 0) {
        mark.side = -1;
        return 1;
    }
    const int side = game_state.player;
    const master_worths worths = analyse_live_pits();
    for (int k = 0; k < 6; ++k) {
        const int column = column_of_pit(6 * side + k);
        mark.shown[column] = worths.searched[k];
        mark.worth[column] = worths.worth[k];
        mark.exact[column] = worths.exact[k];
    }
    mark.side = side;
    return 1;
}

int give_hint()
{
    if (cpu_to_move() || game_state.game_mode == MODE_CPU_CPU)
        return 0;
    const int column = choose_hint();
    if (column < 0)
        return 0;
    game_state.cursor[game_state.player] = column;
    hint_mark &hint = game_in_play().hint;
    hint.side = game_state.player;
    hint.column = column;
    need_redraw = 1;
    return 1;
}
