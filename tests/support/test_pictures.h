// The pictures the game reads, as the loop tests and the play fuzzer give
// them: one colour each, written by the game's own PNG writer from the
// screen, the backdrops in the colours that game_watch.h tells the screens
// apart by.
#pragma once

#include <cstdio>
#include <sys/stat.h>

#include "game_watch.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"

// Needs the screen open; leaves it painted with the last picture's colour.
inline void write_one_colour_picture(const char *file, int red, int green, int blue)
{
    clear_screen(map_rgb(red, green, blue));
    write_png(file);
}

// Every picture the game reads, into the working folder, and the "scr"
// folder for screenshots.
inline void write_test_pictures()
{
    mkdir("images", 0755);
    mkdir("scr", 0755);
    for (int n = 0; n <= 10; ++n) {
        char file[64];
        snprintf(file, sizeof file, "./images/stone%02d-50x50.png", n);
        write_one_colour_picture(file, 20 * n, 100, 50);
    }
    write_one_colour_picture("./images/down-12x12.png", 250, 250, 250);
    write_one_colour_picture("./images/up-12x12.png", 240, 240, 240);
    const backdrop_colours &c = test_backdrops();
    write_one_colour_picture("./board.png", c.game[0], c.game[1], c.game[2]);
    write_one_colour_picture("./background.png", c.menu[0], c.menu[1], c.menu[2]);
    write_one_colour_picture("./help.png", c.help[0], c.help[1], c.help[2]);
}
