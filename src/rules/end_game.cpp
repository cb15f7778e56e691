#include "rules/end_game.h"

#include "rules/game_state.h"
#include "rules/live_game.h"

namespace {

const position &now()
{
    return game_in_play().line.now;
}

const rule_set &rules_in_play()
{
    return rules_for(game_in_play().line.rules);
}

} // namespace

int move_is_legal(int pit)
{
    return pit_is_legal(now(), rules_in_play(), pit);
}

// A position that has come up a third time ends the game like a side that
// cannot move: the rows are counted as they stand.
int no_move_left()
{
    return game_is_done(now(), rules_in_play());
}

void final_count()
{
    // The pits keep their stones, so the board still shows what was counted.
    position counted = now();
    counted.store[SOUTH] += stones_in_row(counted, SOUTH);
    counted.store[NORTH] += stones_in_row(counted, NORTH);
    show_position(counted);
}

void end_game()
{
    if (live_finish())
        need_redraw = 1;
    // Drawn now, presented by the game loop at its next turn.
    tell_game_ended();
}

void resign_game()
{
    live_resign();
}
