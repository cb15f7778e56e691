#include "app/history.h"

#include <cstring>

#include "rules/end_game.h"
#include "rules/repetition.h"

history_record game_history;

namespace {

void take_snapshot(history_snapshot &s)
{
    s.game_over = game_state.game_over;
    s.player = game_state.player;
    s.cursor[0] = game_state.cursor[0];
    s.cursor[1] = game_state.cursor[1];
    s.store[0] = game_state.store[0];
    s.store[1] = game_state.store[1];
    memcpy(s.pits, game_state.pits, sizeof s.pits);
    s.story = game_story;
    s.positions = positions_recorded();
    s.playable = !no_move_left();
}

void put_back(const history_snapshot &s)
{
    game_state.game_over = s.game_over;
    game_state.player = s.player;
    game_state.cursor[0] = s.cursor[0];
    game_state.cursor[1] = s.cursor[1];
    game_state.store[0] = s.store[0];
    game_state.store[1] = s.store[1];
    memcpy(game_state.pits, s.pits, sizeof s.pits);
    game_story = s.story;
}

bool same_position(const history_snapshot &s)
{
    return s.game_over == game_state.game_over && s.player == game_state.player &&
           s.store[0] == game_state.store[0] && s.store[1] == game_state.store[1] &&
           memcmp(s.pits, game_state.pits, sizeof s.pits) == 0 &&
           s.story.last_side == game_story.last_side &&
           s.story.end_reason == game_story.end_reason;
}

// Where an undo may stop: a position from which the game went on, and in
// "Human vs CPU" one where the human is to move.
bool turn_starts_at(int index)
{
    const history_snapshot &s = game_history.line[index];
    if (!s.playable)
        return false;
    if (game_state.game_mode == MODE_HUMAN_CPU)
        return s.player != game_state.cpu_side;
    return game_state.game_mode == MODE_HUMAN_HUMAN;
}

void go_to(int index)
{
    game_history.at = index;
    put_back(game_history.line[index]);
}

} // namespace

void history_start()
{
    game_history.count = 1;
    game_history.at = 0;
    take_snapshot(game_history.line[0]);
}

int history_note()
{
    // A resigned game is counted at the loop's next turn; its end is noted then.
    if (game_state.game_over == GAME_RESIGNED)
        return 0;
    history_snapshot &current = game_history.line[game_history.at];
    if (same_position(current))
        return 0;
    // A new game restarts the repetition table with its first position.
    if (game_history.count == 0 || positions_recorded() < current.positions ||
        (positions_recorded() == 1 && current.positions == 1 &&
         game_state.game_over == GAME_PLAYING)) {
        history_start();
        return 1;
    }
    game_history.count = game_history.at + 1; // no more to play again
    if (game_state.game_over == GAME_OVER && game_story.end_reason != END_RESIGNED &&
        current.player == game_state.player &&
        memcmp(current.pits, game_state.pits, sizeof current.pits) == 0) {
        // The game ended on the position just noted (no move left, or a
        // repetition): giving that position back would only end it again.
        current.playable = 0;
    }
    if (game_history.count == HISTORY_SIZE) {
        memmove(&game_history.line[0], &game_history.line[1],
                (HISTORY_SIZE - 1) * sizeof game_history.line[0]);
        --game_history.count;
    }
    game_history.at = game_history.count++;
    take_snapshot(game_history.line[game_history.at]);
    return 1;
}

int undo_turn()
{
    for (int index = game_history.at - 1; index >= 0; --index) {
        if (turn_starts_at(index)) {
            go_to(index);
            // The repetition rule counts the positions of the line played.
            forget_positions_after(game_history.line[index].positions);
            return 1;
        }
    }
    return 0;
}

int redo_turn()
{
    if (game_state.game_mode == MODE_CPU_CPU || game_history.at + 1 >= game_history.count)
        return 0;
    // Forward to the next turn, or to the end of the line (the end of the
    // game, say) when no turn follows.
    int index = game_history.at + 1;
    while (index + 1 < game_history.count && !turn_starts_at(index))
        ++index;
    for (int step = game_history.at + 1; step <= index; ++step) {
        if (game_history.line[step].positions > positions_recorded()) {
            put_back(game_history.line[step]);
            record_position();
        }
    }
    go_to(index);
    return 1;
}
