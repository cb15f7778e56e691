#include "rules/end_game.h"

#include "rules/game_state.h"
#include "rules/play_observer.h"
#include "rules/repetition.h"

namespace {

int row_sum(int first)
{
    int sum = 0;
    for (int pit = first; pit < first + 6; ++pit)
        sum += game_state.pits[pit];
    return sum;
}

} // namespace

int move_is_legal(int pit)
{
    const int stones = game_state.pits[pit];
    if (stones == 0)
        return 0;
    const int opponent_first = game_state.player == SOUTH ? 6 : 0;
    if (row_sum(opponent_first) > 0)
        return 1;
    // The opponent's row is empty, so the move must feed it: the pit that the
    // count of stones reaches along the pits (the skipped origin and the store
    // not counted) must lie in the opponent's row.
    const int target = (pit + stones) % 12;
    return target >= opponent_first && target < opponent_first + 6;
}

// A position that has come up a third time ends the game like a side that
// cannot move: the rows are counted as they stand.
int no_move_left()
{
    if (game_state.game_over != GAME_PLAYING || position_repeated())
        return 1;
    for (int column = 0; column < 6; ++column)
        if (move_is_legal(pit_of_cursor(column)))
            return 0;
    return 1;
}

void final_count()
{
    // The pits keep their stones, so the board still shows what was counted.
    const int south = row_sum(0);
    const int north = row_sum(6);
    game_state.store[SOUTH] += south;
    game_state.store[NORTH] += north;
}

void end_game()
{
    const bool counted = game_state.game_over == GAME_OVER;
    if (!counted) {
        game_story.end_reason = game_state.game_over == GAME_RESIGNED ? END_RESIGNED
                                : position_repeated()                 ? END_REPETITION
                                                                      : END_NO_MOVE;
        final_count();
    }
    // Drawn now, presented by the game loop at its next turn.
    report_game_ended();
    if (!counted) {
        need_redraw = 1;
        game_state.game_over = GAME_OVER;
    }
}

void resign_game()
{
    if (game_state.game_over == GAME_PLAYING)
        game_state.game_over = GAME_RESIGNED;
}
