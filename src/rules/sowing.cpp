#include "rules/sowing.h"

#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/play_observer.h"

namespace {

int other_side(int side)
{
    return side == NORTH ? SOUTH : NORTH;
}

// First pit of the opponent's row: the mover's store lies just before it.
int first_pit_facing_mover(int side)
{
    return side == SOUTH ? 6 : 0;
}

void sow_live_awari(int origin, int stones)
{
    const int side = game_state.player;
    int pit = (origin + 1) % 12;
    for (;;) {
        ++game_state.pits[pit];
        report_step_played();
        if (--stones == 0)
            break;
        pit = (pit + 1) % 12;
        // The origin never gets a stone back, however many laps the stones make.
        if (pit == origin)
            pit = (origin + 1) % 12;
    }

    // Captures run back along the sowing path and end with the opponent's
    // row: they never wrap into the mover's own pits.
    const int first = first_pit_facing_mover(side);
    int last = pit;
    while (last >= first && last <= first + 5 &&
           (game_state.pits[last] == 2 || game_state.pits[last] == 3)) {
        game_state.store[side] += game_state.pits[last];
        game_state.pits[last] = 0;
        report_step_played();
        --last;
    }
    game_state.player = other_side(side);
}

void sow_live_mancala(int origin, int stones)
{
    const int side = game_state.player;
    const int after_store = first_pit_facing_mover(side);
    int pit = (origin + 1) % 12;
    for (;;) {
        if (pit == after_store) {
            // Stones dropped into the store are not reported: they take no time.
            ++game_state.store[side];
            if (--stones == 0)
                return; // ended in the own store: the mover goes again
        }
        ++game_state.pits[pit];
        report_step_played();
        if (--stones == 0)
            break;
        pit = (pit + 1) % 12;
    }

    const int own_first = side == SOUTH ? 0 : 6;
    const int facing = 11 - pit;
    if (pit >= own_first && pit <= own_first + 5 && game_state.pits[pit] == 1 &&
        game_state.pits[facing] > 0) {
        game_state.pits[pit] = 0;
        game_state.store[side] += 1;
        report_step_played();
        game_state.store[side] += game_state.pits[facing];
        game_state.pits[facing] = 0;
        report_step_played();
    }
    game_state.player = other_side(side);
}

} // namespace

int play_move()
{
    const int origin = pit_of_cursor(game_state.cursor[game_state.player]);
    if (!move_is_legal(origin))
        return 0;
    // Recorded before sowing, so every frame of the move already knows it.
    game_story.last_pit[game_state.player] = origin;
    game_story.last_side = game_state.player;
    const int stones = game_state.pits[origin];
    game_state.pits[origin] = 0;
    if (game_state.game_rules == RULES_AWARI)
        sow_live_awari(origin, stones);
    else
        sow_live_mancala(origin, stones);
    record_position();
    return 1;
}

int try_move()
{
    if (no_move_left())
        return 0;
    return play_move() != 0;
}
