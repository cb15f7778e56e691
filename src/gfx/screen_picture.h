// Pictures made ready for the screen once and drawn pixel for pixel as SDL's
// blit of the loaded picture would draw them, at a fraction of its work.
#pragma once

#include <stdint.h>
#include <vector>

struct SDL_Surface;

// One earlier draw of a picture at one place: the screen's pixels under it
// before and after. The same pixels before give the same pixels after.
struct picture_memo {
    int x, y, w, h;
    uint32_t last_use;
    std::vector<uint16_t> before, after;
};

enum picture_way {
    PICTURE_UNPREPARED, // not yet looked at for this screen
    PICTURE_COPIED,     // opaque: its pixels, converted once, are copied
    PICTURE_BLENDED,    // per-pixel alpha: blended here exactly as SDL blends it
    PICTURE_SDL_BLIT    // anything else: SDL's own blit (remembered like a blend)
};

struct screen_picture {
    SDL_Surface *source; // as loaded; null when absent
    picture_way way;
    uint32_t prepared_for[4];        // the screen's masks and bytes a pixel it was made for
    std::vector<uint16_t> pixels;    // PICTURE_COPIED: in the screen's format
    std::vector<uint32_t> rgba;      // PICTURE_BLENDED: red, green, blue, alpha from the low byte up
    std::vector<picture_memo> memos; // PICTURE_BLENDED and PICTURE_SDL_BLIT
};

// Takes a loaded picture (or null), dropping what was made for the one before.
void set_picture_source(screen_picture &p, SDL_Surface *source);

// What SDL_UpperBlit of the source rectangle (0, 0, w, h) of the picture to
// (x, y) on the screen does, clipped the same way.
void draw_picture(screen_picture &p, int x, int y, int w, int h);

// Blends RGBA pixels into 16-bit pixels of `format` the way SDL's generic
// per-pixel alpha blit does; `pitch` counts 16-bit pixels. Exposed for the check
// made against SDL itself before a picture is blended here.
struct SDL_PixelFormat;
void blend_pixels(const uint32_t *rgba, int source_pitch, uint16_t *dst, int dst_pitch, int w,
                  int h, const SDL_PixelFormat *format);
