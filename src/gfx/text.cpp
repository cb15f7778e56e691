/*
 * Draws fixed-width bitmap text straight into the 16-bit screen, as bare ink or over the pixels of
 * a backdrop picture, and fits strings into columns. Both text routines share one pen walk that
 * hands the characters to a glyph routine. A font must be selected first, because the glyph table
 * and cell size start out null and zero. Backdrop glyphs copy ready-mapped pixels when the picture
 * was registered for keeping, and otherwise map it pixel by pixel. The string helpers at the end
 * count bytes and touch no drawing state.
 */
#include "gfx/text.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "gfx/screen.h"

const uint8_t *font_glyphs;
int font_width;
int font_height;

SDL_Surface *text_backdrop;
void (*text_watch)(int, int, const char *) = NULL;

void select_font_6x10()
{
    font_glyphs = font_6x10;
    font_width = 6;
    font_height = 10;
}

void draw_glyph(int x, int y, uint32_t fg, uint32_t bg, uint8_t code, int draw_fg, int draw_bg)
{
    // One byte per row: with 10 rows, code 65 starts at byte 650. Nothing here clips, so the
    // caller keeps the whole cell on the screen.
    const uint8_t *rows = font_glyphs + code * font_height;
    for (int r = 0; r < font_height; ++r) {
        uint16_t *pixel = pixel_address(x, y + r);
        for (int k = 0; k < font_width; ++k) {
            // The leftmost pixel is the highest used bit: at width 6, k = 0 tests bit 5 and k = 5
            // tests bit 0.
            const bool set = (rows[r] >> (font_width - 1 - k)) & 1;
            if (set && draw_fg)
                pixel[k] = (uint16_t)fg;
            else if (!set && draw_bg)
                pixel[k] = (uint16_t)bg;
        }
    }
}

uint8_t utf8_pair_to_latin1(uint8_t lead, uint8_t next)
{
    // After C2 the second byte already equals the Latin-1 code; after C3 it lacks bit 6, so C3 A9
    // becomes E9. Other lead bytes give 0.
    if (lead == 0xC2)
        return next;
    if (lead == 0xC3)
        return (uint8_t)(next | 0x40);
    return 0;
}

namespace {

// Byte position (0 = first in memory) of the channel at `shift` in a pixel of the format.
int channel_byte(const SDL_PixelFormat *format, int shift)
{
    const int byte = shift / 8;
    return SDL_BYTEORDER == SDL_LIL_ENDIAN ? byte : format->BytesPerPixel - 1 - byte;
}

bool begins_with_rgb_bytes(const SDL_PixelFormat *format)
{
    // A loss of 0 means a full 8-bit channel, and a shift divisible by 8 puts it on a byte
    // boundary, so backdrop_pixel can read the bytes directly.
    return (format->BytesPerPixel == 3 || format->BytesPerPixel == 4) &&
           format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0 &&
           format->Rshift % 8 == 0 && format->Gshift % 8 == 0 && format->Bshift % 8 == 0 &&
           channel_byte(format, format->Rshift) == 0 &&
           channel_byte(format, format->Gshift) == 1 &&
           channel_byte(format, format->Bshift) == 2;
}

} // namespace

SDL_Surface *make_backdrop_readable(SDL_Surface *picture)
{
    // The caller must go on with the returned pointer, since the one passed in may be freed. A
    // failed conversion frees it too and returns null.
    if (!picture || begins_with_rgb_bytes(picture->format))
        return picture;
    // 24 bits, red first in memory whatever the machine's byte order.
    SDL_PixelFormat rgb = SDL_PixelFormat();
    rgb.BitsPerPixel = 24;
    rgb.BytesPerPixel = 3;
    // The first byte in memory is the low one on a little-endian machine and the high one
    // otherwise, so red's shift is 0 or 16.
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    rgb.Rshift = little ? 0 : 16;
    rgb.Gshift = 8;
    rgb.Bshift = little ? 16 : 0;
    rgb.Rmask = 0xFFu << rgb.Rshift;
    rgb.Gmask = 0xFFu << rgb.Gshift;
    rgb.Bmask = 0xFFu << rgb.Bshift;
    rgb.alpha = 255;
    SDL_Surface *copy = SDL_ConvertSurface(picture, &rgb, SDL_SWSURFACE);
    SDL_FreeSurface(picture);
    return copy;
}

