// Feeds arbitrary bytes to the game's picture loader as if they were a picture
// file beside the game: whatever the bytes, it must come back soon (the run
// sets a time limit for each input), and with either no picture or one within
// the size the game allows.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "gfx/picture_file.h"

namespace {

// One file for the whole run, unlinked at once so that no run, however it
// ends, leaves it behind; the loader opens it again by its /proc name, as a
// plain file of the working folder.
int file_fd = -1;
char file_name[64];

void make_file()
{
    char temp[] = "/tmp/fuzz_picture-XXXXXX";
    file_fd = mkstemp(temp);
    if (file_fd < 0)
        abort();
    unlink(temp);
    snprintf(file_name, sizeof file_name, "/proc/self/fd/%d", file_fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (file_fd < 0)
        make_file();
    if (ftruncate(file_fd, 0) != 0 || pwrite(file_fd, data, size, 0) != (ssize_t)size)
        abort();
    SDL_Surface *picture = load_picture(file_name);
    if (picture && (picture->w <= 0 || picture->h <= 0 ||
                    (unsigned long)picture->w * (unsigned long)picture->h > PICTURE_MAX_PIXELS))
        abort();
    SDL_FreeSurface(picture);
    return 0;
}
