// Draws the game screen the way play does, for bench/frame_cost.sh to count the
// instructions of three kinds of frame under callgrind: a full redraw after
// another screen, the frame after one stone is sown, and one cursor step.
// Run from a run folder (the pictures) with SDL's dummy video driver.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/platform.h"
#include "rules/game_state.h"
#include "ui/options_menu.h"

// Each measured frame is one call that callgrind is told to count; noinline
// keeps its name in the profile.
extern "C" __attribute__((noinline)) void frame_bench_full()
{
    draw_game();
    flip_screen();
}

extern "C" __attribute__((noinline)) void frame_bench_stone()
{
    draw_game();
    flip_screen();
}

extern "C" __attribute__((noinline)) void frame_bench_cursor()
{
    draw_game();
    flip_screen();
}

// The options with the highlight one item further down.
extern "C" __attribute__((noinline)) void frame_bench_menu()
{
    draw_options_menu();
    flip_screen();
}

namespace {

// A help page: 24 rows of 53 characters over the help picture, as the pager draws it.
void draw_help_page(int top)
{
    draw_help_picture();
    for (int r = 0; r < 24; ++r) {
        char row[54];
        for (int i = 0; i < 53; ++i)
            row[i] = (char)('!' + (top + r + i) % 90);
        row[53] = '\0';
        draw_text_on_backdrop(0, 10 * r, row, map_rgb(0, 255, 255));
    }
}

} // namespace

// The help page scrolled by one line.
extern "C" __attribute__((noinline)) void frame_bench_help()
{
    draw_help_page(1);
    flip_screen();
}

namespace {

void show_game()
{
    draw_game();
    flip_screen();
}

// What sowing the pit does before its stones are shown one by one: the pit is
// emptied and each next pit gets a stone.
void pick_up(int pit)
{
    game_state.pits[pit] = 0;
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
    new_game();

    // A game under way: SOUTH sows pit 2 (its stones land in pits 3 to 6),
    // and a stone lands in pit 4 while the screen shows the ones before.
    show_game();
    pick_up(2);
    game_state.pits[3] += 1;
    show_game();
    game_state.pits[4] += 1;
    frame_bench_stone();

    // The player moves the cursor one pit on.
    game_state.cursor[SOUTH] = (game_state.cursor[SOUTH] + 1) % 6;
    frame_bench_cursor();

    // Back from another screen: every pixel is drawn and presented anew.
    draw_background_picture();
    flip_screen();
    frame_bench_full();

    // The options, then the highlight moved; a help page, then scrolled.
    draw_options_menu();
    flip_screen();
    menu_selected = (menu_selected + 1) % MENU_ITEM_COUNT;
    frame_bench_menu();
    draw_help_page(0);
    flip_screen();
    frame_bench_help();

    SDL_Quit();
    return 0;
}
