#include "gfx/screenshot.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "gfx/png_quiet.h"
#include "gfx/screen.h"
#include "platform/regular_file.h"
#include "rules/game_state.h"

int take_screenshot()
{
    const int n = game_state.screenshot_no;
    if (++game_state.screenshot_no > 9)
        game_state.screenshot_no = 0;
    char file_name[64];
    snprintf(file_name, sizeof file_name, "./scr/screenshot_%d.png", n);
    return write_png(file_name);
}

namespace {

// One screen row as red, green, blue bytes; 5-6-5 values keep their low bits zero.
void fill_row(png_byte *row, int y)
{
    const SDL_PixelFormat *format = screen->format;
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
        const uint32_t p = *pixel_address(x, y);
        row[3 * x] = (png_byte)(((p & format->Rmask) >> format->Rshift) << 3);
        row[3 * x + 1] = (png_byte)(((p & format->Gmask) >> format->Gshift) << 2);
        row[3 * x + 2] = (png_byte)(((p & format->Bmask) >> format->Bshift) << 3);
    }
}

// Writes the image; returns false when libpng gave up part way (a full disk, say).
// Kept free of C++ objects: libpng's error path longjmps back through here.
bool write_image(png_structp png, png_infop info, FILE *file)
{
    static png_byte row[SCREEN_WIDTH * 3];
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        fill_row(row, y);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

int write_png(const char *file_name)
{
    // Written as a fresh file and renamed over the old one: a FIFO or link
    // planted under the name is replaced, never opened or followed, and a save
    // that fails part way (a full card) leaves the earlier screenshot whole.
    replacement fresh;
    if (!start_replacement(file_name, fresh))
        return 0;
    // libpng's own handlers print on the error stream; the player is told on
    // the options screen instead.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL,
                                              png_error_quietly, png_warning_quietly);
    png_infop info = png ? png_create_info_struct(png) : NULL;
    const bool written = info && write_image(png, info, fresh.file);
    if (png)
        png_destroy_write_struct(&png, info ? &info : NULL);
    return finish_replacement(fresh, file_name, written);
}
