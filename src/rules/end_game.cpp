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
    // Counted on the game's line, so undo can take the count back.
    live_finish();
}

void end_game()
{
    if (now().game_over != GAME_OVER) {
        final_count();
        if (now().game_over == GAME_OVER)
            need_redraw = 1;
    }
    // Drawn now, presented by the game loop at its next turn.
    tell_game_ended();
}

void resign_game()
{
    live_resign();
}
