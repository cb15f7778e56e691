#include "platform/safe_write.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/card.h"
#include "platform/platform.h"
#include "platform/regular_file.h"

namespace {

const int MAX_LINKS = 16; // a longer chain of symbolic links is taken as a loop

// The file to write: `path` itself, or the file at the end of its chain of
// symbolic links, which stay as they are. False when the chain is broken off
// by an error or loops.
bool find_target(const char *file, char *path, size_t size)
{
    snprintf(path, size, "%s", file);
    for (int hops = 0; hops <= MAX_LINKS; ++hops) {
        struct stat info;
        if (card.lstat(path, &info) != 0)
            return errno == ENOENT; // a link may lead to a file not made yet
        if (!S_ISLNK(info.st_mode))
            return true;
        char link[PATH_MAX];
        const ssize_t length = card.readlink(path, link, sizeof link - 1);
        if (length < 0)
            return false;
        link[length] = '\0';
        if (link[0] == '/') {
            snprintf(path, size, "%s", link);
            continue;
        }
        // A relative link counts from the folder that holds it.
        const char *slash = strrchr(path, '/');
        const int folder_length = slash ? (int)(slash - path) + 1 : 0;
        char joined[PATH_MAX];
        if (snprintf(joined, sizeof joined, "%.*s%s", folder_length, path, link) >=
            (int)sizeof joined)
            return false;
        snprintf(path, size, "%s", joined);
    }
    return false;
}

} // namespace

bool write_and_sync(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= (size_t)done;
    }
    return platform.sync_file(fd) == 0;
}

int write_file_safely(const char *path, const char *data, size_t size)
{
    char target[PATH_MAX];
    if (!find_target(path, target, sizeof target))
        return 0;
    // A file made read-only is kept as it is; its permission bits carry over otherwise.
    // The bits are looked at too, since access() lets the superuser write anything.
    struct stat old_file;
    const bool exists = card.stat(target, &old_file) == 0;
    if (exists && (!S_ISREG(old_file.st_mode) || (old_file.st_mode & 0222) == 0 ||
                   card.access(target, W_OK) != 0))
        return 0;
    // Written beside the old file and renamed over it, so that a failure at any
    // point leaves the old content whole rather than a truncated file.
    char temp_name[PATH_MAX];
    const int fd = create_temporary(target, temp_name, sizeof temp_name);
    if (fd < 0)
        return 0;
    if (exists)
        card.fchmod(fd, old_file.st_mode & 07777); // a FAT card has no such bits: nothing to keep
    const bool written = write_and_sync(fd, data, size);
    if (close(fd) != 0 || !written || card.rename(temp_name, target) != 0) {
        card.unlink(temp_name);
        return 0;
    }
    return 1;
}

int take_up_replacement(const char *name, size_t most, bool (*whole)(const char *data, size_t size),
                        char *temp_name, size_t size)
{
    struct stat info;
    if (card.stat(name, &info) == 0 || errno != ENOENT)
        return REPLACEMENT_NONE;
    int found = REPLACEMENT_NONE;
    for (int which = 0; which < TEMPORARY_NAMES; ++which) {
        char candidate[PATH_MAX];
        std::string bytes;
        if (!temporary_name(name, which, candidate, sizeof candidate) ||
            card.stat(candidate, &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (read_regular_file(candidate, most, bytes) && whole(bytes.data(), bytes.size()) &&
            card.rename(candidate, name) == 0)
            return REPLACEMENT_TAKEN;
        if (found == REPLACEMENT_NONE)
            snprintf(temp_name, size, "%s", candidate);
        found = REPLACEMENT_DAMAGED;
    }
    return found;
}
