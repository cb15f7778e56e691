#include "rules/end_game.h"

#include "rules/game_state.h"
#include "rules/play_observer.h"
#include "rules/position.h"
#include "rules/repetition.h"

int move_is_legal(int pit)
{
    position live = take_live_position();
    const int legal = pit_is_legal(live, rules_for(game_state.game_rules), pit);
    put_live_position(live);
    return legal;
}

// A position that has come up a third time ends the game like a side that
// cannot move: the rows are counted as they stand.
int no_move_left()
{
    position live = take_live_position();
    const int done = game_is_done(live, rules_for(game_state.game_rules));
    put_live_position(live);
    return done;
}

void final_count()
{
    // The pits keep their stones, so the board still shows what was counted.
    position live = take_live_position();
    live.store[SOUTH] += stones_in_row(live, SOUTH);
    live.store[NORTH] += stones_in_row(live, NORTH);
    put_live_position(live);
}

void end_game()
{
    const bool counted = game_state.game_over == GAME_OVER;
    if (!counted) {
        position live = take_live_position();
        count_game(live, rules_for(game_state.game_rules), &live_game_observer);
        put_live_position(live);
    }
    // Drawn now, presented by the game loop at its next turn.
    report_game_ended();
}

void resign_game()
{
    if (game_state.game_over == GAME_PLAYING)
        game_state.game_over = GAME_RESIGNED;
}
