#include "gfx/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/regular_file.h"

namespace {

const unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A PNG header's numbers are four bytes, most significant first.
unsigned long big_endian(const unsigned char *bytes)
{
    return ((unsigned long)bytes[0] << 24) | ((unsigned long)bytes[1] << 16) |
           ((unsigned long)bytes[2] << 8) | (unsigned long)bytes[3];
}

} // namespace

int picture_size_acceptable(FILE *file)
{
    // Signature, then the IHDR chunk: length, type, width, height.
    unsigned char header[24];
    const size_t got = fread(header, 1, sizeof header, file);
    if (got < sizeof PNG_SIGNATURE || memcmp(header, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0)
        return 1;
    if (got < sizeof header || memcmp(header + 12, "IHDR", 4) != 0)
        return 0;
    const unsigned long width = big_endian(header + 16);
    const unsigned long height = big_endian(header + 20);
    return width <= (unsigned long)PICTURE_MAX_SIDE && height <= (unsigned long)PICTURE_MAX_SIDE;
}

SDL_Surface *load_picture(const char *name)
{
    FILE *file = open_regular_file(name);
    if (!file)
        return nullptr;
    if (!picture_size_acceptable(file) || fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return nullptr;
    }
    // Decoded from the file already checked, so it cannot be swapped in between.
    SDL_RWops *source = SDL_RWFromFP(file, 1);
    if (!source) {
        fclose(file);
        return nullptr;
    }
    return IMG_Load_RW(source, 1);
}
