// Checks a screenshot written by the running game against the game screen that
// the game's own code draws for the same play: from the start with the settings
// of the run folder, SOUTH moves its cursor one column right and plays that pit,
// then the computer answers. Usage: expected_screen RUN_FOLDER SCREENSHOT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/game_loop.h"
#include "app/startup.h"
#include "cpu/cpu_turn.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "screen_compare.h"
#include "gfx/text.h"
#include "platform/platform.h"
#include "rules/game_state.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s RUN_FOLDER SCREENSHOT.png\n", argv[0]);
        return 2;
    }
    SDL_Surface *shot = IMG_Load(argv[2]);
    if (!shot) {
        fprintf(stderr, "cannot read %s: %s\n", argv[2], IMG_GetError());
        return 1;
    }
    if (chdir(argv[1]) != 0) {
        perror(argv[1]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform.pause_us = [](uint32_t) {}; // the same play, without its pauses
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !(screen = platform_set_video_mode())) {
        fprintf(stderr, "cannot open a screen: %s\n", SDL_GetError());
        return 2;
    }
    select_font_6x10();
    remove("mancala.sav"); // the game the window kept: the same play is replayed from a new game
    set_defaults();
    cursor_right();
    human_move();
    while (cpu_to_move() && cpu_turn()) {
    }
    draw_game();

    if (shot->w != 320 || shot->h != 240 || shot->format->BytesPerPixel != 3) {
        fprintf(stderr, "screenshot is %dx%d with %d bytes a pixel\n", shot->w, shot->h,
                shot->format->BytesPerPixel);
        return 1;
    }
    const int differing = count_differing_pixels(shot);
    printf("pits:");
    for (int pit : game_state.pits)
        printf(" %d", pit);
    printf("; %d of 76800 pixels differ\n", differing);
    SDL_FreeSurface(shot);
    return differing ? 1 : 0;
}
