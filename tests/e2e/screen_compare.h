// Compares a 24-bit screenshot with the 5-6-5 screen as the game drew it,
// pixel by pixel; prints the first few differences to the error stream.
#pragma once

#include <SDL.h>

#include <cstdio>

#include "gfx/screen.h"

inline int count_differing_pixels(const SDL_Surface *shot)
{
    const SDL_PixelFormat *format = screen->format;
    int differing = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint16_t p = *pixel_address(x, y);
            const uint8_t want[3] = {(uint8_t)(((p & format->Rmask) >> format->Rshift) << 3),
                                     (uint8_t)(((p & format->Gmask) >> format->Gshift) << 2),
                                     (uint8_t)(((p & format->Bmask) >> format->Bshift) << 3)};
            const uint8_t *got = (const uint8_t *)shot->pixels + y * shot->pitch + 3 * x;
            uint8_t r, g, b;
            SDL_GetRGB(got[0] | got[1] << 8 | got[2] << 16, shot->format, &r, &g, &b);
            if (r != want[0] || g != want[1] || b != want[2]) {
                if (differing++ < 5)
                    fprintf(stderr, "pixel (%d, %d): screenshot (%d, %d, %d), expected (%d, %d, %d)\n",
                            x, y, r, g, b, want[0], want[1], want[2]);
            }
        }
    }
    return differing;
}
