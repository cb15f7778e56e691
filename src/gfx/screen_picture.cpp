/*
 * Draws a picture onto the 16-bit screen faster than a plain SDL blit while keeping SDL's pixels.
 * set_picture_source hands over a surface and forgets the results of the last one. The first
 * visible draw, or one after the screen's pixel format changes, prepares the picture: an opaque
 * one becomes packed screen pixels, one with per-pixel alpha becomes RGBA words if a trial blend
 * matches SDL, and the rest stay with SDL's blit. draw_picture then clips, and either copies the
 * ready pixels or goes through memos, which replay an earlier result when the pixels beneath are
 * the same as they were then.
 */
#include "gfx/screen_picture.h"

#include <SDL.h>

#include <cstring>

#include "gfx/screen.h"

namespace {

// Enough for a pit picture in every pit, drawn over the empty pit or over
// itself, and stacked ones besides.
const size_t MEMOS_PER_PICTURE = 32;

// Shared by the memos of all pictures and raised on each hit or store. Only the order of the
// stamps within one picture matters, to find its least recently used memo.
uint32_t memo_clock;

// Preparation depends on the screen only through these four values, so a new screen surface of the
// same format keeps the prepared pixels valid.
void describe_screen(uint32_t key[4])
{
    const SDL_PixelFormat *f = screen->format;
    key[0] = f->Rmask;
    key[1] = f->Gmask;
    key[2] = f->Bmask;
    key[3] = f->BytesPerPixel;
}

// The caller frees the surface; null when SDL cannot create it. Sharing the screen's masks makes
// SDL convert and round as it would when drawing to the screen itself.
SDL_Surface *surface_like_screen(int w, int h)
{
    const SDL_PixelFormat *f = screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                f->Bmask, f->Amask);
}

// Rows of a 16-bit surface into a packed buffer, or back.
void copy_rows(const SDL_Surface *s, std::vector<uint16_t> &to)
{
    // The packed buffer has no padding, so row y starts at y * w, while the surface's rows are
    // pitch bytes apart.
    to.resize((size_t)s->w * s->h);
    for (int y = 0; y < s->h; ++y)
        memcpy(&to[(size_t)y * s->w], (const uint8_t *)s->pixels + y * s->pitch, (size_t)s->w * 2);
}

void copy_rows_back(const std::vector<uint16_t> &from, SDL_Surface *s)
{
    for (int y = 0; y < s->h; ++y)
        memcpy((uint8_t *)s->pixels + y * s->pitch, &from[(size_t)y * s->w], (size_t)s->w * 2);
}

// On failure p.pixels stays empty and the caller keeps the SDL blit.
bool prepare_copy(screen_picture &p)
{
    SDL_Surface *converted = surface_like_screen(p.source->w, p.source->h);
    if (!converted)
        return false;
    // An opaque blit gives every pixel from the picture alone, wherever it lands.
    SDL_UpperBlit(p.source, NULL, converted, NULL);
    copy_rows(converted, p.pixels);
    SDL_FreeSurface(converted);
    return true;
}

// A fixed scramble of 16-bit values, so that every channel meets many levels.
void fill_pattern(std::vector<uint16_t> &pixels, uint32_t seed)
{
    for (size_t i = 0; i < pixels.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The upper half is taken because the low bits of such a generator repeat after short
        // cycles.
        pixels[i] = (uint16_t)(seed >> 16);
    }
}

// The blend is taken only when it gives SDL's own pixels for this picture over
// two scrambled backgrounds; another SDL may round otherwise.
bool blend_agrees_with_sdl(screen_picture &p)
{
    SDL_Surface *trial = surface_like_screen(p.source->w, p.source->h);
    if (!trial)
        return false;
    bool same = true;
    std::vector<uint16_t> background((size_t)trial->w * trial->h), ours, theirs;
    const uint32_t seeds[] = {12345u, 987654321u};
    for (size_t i = 0; i < sizeof seeds / sizeof seeds[0]; ++i) {
        fill_pattern(background, seeds[i]);
        ours = background;
        blend_pixels(p.rgba.empty() ? NULL : &p.rgba[0], trial->w, ours.empty() ? NULL : &ours[0],
                     trial->w, trial->w, trial->h, trial->format);
        // Both sides must start from the same background. The trial surface still holds the
        // previous round's blend, so it is refilled each time.
        copy_rows_back(background, trial);
        SDL_UpperBlit(p.source, NULL, trial, NULL);
        copy_rows(trial, theirs);
        same = same && ours == theirs;
    }
    SDL_FreeSurface(trial);
    return same;
}

