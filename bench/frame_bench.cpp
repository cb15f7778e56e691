// Draws frames the way play does, for bench/frame_cost.sh to count their
// instructions under callgrind, in this order: the frame after one stone is
// sown, one cursor step, a full redraw of the game screen after another
// screen, the options after one step of the highlight, a help page scrolled by
// one line. Run from a run folder (the pictures) with SDL's dummy video driver.
#include <SDL.h>

#include <cstdio>

#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/platform.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "ui/options_menu.h"

// Each measured frame is one call of this function, which callgrind counts and
// writes out after every call; noinline keeps its name in the profile.
extern "C" __attribute__((noinline)) void frame_bench_measured(void (*draw)())
{
    draw();
    flip_screen();
}

namespace {

void show(void (*draw)())
{
    draw();
    flip_screen();
}

// A help page: 24 rows of 53 characters over the help picture, as the pager draws it.
int help_top;

void draw_help_page()
{
    draw_help_picture();
    for (int r = 0; r < 24; ++r) {
        char row[54];
        for (int i = 0; i < 53; ++i)
            row[i] = (char)('!' + (help_top + r + i) % 90);
        row[53] = '\0';
        draw_text_on_backdrop(0, 10 * r, row, map_rgb(0, 255, 255));
    }
}

} // namespace

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "frame_bench: %s\n", SDL_GetError());
        return 1;
    }
    select_font_6x10();
    screen = platform_set_video_mode();
    if (!screen) {
        fprintf(stderr, "frame_bench: %s\n", SDL_GetError());
        return 1;
    }
    game_state.game_mode = MODE_HUMAN_HUMAN;
    game_state.game_rules = RULES_AWARI;
    game_state.level = 1;
    game_state.init_stones = 4;
    game_state.frame_colour = 0;
    static live_game game;
    attach_live_game(game);
    new_game();

    // A game under way: SOUTH sows pit 2, emptied first (its stones land in
    // pits 3 to 6), and a stone lands in pit 4 while the screen shows the one before.
    show(draw_game);
    game_state.pits[2] = 0;
    game_state.pits[3] += 1;
    show(draw_game);
    game_state.pits[4] += 1;
    frame_bench_measured(draw_game);

    // The player moves the cursor one pit on.
    game_state.cursor[SOUTH] = (game_state.cursor[SOUTH] + 1) % 6;
    frame_bench_measured(draw_game);

    // Back from another screen: every pixel is drawn and presented anew.
    show(draw_background_picture);
    frame_bench_measured(draw_game);

    // The options, then the highlight moved; a help page, then scrolled.
    show(draw_options_menu);
    menu_selected = (menu_selected + 1) % MENU_ITEM_COUNT;
    frame_bench_measured(draw_options_menu);
    show(draw_help_page);
    help_top = 1;
    frame_bench_measured(draw_help_page);

    SDL_Quit();
    return 0;
}
