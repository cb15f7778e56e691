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

void show_step(void *context, const play_step &step, const position &now)
{
    shown_move &shown = *static_cast<shown_move *>(context);
    if (step.kind == STEP_LIFTED) {
        shown.knock_heard = false;
        shown.capture_heard = false;
    }
    // Stones dropped into a store take no time; the end is drawn by game_ended.
    if (step.kind != STEP_SOWN && step.kind != STEP_CAPTURED) {
        play_step_sound(step, now);
        return;
    }
    // With no pause the move shows its final position at once, but is heard.
    const uint32_t pause = paced_us(STEP_PAUSE_US);
    if (pause == 0) {
        bool &heard = step.kind == STEP_SOWN ? shown.knock_heard : shown.capture_heard;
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

void draw_ended_game(void *)
{
    draw_game();
}

void pause_for_thinking(void *)
{
    const uint32_t pause = paced_us(THINKING_PAUSE_US);
    if (pause)
        platform.pause_us(pause);
}

} // namespace

void show_play_on_screen(live_game &game, shown_move &shown)
{
    const play_observer screen = {&shown, show_step, draw_ended_game, pause_for_thinking, NULL};
    game.observer = screen;
}
