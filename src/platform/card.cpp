/*
 * Defines the replaceable file system call table, which starts with the real calls.
 */
#include "platform/card.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// open is variadic, so only a fixed three-argument wrapper matches the pointer type in card_calls.
int open_file(const char *path, int flags, mode_t mode)
{
    return open(path, flags, mode);
}

const card_calls REAL_CALLS = {open_file, rename, unlink, stat, lstat, readlink, fchmod, access};

} // namespace

card_calls card = REAL_CALLS;

void card_use_defaults()
{
    card = REAL_CALLS;
}
