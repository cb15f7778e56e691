// Reading one picture file, with the checks made before it is decoded.
#pragma once

#include <cstdio>

struct SDL_Surface;

// The largest picture the game shows is the whole 320x240 screen, and nothing
// larger can be seen whole, so that is the most pixels a picture may hold.
// Decoded at up to 4 bytes a pixel, one picture then takes at most 300 KB and
// all seventeen together about 5 MB, well within a 64 MB handheld.
const unsigned long PICTURE_MAX_PIXELS = 320ul * 240ul;

// 1 when the open file starts as a PNG file and its header declares a picture
// of at most PICTURE_MAX_PIXELS pixels; 0 for any other format, a larger or
// empty picture, or a file cut short before its size. Reads from the current
// position.
int picture_header_acceptable(FILE *file);

// 1 when libpng reads the whole PNG file from the current position without an
// error. It prints nothing, so a broken file can be refused before the picture
// loader meets it: that loader would report libpng's errors on the error stream.
int picture_decodes_quietly(FILE *file);

// The picture in a PNG file, or null when it is missing, not a regular file,
// not a PNG file, beyond the size above by its header, or cannot be decoded.
// Never prints anything.
SDL_Surface *load_picture(const char *name);
