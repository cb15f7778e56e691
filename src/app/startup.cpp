#include "app/startup.h"

#include <cstdio>
#include <cstdlib>

#include "app/game_keeping.h"
#include "app/game_loop.h"
#include "app/play_screen.h"
#include "app/record_study.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "ui/config.h"
#include "ui/past_games.h"

namespace {

// The game in play, the program's for its whole run, and what the screen
// keeps of the move it shows.
live_game the_game;
shown_move the_move_shown;

} // namespace

void start_program()
{
    if (!init_system()) {
        fprintf(stderr, "unable to initialise SDL: %s\n", platform_error());
        quit_program(1);
    }
    set_defaults();
    game_loop();
}

int set_defaults()
{
    set_default_settings();
    game_state.frame_colour = 0;
    load_config();
    set_volume(sound_volume);
    attach_live_game(the_game);
    show_play_on_screen(the_game, the_move_shown);
    study_past_game = study_record;
    // The game kept from the last run, if any, read before anything is kept
    // anew; from then on every change is kept, the game's first state too.
    game_line kept;
    const bool resumed = restore_game(kept);
    keep_game_on_card(the_game);
    if (resumed)
        live_take_up(kept);
    else
        new_game();
    return 0;
}

int init_system()
{
    if (!platform_start())
        return 0;
    select_font_6x10();
    screen = platform_set_video_mode();
    if (!screen)
        return 0;
    platform_hide_cursor();
    open_sound(); // the game plays on silent when there is no sound to be had
    show_splash();
    return 1;
}

void show_splash()
{
    draw_splash();
    flip_screen();
    draw_splash();
    flip_screen();
    input_sample sample;
    for (int poll = 0; poll < 50; ++poll) {
        sample_input(&sample);
        if (sample.buttons & (BTN_X | BTN_SELECT))
            return;
        platform.pause_us(100000);
    }
}

void return_to_launcher()
{
    fclose(stdout);
    fclose(stderr);
    platform.start_launcher();
}
