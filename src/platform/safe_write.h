// Writes a small file so that it is whole whatever happens meanwhile (a full
// disk, a crash, the battery running out): the old content stays until the
// new one is complete on disk.
#pragma once

#include <cstddef>

// Writes `data` as the file `path`: into a temporary file beside it
// (create_temporary in platform/regular_file.h), synced, then renamed over the
// old file. Where the file system has them, the old file's permission bits
// carry over, a read-only file is kept as it is, and a symbolic link is
// written through to the file it leads to, the link staying as it is; none of
// that is needed on a card without them. 1 when the file was written, 0 when
// not (the old file is then unchanged).
int write_file_safely(const char *path, const char *data, size_t size);

// Writes all of `data` to an open file and syncs it; true when it reached the card.
bool write_and_sync(int fd, const char *data, size_t size);

// What take_up_replacement found.
const int REPLACEMENT_NONE = 0;    // `name` is there, or nothing under its temporary names
const int REPLACEMENT_TAKEN = 1;   // a whole new content under a temporary name became `name`
const int REPLACEMENT_DAMAGED = 2; // only new content that is not whole, in `temp_name`

// At start-up, for a cut in the middle of the rename that puts a file's new
// content in place (on a FAT card that is no single step, and can leave the
// new content under its temporary name with the old file gone): when `name`
// is missing and one of its temporary names (create_temporary) holds a
// regular file of at most `most` bytes that `whole` takes, that file becomes
// `name`. A temporary file that `whole` refuses is left as it is.
int take_up_replacement(const char *name, size_t most, bool (*whole)(const char *data, size_t size),
                        char *temp_name, size_t size);