// Unpacks the picture to one word a pixel, red in the lowest byte and alpha in the highest, the
// layout blend_pixels reads. If the surface cannot be locked, the SDL blit is chosen.
void prepare_blend(screen_picture &p)
{
    SDL_Surface *s = p.source;
    p.rgba.resize((size_t)s->w * s->h);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) < 0) {
        p.way = PICTURE_SDL_BLIT;
        return;
    }
    const int bytes = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const uint8_t *row = (const uint8_t *)s->pixels + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint32 value = 0;
            // Copies just the pixel's own bytes, so a 3-byte pixel does not read past the row's
            // end. On a big-endian machine those bytes land at the top of the word, hence the
            // shift down, by 8 bits for 3 bytes.
            memcpy(&value, row + x * bytes, bytes > 4 ? 4 : bytes);
            if (SDL_BYTEORDER == SDL_BIG_ENDIAN)
                value >>= 8 * (4 - bytes);
            Uint8 r, g, b, a;
            SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
            p.rgba[(size_t)y * s->w + x] = r | (uint32_t)g << 8 | (uint32_t)b << 16 | (uint32_t)a << 24;
        }
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    // The trial reads p.rgba, so it has to come after the loop that fills it.
    p.way = blend_agrees_with_sdl(p) ? PICTURE_BLENDED : PICTURE_SDL_BLIT;
}

void prepare(screen_picture &p)
{
    p.pixels.clear();
    p.rgba.clear();
    p.memos.clear();
    // Recorded before any way is chosen, so a picture that falls back to the SDL blit also counts
    // as prepared and is not tried again on each draw.
    describe_screen(p.prepared_for);
    p.way = PICTURE_SDL_BLIT;
    if (screen->format->BytesPerPixel != 2)
        return;
    const Uint32 flags = p.source->flags;
    // Without alpha or a colour key the result does not depend on the background. The blend takes
    // only per-pixel alpha; a colour key, alpha for the whole surface alone, or a palette picture
    // stays with SDL.
    if (!(flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY))) {
        if (prepare_copy(p))
            p.way = PICTURE_COPIED;
    } else if ((flags & SDL_SRCALPHA) && !(flags & SDL_SRCCOLORKEY) && p.source->format->Amask &&
               p.source->format->BytesPerPixel >= 2) {
        prepare_blend(p);
    }
}

bool prepared_for_screen(const screen_picture &p)
{
    uint32_t key[4];
    describe_screen(key);
    return p.way != PICTURE_UNPREPARED && memcmp(key, p.prepared_for, sizeof key) == 0;
}

// w and h must be above zero, which draw_picture's clipping ensures. Stops at the first differing
// row, so a memo that does not fit is usually dismissed early.
bool screen_rows_equal(const std::vector<uint16_t> &pixels, int x, int y, int w, int h)
{
    for (int j = 0; j < h; ++j)
        if (memcmp(pixel_address(x, y + j), &pixels[(size_t)j * w], (size_t)w * 2) != 0)
            return false;
    return true;
}

void save_screen_rows(std::vector<uint16_t> &pixels, int x, int y, int w, int h)
{
    pixels.resize((size_t)w * h);
    for (int j = 0; j < h; ++j)
        memcpy(&pixels[(size_t)j * w], pixel_address(x, y + j), (size_t)w * 2);
}

void load_screen_rows(const std::vector<uint16_t> &pixels, int x, int y, int w, int h)
{
    for (int j = 0; j < h; ++j)
        memcpy(pixel_address(x, y + j), &pixels[(size_t)j * w], (size_t)w * 2);
}

int screen_pitch_pixels()
{
    return screen->pitch / 2;
}

// Draws without memos, from (sx, sy) in the picture. Expects an area already clipped to picture
// and screen, since the blend does no clipping.
void draw_fresh(screen_picture &p, int sx, int sy, int x, int y, int w, int h)
{
    if (p.way == PICTURE_BLENDED) {
        blend_pixels(&p.rgba[(size_t)sy * p.source->w + sx], p.source->w, pixel_address(x, y),
                     screen_pitch_pixels(), w, h, screen->format);
        return;
    }
    SDL_Rect source = {(Sint16)sx, (Sint16)sy, (Uint16)w, (Uint16)h};
    SDL_Rect destination = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_UpperBlit(p.source, &source, screen, &destination);
}

// A blend depends on the pixels under it; the same pixels under it give the
// same result. One place may have several pasts (a pit drawn empty twice).
void draw_remembered(screen_picture &p, int sx, int sy, int x, int y, int w, int h)
{
    for (size_t i = 0; i < p.memos.size(); ++i) {
        picture_memo &m = p.memos[i];
        if (m.x != x || m.y != y || m.w != w || m.h != h || !screen_rows_equal(m.before, x, y, w, h))
            continue;
        m.last_use = ++memo_clock;
        load_screen_rows(m.after, x, y, w, h);
        return;
    }
    picture_memo *slot;
    if (p.memos.size() < MEMOS_PER_PICTURE) {
        p.memos.push_back(picture_memo());
        // Taken after push_back, which may move the memos to new storage.
        slot = &p.memos.back();
    } else {
        // With every memo in use, the one with the oldest stamp is overwritten: of stamps 7, 3 and
        // 9, the second goes.
        slot = &p.memos[0];
        for (size_t i = 0; i < p.memos.size(); ++i)
            if (p.memos[i].last_use < slot->last_use)
                slot = &p.memos[i];
    }
    slot->x = x;
    slot->y = y;
    slot->w = w;
    slot->h = h;
    slot->last_use = ++memo_clock;
    // The background must be saved before drawing covers it, and the result after; the pair is
    // what a later hit compares and replays.
    save_screen_rows(slot->before, x, y, w, h);
    draw_fresh(p, sx, sy, x, y, w, h);
    save_screen_rows(slot->after, x, y, w, h);
}

} // namespace

