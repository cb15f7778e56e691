// Opening the game's own files for reading, and replacing them whole.
#pragma once

#include <cstdio>

// Opens a file for reading only when it is a regular file. A FIFO would block
// the game for good and a device such as /dev/zero never ends, so those, like
// anything else that is not a plain file, count as missing: null.
FILE *open_regular_file(const char *name);

// A file is replaced whole or not at all: its new content goes to a fresh file
// beside it, named with ".new" added, which is renamed over the name only when
// every byte reached the disk. Whatever stood under the temporary name is
// removed first, unopened, so a FIFO or device there can neither block nor
// swallow the write, and a symbolic link there is not followed.

// The fresh file, open for writing; null when it cannot be made.
FILE *start_replacement(const char *name);

// Closes the file. When `written` holds and the data reached the disk, renames
// it over `name`, which replaces a link, FIFO or device of that name rather than
// writing into it, and returns 1. Otherwise removes it, so `name` keeps its old
// content, and returns 0.
int finish_replacement(FILE *file, const char *name, bool written);
