#include "gfx/screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/platform.h"

SDL_Surface *screen;
bool draw_as_loaded;

namespace {

// What the display shows: the screen as last presented. A frame presents only
// the tiles whose pixels differ from it, so drawing may redo a whole screen
// and still hand little to the display.
struct shown_display {
    std::vector<uint16_t> pixels;
    const SDL_Surface *screen; // the surface they were presented from
    int generation;            // of the video mode they were presented to
    // Kept from frame to frame so a frame allocates nothing: the rectangles it
    // presents and which tiles of the band in hand changed.
    std::vector<SDL_Rect> rects;
    std::vector<char> changed;
};

shown_display shown = {std::vector<uint16_t>(), NULL, -1, std::vector<SDL_Rect>(),
                        std::vector<char>()};

const int TILE_WIDTH = 16;
const int TILE_HEIGHT = 8;

uint16_t *shown_row(int y)
{
    return &shown.pixels[(size_t)y * screen->w];
}

void present_whole_screen()
{
    for (int y = 0; y < screen->h; ++y)
        memcpy(shown_row(y), pixel_address(0, y), (size_t)screen->w * 2);
    SDL_Rect whole = {0, 0, (Uint16)screen->w, (Uint16)screen->h};
    platform.present(screen, &whole, 1);
}

// Marks the tiles of one band of rows that changed; returns whether any did.
bool changed_tiles(int top, int bottom, std::vector<char> &changed)
{
    bool any = false;
    const int tiles = (int)changed.size();
    std::fill(changed.begin(), changed.end(), 0);
    for (int y = top; y < bottom; ++y) {
        const uint16_t *now = pixel_address(0, y);
        const uint16_t *before = shown_row(y);
        if (memcmp(now, before, (size_t)screen->w * 2) == 0)
            continue;
        for (int t = 0; t < tiles; ++t) {
            const int x = t * TILE_WIDTH;
            const int w = screen->w - x < TILE_WIDTH ? screen->w - x : TILE_WIDTH;
            if (!changed[t] && memcmp(now + x, before + x, (size_t)w * 2) != 0)
                changed[t] = any = true;
        }
    }
    return any;
}

// Adds a rectangle, joining it to one just above it of the same columns.
void add_rect(std::vector<SDL_Rect> &rects, size_t band_start, int x, int y, int w, int h)
{
    for (size_t i = band_start; i-- > 0;) {
        SDL_Rect &r = rects[i];
        if (r.x == x && r.w == w && r.y + r.h == y) {
            r.h = (Uint16)(r.h + h);
            return;
        }
    }
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    rects.push_back(r);
}

} // namespace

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
    if (!screen)
        return;
    if (shown.screen != screen || shown.generation != video_mode_generation ||
        shown.pixels.size() != (size_t)screen->w * screen->h || draw_as_loaded) {
        // A new display shows nothing of ours yet.
        shown.pixels.assign((size_t)screen->w * screen->h, 0);
        shown.screen = screen;
        shown.generation = video_mode_generation;
        present_whole_screen();
        return;
    }
    std::vector<SDL_Rect> &rects = shown.rects;
    std::vector<char> &changed = shown.changed;
    rects.clear();
    changed.resize((size_t)(screen->w + TILE_WIDTH - 1) / TILE_WIDTH);
    for (int top = 0; top < screen->h; top += TILE_HEIGHT) {
        const int bottom = top + TILE_HEIGHT < screen->h ? top + TILE_HEIGHT : screen->h;
        const size_t band_start = rects.size();
        if (changed_tiles(top, bottom, changed)) {
            const int tiles = (int)changed.size();
            for (int t = 0; t < tiles;) {
                if (!changed[t]) {
                    ++t;
                    continue;
                }
                int end = t;
                while (end < tiles && changed[end])
                    ++end;
                const int x = t * TILE_WIDTH;
                const int right = end * TILE_WIDTH < screen->w ? end * TILE_WIDTH : screen->w;
                add_rect(rects, band_start, x, top, right - x, bottom - top);
                for (int y = top; y < bottom; ++y)
                    memcpy(shown_row(y) + x, pixel_address(x, y), (size_t)(right - x) * 2);
                t = end;
            }
        }
    }
    platform.present(screen, rects.empty() ? NULL : &rects[0], (int)rects.size());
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
