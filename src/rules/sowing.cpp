/*
 * Plays the pit under the mover's cursor; try_move first returns 0 when no move is left.
 */
#include "rules/sowing.h"

#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"

int play_move()
{
    return live_play(pit_of_cursor(game_state.cursor[game_state.player]));
}

int try_move()
{
    if (no_move_left())
        return 0;
    return play_move() != 0;
}
