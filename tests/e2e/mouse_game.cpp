// The mouse game of the end-to-end test, played here without a window.
//
//   mouse_game plan RUN_FOLDER
//       prints one line per move of the human (SOUTH, the leftmost pit it may
//       play): the screen column to click and how long, in milliseconds, the
//       game is busy after the click (the stones sown, the computer's answers)
//       before the human's next turn is shown.
//   mouse_game check RUN_FOLDER SCREENSHOT.png
//       plays the same game and compares its final game screen with the
//       screenshot that the real program saved at the end of it.
//
// The game is "Human vs CPU" under the Mancala rules at level 1 with 4 stones,
// what the test sets up with taps in the options. The computer's coin tosses
// come from rand, which the game never seeds, so the real program and this
// one see the same answers to the same moves.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app/game_loop.h"
#include "app/startup.h"
#include "cpu/cpu_turn.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "screen_compare.h"
#include "gfx/text.h"
#include "platform/platform.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"

namespace {

uint32_t busy_ms; // the pauses of the play since the last click

void count_pause(uint32_t us)
{
    busy_ms += us / 1000;
}

// The real loop ends the game as soon as the side to move is stuck.
void answer_and_end()
{
    for (;;) {
        if (no_move_left()) {
            if (game_state.game_over != GAME_OVER)
                end_game();
            return;
        }
        if (!cpu_to_move() || !cpu_turn())
            return;
    }
}

// Plays the whole game; prints the plan when asked.
void play(bool print)
{
    remove("mancala.sav"); // the game the window kept: the same play is replayed from a new game
    set_defaults();
    game_state.game_rules = RULES_MANCALA;
    new_game();
    answer_and_end();
    while (game_state.game_over == GAME_PLAYING) {
        int column = 0;
        while (!move_is_legal(pit_of_cursor(column)))
            ++column;
        busy_ms = 0;
        // The middle of the pit in the lower row, as the click lands there.
        tap_to_cursor(10 + 50 * column + 25, 131);
        human_move();
        answer_and_end();
        if (print)
            printf("%d %u\n", column, (unsigned)busy_ms);
    }
}

int compare(const char *file)
{
    SDL_Surface *shot = IMG_Load(file);
    if (!shot) {
        fprintf(stderr, "cannot read %s: %s\n", file, IMG_GetError());
        return 1;
    }
    if (shot->w != 320 || shot->h != 240 || shot->format->BytesPerPixel != 3) {
        fprintf(stderr, "screenshot is %dx%d with %d bytes a pixel\n", shot->w, shot->h,
                shot->format->BytesPerPixel);
        return 1;
    }
    draw_game();
    const int differing = count_differing_pixels(shot);
    printf("final count %d-%d; %d of 76800 pixels differ\n", game_state.store[SOUTH],
           game_state.store[NORTH], differing);
    SDL_FreeSurface(shot);
    return differing ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool plan = argc == 3 && strcmp(argv[1], "plan") == 0;
    const bool check = argc == 4 && strcmp(argv[1], "check") == 0;
    if (!plan && !check) {
        fprintf(stderr, "usage: %s plan RUN_FOLDER | check RUN_FOLDER SCREENSHOT.png\n", argv[0]);
        return 2;
    }
    if (chdir(argv[2]) != 0) {
        perror(argv[2]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform.pause_us = count_pause; // the same play, its pauses only counted
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !(screen = platform_set_video_mode())) {
        fprintf(stderr, "cannot open a screen: %s\n", SDL_GetError());
        return 2;
    }
    select_font_6x10();
    play(plan);
    if (plan)
        return 0;
    return compare(argv[3]);
}
