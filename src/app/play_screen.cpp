#include "app/play_screen.h"

#include "app/step_sounds.h"
#include "gfx/game_view.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "platform/platform.h"
#include "rules/live_game.h"

namespace {

// Long enough for the player to follow each stone, at normal speed.
const uint32_t STEP_PAUSE_US = 300000;
// The status line says "CPU Thinking" meanwhile.
const uint32_t THINKING_PAUSE_US = 1500000;

// With no pause a move's stones make one knock together, not a burst of
// them, and its captures one capture sound.
struct heard_sounds {
    bool knock, capture;
};
heard_sounds heard_this_move;

void show_step(const play_step &step, const position &now)
{
    if (step.kind == STEP_LIFTED) {
        heard_this_move.knock = false;
        heard_this_move.capture = false;
    }
    // Stones dropped into a store take no time; the end is drawn by game_ended.
    if (step.kind != STEP_SOWN && step.kind != STEP_CAPTURED) {
        play_step_sound(step, now);
        return;
    }
    // With no pause the move shows its final position at once, but is heard.
    const uint32_t pause = paced_us(STEP_PAUSE_US);
    if (pause == 0) {
        bool &heard = step.kind == STEP_SOWN ? heard_this_move.knock : heard_this_move.capture;
        if (!heard)
            play_step_sound(step, now);
        heard = true;
        return;
    }
    draw_game();
    flip_screen();
    play_step_sound(step, now); // heard as the frame that shows the step appears
    platform.pause_us(pause);
}

void draw_ended_game()
{
    draw_game();
}

void pause_for_thinking()
{
    const uint32_t pause = paced_us(THINKING_PAUSE_US);
    if (pause)
        platform.pause_us(pause);
}

} // namespace

void show_play_on_screen(live_game &game)
{
    game.observer.step_played = show_step;
    game.observer.game_ended = draw_ended_game;
    game.observer.cpu_thinking = pause_for_thinking;
}
