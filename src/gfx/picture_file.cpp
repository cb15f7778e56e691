#include "gfx/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "gfx/png_quiet.h"
#include "platform/regular_file.h"

namespace {

const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const unsigned long IHDR_LENGTH = 13;

// A PNG header's numbers are four bytes, most significant first.
unsigned long big_endian(const unsigned char *bytes)
{
    return ((unsigned long)bytes[0] << 24) | ((unsigned long)bytes[1] << 16) |
           ((unsigned long)bytes[2] << 8) | (unsigned long)bytes[3];
}

// Reads every row into one row buffer, which *row receives so that the caller
// frees it. False when libpng gave up. Kept free of C++ objects: libpng's error
// path longjmps back through here.
bool read_every_row(png_structp png, png_infop info, FILE *file, png_bytep *row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *row = (png_bytep)malloc(png_get_rowbytes(png, info));
    if (!*row)
        return false;
    const png_uint_32 height = png_get_image_height(png, info);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, *row, NULL);
    // What follows the image data is left unread, as the picture loader leaves it.
    return true;
}

} // namespace

int picture_header_acceptable(FILE *file)
{
    // Signature, then the IHDR chunk: length, type, width, height.
    unsigned char header[24];
    if (fread(header, 1, sizeof header, file) != sizeof header ||
        memcmp(header, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0 ||
        big_endian(header + 8) != IHDR_LENGTH || memcmp(header + 12, "IHDR", 4) != 0)
        return 0;
    // Each side is below 2^32, so the product fits.
    const unsigned long long width = big_endian(header + 16);
    const unsigned long long height = big_endian(header + 20);
    return width > 0 && height > 0 && width * height <= PICTURE_MAX_PIXELS;
}

int picture_decodes_quietly(FILE *file)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL,
                                             png_error_quietly, png_warning_quietly);
    if (!png)
        return 0;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, NULL, NULL);
        return 0;
    }
    png_bytep row = NULL;
    const bool decoded = read_every_row(png, info, file, &row);
    free(row);
    png_destroy_read_struct(&png, &info, NULL);
    return decoded ? 1 : 0;
}

SDL_Surface *load_picture(const char *name)
{
    FILE *file = open_regular_file(name);
    if (!file)
        return NULL;
    // SDL_image would guess the format from the content, and some of its other
    // readers hang or allocate without bound on a few bytes; the pictures are
    // PNG files, so only a PNG file within the size above goes on, and only when
    // libpng has read it through without complaint: SDL_image lets libpng print
    // its errors.
    if (!picture_header_acceptable(file) || fseek(file, 0, SEEK_SET) != 0 ||
        !picture_decodes_quietly(file) || fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return NULL;
    }
    // Decoded from the file already checked, so it cannot be swapped in between.
    SDL_RWops *source = SDL_RWFromFP(file, 1);
    if (!source) {
        fclose(file);
        return NULL;
    }
    SDL_Surface *picture = IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    return picture;
}