uint32_t backdrop_pixel(int x, int y)
{
    const SDL_Surface *picture = text_backdrop;
    if (!picture || x < 0 || y < 0 || x >= picture->w || y >= picture->h)
        return map_rgb(0, 0, 0);
    const uint8_t *bytes = (const uint8_t *)picture->pixels + y * picture->pitch +
                           x * picture->format->BytesPerPixel;
    if (picture->format->BytesPerPixel < 3) {
        // Only a picture that bypassed make_backdrop_readable gets here; never read past it.
        Uint32 value = picture->format->BytesPerPixel == 1 ? bytes[0] : *(const Uint16 *)bytes;
        Uint8 r, g, b;
        SDL_GetRGB(value, picture->format, &r, &g, &b);
        return map_rgb(r, g, b);
    }
    return map_rgb(bytes[0], bytes[1], bytes[2]);
}

namespace {

// The picture is not owned; its address is only the key. Forget the entries before freeing their
// pictures, or a new surface at the same address would match old pixels.
struct kept_backdrop {
    const SDL_Surface *picture;
    uint32_t made_for[3]; // the screen's masks when the pixels were mapped
    std::vector<uint16_t> pixels;
};

std::vector<kept_backdrop> kept_backdrops;

// The kept pixels of the current backdrop, mapped on first use by backdrop_pixel itself.
const uint16_t *kept_backdrop_pixels()
{
    // Null sends the caller down its pixel-by-pixel path.
    if (draw_as_loaded)
        return NULL;
    for (size_t i = 0; i < kept_backdrops.size(); ++i) {
        kept_backdrop &k = kept_backdrops[i];
        if (k.picture != text_backdrop)
            continue;
        const SDL_PixelFormat *f = screen->format;
        const uint32_t key[3] = {f->Rmask, f->Gmask, f->Bmask};
        // Empty means not mapped yet; different masks mean the screen's format has changed and the
        // old values no longer fit. Later changes to the picture's own pixels are not noticed.
        if (k.pixels.empty() || memcmp(key, k.made_for, sizeof key) != 0) {
            memcpy(k.made_for, key, sizeof key);
            k.pixels.resize((size_t)text_backdrop->w * text_backdrop->h);
            for (int y = 0; y < text_backdrop->h; ++y)
                for (int x = 0; x < text_backdrop->w; ++x)
                    k.pixels[(size_t)y * text_backdrop->w + x] = (uint16_t)backdrop_pixel(x, y);
        }
        return k.pixels.empty() ? NULL : &k.pixels[0];
    }
    return NULL;
}

} // namespace

void keep_backdrop_pixels(SDL_Surface *picture)
{
    if (!picture)
        return;
    // Registering a picture twice keeps the first entry and its pixels. Mapping waits for the
    // first draw, when the screen's format is known.
    for (size_t i = 0; i < kept_backdrops.size(); ++i)
        if (kept_backdrops[i].picture == picture)
            return;
    kept_backdrop k = {picture, {0, 0, 0}, std::vector<uint16_t>()};
    kept_backdrops.push_back(k);
}

void forget_backdrop_pixels()
{
    kept_backdrops.clear();
}

void draw_glyph_on_backdrop(int x, int y, uint32_t value, uint8_t code)
{
    if (!text_backdrop) {
        draw_glyph(x, y, value, 0, code, 1, 1);
        return;
    }
    const uint16_t *kept = kept_backdrop_pixels();
    // The copy needs the whole cell inside the picture: at width 320 and a 6-pixel font, x = 314
    // qualifies and 315 does not. Cells that stick out take the slower loop below, which gets
    // black there.
    if (kept && x >= 0 && y >= 0 && x + font_width <= text_backdrop->w &&
        y + font_height <= text_backdrop->h) {
        // The cell's backdrop copied whole, then the few ink pixels over it.
        const uint8_t *rows = font_glyphs + code * font_height;
        const int w = font_width;
        // SDL counts pitch in bytes; the pointer steps in 16-bit pixels.
        const int pitch = screen->pitch / 2;
        uint16_t *pixel = pixel_address(x, y);
        const uint16_t *under = kept + (size_t)y * text_backdrop->w + x;
        for (int r = 0; r < font_height; ++r, pixel += pitch, under += text_backdrop->w) {
            for (int k = 0; k < w; ++k)
                pixel[k] = under[k];
            // Each turn clears the lowest set bit, so only ink pixels are visited: 0x21 at width 6
            // writes pixels 5 and 0. Row bytes must have no bits above the font's width, or the
            // index would go negative.
            for (unsigned bits = rows[r]; bits; bits &= bits - 1)
                pixel[w - 1 - __builtin_ctz(bits)] = (uint16_t)value;
        }
        return;
    }
    const uint8_t *rows = font_glyphs + code * font_height;
    for (int r = 0; r < font_height; ++r) {
        uint16_t *pixel = pixel_address(x, y + r);
        for (int k = 0; k < font_width; ++k) {
            const bool set = (rows[r] >> (font_width - 1 - k)) & 1;
            pixel[k] = (uint16_t)(set ? value : backdrop_pixel(x + k, y + r));
        }
    }
}