// The old surface is not freed here. The memos must go too, or a draw over a familiar background
// would replay the former picture.
void set_picture_source(screen_picture &p, SDL_Surface *source)
{
    p.source = source;
    p.way = PICTURE_UNPREPARED;
    p.pixels.clear();
    p.rgba.clear();
    p.memos.clear();
}

void draw_picture(screen_picture &p, int x, int y, int w, int h)
{
    if (!p.source)
        return;
    // SDL does its own clipping here, and nothing prepared or remembered is used.
    if (draw_as_loaded) {
        SDL_Rect source = {0, 0, (Uint16)w, (Uint16)h};
        SDL_Rect destination = {(Sint16)x, (Sint16)y, 0, 0};
        SDL_UpperBlit(p.source, &source, screen, &destination);
        return;
    }
    // Clipped as SDL clips: to the picture, then to the screen.
    int sx = 0, sy = 0;
    if (w > p.source->w)
        w = p.source->w;
    if (h > p.source->h)
        h = p.source->h;
    // The part cut off at the left moves the start within the picture: x = -5 with w = 20 gives sx
    // = 5, w = 15, x = 0. The width was limited to the picture first, so sx + w stays inside it.
    if (x < 0) {
        sx = -x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sy = -y;
        h += y;
        y = 0;
    }
    if (x + w > screen->w)
        w = screen->w - x;
    if (y + h > screen->h)
        h = screen->h - y;
    // A picture wholly off the screen ends with zero or negative size and is dropped before any
    // row is indexed.
    if (w <= 0 || h <= 0)
        return;
    if (!prepared_for_screen(p))
        prepare(p);
    // A plain copy needs no memo, as the background plays no part in it.
    if (p.way == PICTURE_COPIED) {
        for (int j = 0; j < h; ++j)
            memcpy(pixel_address(x, y + j), &p.pixels[(size_t)(sy + j) * p.source->w + sx],
                   (size_t)w * 2);
        return;
    }
    // Memos hold 16-bit pixels, so a screen of another depth goes round them; prepare has left
    // such a picture on the SDL blit.
    if (screen->format->BytesPerPixel != 2) {
        draw_fresh(p, sx, sy, x, y, w, h);
        return;
    }
    draw_remembered(p, sx, sy, x, y, w, h);
}

// Both pitches count pixels, not bytes. The destination has to be 16-bit, with f describing its
// channels.
void blend_pixels(const uint32_t *rgba, int source_pitch, uint16_t *dst, int dst_pitch, int w,
                  int h, const SDL_PixelFormat *f)
{
    const uint32_t rmask = f->Rmask, gmask = f->Gmask, bmask = f->Bmask;
    const int rshift = f->Rshift, gshift = f->Gshift, bshift = f->Bshift;
    const int rloss = f->Rloss, gloss = f->Gloss, bloss = f->Bloss;
    for (int j = 0; j < h; ++j, rgba += source_pitch, dst += dst_pitch) {
        for (int i = 0; i < w; ++i) {
            const uint32_t s = rgba[i];
            const int a = (int)(s >> 24);
            if (!a)
                continue; // SDL leaves the pixel alone
            const uint32_t d = dst[i];
            // Each channel widened with zero low bits, then d + (s - d) * a / 256
            // rounded SDL's way: (difference * a + 255) >> 8, floored.
            int dr = (int)(((d & rmask) >> rshift) << rloss);
            int dg = (int)(((d & gmask) >> gshift) << gloss);
            int db = (int)(((d & bmask) >> bshift) << bloss);
            // Adding 65536 keeps the sum positive before the shift, and taking off 256 undoes it,
            // so negative differences round down without shifting a negative number. For 0 over
            // 248 at alpha 128: -31744 + 255 + 65536 = 34047, shifted 132, less 256 is -124,
            // leaving 124. At alpha 255, 255 over 0 gives exactly 255.
            dr += ((((int)(s & 0xFF) - dr) * a + 255 + 65536) >> 8) - 256;
            dg += ((((int)((s >> 8) & 0xFF) - dg) * a + 255 + 65536) >> 8) - 256;
            db += ((((int)((s >> 16) & 0xFF) - db) * a + 255 + 65536) >> 8) - 256;
            // Each channel is still within 0 to 255, so after losing its low bits it fits its own
            // field and cannot spill into a neighbour; with a loss of 3, 124 is stored as 15.
            dst[i] = (uint16_t)(((uint32_t)dr >> rloss) << rshift | ((uint32_t)dg >> gloss) << gshift |
                                ((uint32_t)db >> bloss) << bshift);
        }
    }
}
