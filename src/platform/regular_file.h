// Opening the game's own files for reading, and replacing them whole.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Opens a file for reading only when it is a regular file. A FIFO would block
// the game for good and a device such as /dev/zero never ends, so those, like
// anything else that is not a plain file, count as missing: null.
FILE *open_regular_file(const char *name);

// Reads the whole of `name` when it is a regular file (as open_regular_file
// finds) of at most `most` bytes, into `bytes`, which takes no more room than
// the file; false, with `bytes` empty, otherwise.
bool read_regular_file(const char *name, size_t most, std::string &bytes);

// Reads at most `size` bytes from the start of `name` into `buffer` when it
// is a regular file: the count read, or -1 when it is not (or cannot be read).
long read_file_start(const char *name, char *buffer, size_t size);

// A fresh, empty file beside `name` to write its new content into: "NAME.new",
// or when something that cannot be removed stands there (a folder), the first
// of "NAME.1.new" to "NAME.3.new" that can be made. Whatever stood under the
// name tried is removed first, unopened: a FIFO or a device there can neither
// block nor swallow the write, a symbolic link is not followed, and a write cut
// short earlier leaves nothing behind for long. Its descriptor, open for
// writing, and its name in `temp_name`; -1 when none can be made (no folder, a
// full or read-only card).
int create_temporary(const char *name, char *temp_name, size_t size);

// The temporary names create_temporary tries for `name`, in its order:
// `which` 0 is "NAME.new", 1 to TEMPORARY_NAMES - 1 "NAME.1.new" and on.
// False when the name does not fit `size`.
const int TEMPORARY_NAMES = 4;
bool temporary_name(const char *name, int which, char *temp_name, size_t size);

// A file is replaced whole or not at all: its new content goes to a fresh
// file beside it (create_temporary), which is renamed over the name only when
// every byte reached the card.
struct replacement {
    FILE *file; // null when no fresh file could be made
    char temp_name[PATH_MAX];
};

// The fresh file for `name`, open for writing; 1 when made, else 0.
int start_replacement(const char *name, replacement &fresh);

// Closes the file. When `written` holds and the data reached the card, renames
// it over `name`, which replaces a link, FIFO or device of that name rather than
// writing into it, and returns 1. Otherwise removes it, so `name` keeps its old
// content, and returns 0.
int finish_replacement(replacement &fresh, const char *name, bool written);

// The names in a folder (without "." and ".."); none when it cannot be read.
std::vector<std::string> folder_names(const char *folder);
