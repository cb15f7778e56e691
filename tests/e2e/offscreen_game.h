// The game's own drawing without a window, for the screens a window test must
// see: a folder for the pictures, the run folder to play in, SDL's dummy
// screen and no pauses.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "platform/platform.h"

// `out` gets the full path of out_folder (written into after the change of
// folder); then the run folder becomes the working one and the dummy screen
// opens. 0 when ready, else 2 with the reason told.
inline int open_offscreen(const char *out_folder, const char *run_folder, char (&out)[4096])
{
    if (!realpath(out_folder, out)) {
        perror(out_folder);
        return 2;
    }
    if (chdir(run_folder) != 0) {
        perror(run_folder);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform.pause_us = [](uint32_t) {}; // the same play, without its pauses
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !(screen = platform_set_video_mode())) {
        fprintf(stderr, "cannot open a screen: %s\n", SDL_GetError());
        return 2;
    }
    select_font_6x10();
    return 0;
}

// The game screen as it stands, drawn and written as FOLDER/NUMBER.png.
inline bool write_frame(const std::string &folder, int number)
{
    draw_game();
    const std::string file = folder + "/" + std::to_string(number) + ".png";
    if (write_png(file.c_str()))
        return true;
    fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
}