namespace {

// The pen walk both text routines share; only backdrop text decodes UTF-8 pairs.
void walk_text(int x, int y, const char *text, uint32_t value, bool on_backdrop)
{
    if (text_watch)
        text_watch(x, y, text);
    const uint8_t *p = (const uint8_t *)text;
    int pen_x = x;
    int pen_y = y;
    // A line is drawn only if its full height fits; the rest of the text is dropped.
    while (*p && pen_y + font_height <= SCREEN_HEIGHT) {
        uint8_t code = *p++;
        // Checking *p keeps a lead byte at the very end from carrying the pointer past the
        // terminator; it is drawn as its own code.
        if (on_backdrop && (code == 0xC2 || code == 0xC3) && *p)
            code = utf8_pair_to_latin1(code, *p++);
        if (on_backdrop)
            draw_glyph_on_backdrop(pen_x, pen_y, value, code);
        else
            draw_glyph(pen_x, pen_y, value, 0, code, 1, 0);
        pen_x += font_width;
        // Wrapping returns to the starting column, not to 0. On a 320-pixel screen, text starting
        // at x = 6 puts its last 6-pixel cell at 312, since 318 is not below 314.
        if (pen_x >= SCREEN_WIDTH - font_width) {
            pen_x = x;
            pen_y += font_height;
        }
    }
}

} // namespace

void draw_text(int x, int y, const char *text, uint32_t value)
{
    walk_text(x, y, text, value, false);
}

void draw_text_on_backdrop(int x, int y, const char *text, uint32_t value)
{
    walk_text(x, y, text, value, true);
}

void pad_text(char *text, int n)
{
    int length = (int)strlen(text);
    while (length < n)
        text[length++] = ' ';
    // This both ends padded text and cuts text longer than n.
    text[n] = '\0';
}

std::string fit_text(const std::string &text, int columns)
{
    if ((int)text.size() <= columns)
        return text;
    const std::string gap = "...";
    // No room for the gap plus any text, so the start is simply cut; a negative width gives an
    // empty string.
    if (columns <= (int)gap.size())
        return text.substr(0, columns > 0 ? (size_t)columns : 0);
    const size_t kept = (size_t)columns - gap.size();
    // An odd character goes to the tail: 16 letters a to p in 10 columns keep 3 and 4, giving
    // "abc...mnop".
    const size_t head = kept / 2;
    return text.substr(0, head) + gap + text.substr(text.size() - (kept - head));
}

std::vector<std::string> wrap_text(const std::string &text, int columns, int indent)
{
    std::vector<std::string> lines;
    const std::string margin((size_t)(indent > 0 ? indent : 0), ' ');
    std::string rest = text;
    for (;;) {
        const std::string lead = lines.empty() ? std::string() : margin;
        const int room = columns - (int)lead.size();
        // With no room beside the margin no break could help, so the remainder goes out whole,
        // even if too long.
        if ((int)rest.size() <= room || room <= 0) {
            lines.push_back(lead + rest);
            return lines;
        }
        // Where the line may end within its room: at the last gap of two
        // spaces (between the parts of a list), else after the last comma,
        // else at the last space; else the word is cut.
        const std::string within = rest.substr(0, (size_t)room + 1);
        // The extra character in `within` lets a space just past the room end a full line: "abc
        // def" in 3 columns gives "abc" and "def". A cut at 0 counts as none, as it would make an
        // empty line.
        size_t cut = within.rfind("  ");
        size_t next = cut == std::string::npos ? cut : cut + 2;
        if (cut == std::string::npos || cut == 0) {
            cut = within.rfind(", ");
            next = cut == std::string::npos ? cut : cut + 2;
            if (cut != std::string::npos)
                ++cut; // the comma stays on its line
        }
        if (cut == std::string::npos || cut == 0) {
            cut = within.rfind(' ');
            next = cut == std::string::npos ? cut : cut + 1;
        }
        if (cut == std::string::npos || cut == 0) {
            // Room is at least 1 here, so even an unbroken word shrinks on each pass and the loop
            // ends.
            cut = (size_t)room;
            next = cut;
        }
        lines.push_back(lead + rest.substr(0, cut));
        // Starting at `next` drops the separating spaces, so they do not add to the indent.
        rest = rest.substr(next);
    }
}
