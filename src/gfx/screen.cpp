#include "gfx/screen.h"

#include <SDL.h>

#include "platform/platform.h"

SDL_Surface *screen;

uint16_t *pixel_address(int x, int y)
{
    // The pitch is 640 bytes on the game's screen; using it keeps any 16-bit surface honest.
    return (uint16_t *)((uint8_t *)screen->pixels + y * screen->pitch) + x;
}

uint32_t map_rgb(int red, int green, int blue)
{
    return SDL_MapRGB(screen->format, (Uint8)red, (Uint8)green, (Uint8)blue);
}

void flip_screen()
{
    platform_present(screen);
}

void clear_screen(uint32_t value)
{
    const uint16_t v = (uint16_t)value;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        uint16_t *row = pixel_address(0, y);
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            row[x] = v;
    }
}

void draw_rect(int x, int y, int w, int h, uint32_t value)
{
    const uint16_t v = (uint16_t)value;
    for (int i = 0; i < w; ++i) {
        *pixel_address(x + i, y) = v;
        *pixel_address(x + i, y + h) = v;
    }
    for (int j = 0; j < h; ++j) {
        *pixel_address(x, y + j) = v;
        *pixel_address(x + w, y + j) = v;
    }
    *pixel_address(x + w, y + h) = v;
}
