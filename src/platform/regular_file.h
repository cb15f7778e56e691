// Opening the game's own files for reading.
#pragma once

#include <cstdio>

// Opens a file for reading only when it is a regular file. A FIFO would block
// the game for good and a device such as /dev/zero never ends, so those, like
// anything else that is not a plain file, count as missing: null.
FILE *open_regular_file(const char *name);
