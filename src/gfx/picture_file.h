// Reading one picture file, with the checks made before it is decoded.
#pragma once

#include <cstdio>

struct SDL_Surface;

// No side of a picture may be longer than this: the game's largest is 320.
constexpr long PICTURE_MAX_SIDE = 4096;

// 1 when the open file may be decoded: it is no PNG file (SDL_image tells the
// format by the content), or its PNG header declares at most PICTURE_MAX_SIDE
// pixels on each side. 0 for a larger picture or a PNG file cut short before
// its size. Reads from the current position.
int picture_size_acceptable(FILE *file);

// The picture in a file, or null when it is missing, not a regular file, too
// large by its header, or cannot be decoded.
SDL_Surface *load_picture(const char *name);
