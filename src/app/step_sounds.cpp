/*
 * Turns the kind of a reported step into one play_sound call; the game-over case alone also reads
 * the position, whose two stores decide how the ending sounds.
 */
#include "app/step_sounds.h"

#include "platform/sound.h"
#include "rules/game_state.h"
#include "rules/play_observer.h"
#include "rules/position.h"

namespace {

// The stores are compared from the human's side: with the human's at 25 and the computer's at 23,
// the result is SOUND_WON.
int ending_sound(const position &final_count)
{
    if (game_state.game_mode != MODE_HUMAN_CPU)
        return SOUND_GAME_OVER;
    const int human = other_side(game_state.cpu_side);
    const int ours = final_count.store[human];
    const int theirs = final_count.store[other_side(human)];
    return ours > theirs ? SOUND_WON : ours < theirs ? SOUND_LOST : SOUND_DRAWN;
}

} // namespace

void play_step_sound(const play_step &step, const position &now)
{
    switch (step.kind) {
    case STEP_SOWN:
        play_sound(SOUND_DROP);
        break;
    case STEP_STORED:
        play_sound(SOUND_STORE);
        break;
    case STEP_CAPTURED:
        play_sound(SOUND_CAPTURE);
        break;
    case STEP_EXTRA_TURN:
        play_sound(SOUND_EXTRA_TURN);
        break;
    case STEP_GAME_OVER:
        play_sound(ending_sound(now));
        break;
    }
}
