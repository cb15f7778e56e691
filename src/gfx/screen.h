// The lowest drawing layer: 16-bit pixels written straight into the screen.
// Nothing here clips; callers keep their coordinates on the 320x240 screen.
#pragma once

#include <stdint.h>

struct SDL_Surface;

const int SCREEN_WIDTH = 320;
const int SCREEN_HEIGHT = 240;

// The 320x240 16-bit surface every drawing routine writes; null until start-up opens it.
extern SDL_Surface *screen;

// False in the game. Tests set it to draw the old, plain way for comparison:
// every picture blitted by SDL from the surface as loaded, backdrop text mapped
// pixel by pixel, and every frame presented whole.
extern bool draw_as_loaded;

uint16_t *pixel_address(int x, int y);
uint32_t map_rgb(int red, int green, int blue);
// Presents what changed since the last frame (the whole screen after a new video mode).
void flip_screen();
void clear_screen(uint32_t value);
// Outline with corners (x, y) and (x + w, y + h), both included.
void draw_rect(int x, int y, int w, int h, uint32_t value);
