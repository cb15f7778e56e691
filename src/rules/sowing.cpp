#include "rules/sowing.h"

#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/play_observer.h"
#include "rules/position.h"

int play_move()
{
    const int origin = pit_of_cursor(game_state.cursor[game_state.player]);
    if (!move_is_legal(origin))
        return 0;
    position live = take_live_position();
    const int played = play_pit(live, rules_for(game_state.game_rules), origin, &live_game_observer);
    put_live_position(live);
    return played;
}

int try_move()
{
    if (no_move_left())
        return 0;
    return play_move() != 0;
}
