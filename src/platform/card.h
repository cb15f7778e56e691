// The file system calls that the game's files go through: the save, the
// records, the screenshots, the settings and every file read. The handheld
// keeps them on a FAT card, which has no hard or symbolic links, no
// permissions and no owners, and takes names whatever their case; a record of
// function pointers lets tests put a stand-in that behaves so in place of the
// real calls.
#pragma once

#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

struct card_calls {
    int (*open)(const char *path, int flags, mode_t mode);
    int (*rename)(const char *from, const char *to);
    int (*unlink)(const char *path);
    int (*stat)(const char *path, struct stat *info);
    int (*lstat)(const char *path, struct stat *info);
    ssize_t (*readlink)(const char *path, char *buffer, size_t size);
    int (*fchmod)(int fd, mode_t mode);
    int (*access)(const char *path, int how);
};

extern card_calls card;

// Puts back the real calls.
void card_use_defaults();
