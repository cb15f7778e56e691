/*
 * Routes the game's file calls through a table of functions that first turn each path into the
 * spelling found on disk, then make the ordinary system call. Installing fills that table and sets
 * a flag; removing undoes both. Hard and symbolic links do not go through the table, so the
 * process-wide definitions at the end consult the flag instead.
 */
#include "fat_card.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "platform/card.h"

namespace {

bool installed = false;

int fat_open(const char *path, int flags, mode_t mode)
{
    // With O_CREAT, a name differing only in case from an existing entry opens that entry instead
    // of making a second file.
    return open(fat_name(path).c_str(), flags, mode);
}

int fat_rename(const char *from, const char *to)
{
    return rename(fat_name(from).c_str(), fat_name(to).c_str());
}

int fat_unlink(const char *path)
{
    return unlink(fat_name(path).c_str());
}

int fat_stat(const char *path, struct stat *info)
{
    return stat(fat_name(path).c_str(), info);
}

int fat_lstat(const char *path, struct stat *info)
{
    return lstat(fat_name(path).c_str(), info);
}

ssize_t fat_readlink(const char *, char *, size_t)
{
    errno = EINVAL; // not a symbolic link: a card has none
    return -1;
}

int fat_fchmod(int, mode_t)
{
    return 0; // accepted, and nothing changes, as the vfat driver does
}

int fat_access(const char *path, int how)
{
    return access(fat_name(path).c_str(), how);
}

} // namespace

// Resolves from left to right, because each part is looked up in the folder the earlier parts
// gave. With "Saves" and "game_1.txt" on disk, "saves/GAME_1.TXT" becomes "Saves/", then
// "Saves/game_1.txt".
std::string fat_name(const char *path)
{
    std::string name = path[0] == '/' ? "/" : "";
    std::vector<std::string> parts;
    std::string part;
    for (const char *at = path;; ++at) {
        if (*at == '/' || *at == '\0') {
            parts.push_back(part);
            part.clear();
            if (*at == '\0')
                break;
        } else {
            part += *at;
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string spelled = parts[i];
        if (!spelled.empty() && spelled != "." && spelled != "..") {
            // The 64-bit reader: a 32-bit build's readdir gives up on the
            // large entry offsets of some file systems (as under qemu-arm).
            DIR *folder = opendir(name.empty() ? "." : name.c_str());
            // A folder that cannot be opened skips the search, so the part stays as given.
            for (dirent64 *entry; folder && (entry = readdir64(folder));) {
                if (strcasecmp(entry->d_name, spelled.c_str()) == 0) {
                    spelled = entry->d_name;
                    break;
                }
            }
            if (folder)
                closedir(folder);
        }
        name += spelled;
        if (i + 1 < parts.size())
            name += "/";
    }
    return name;
}

void install_fat_card()
{
    card = {fat_open, fat_rename, fat_unlink, fat_stat, fat_lstat, fat_readlink, fat_fchmod, fat_access};
    installed = true;
}

void remove_fat_card()
{
    card_use_defaults();
    installed = false;
}

// Linux refuses both on a FAT file system, whichever code of the process asks.
extern "C" int link(const char *from, const char *to) noexcept
{
    if (installed) {
        errno = EPERM;
        return -1;
    }
    // Made as a raw system call, since calling link() here would come back to this function.
    return (int)syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0);
}

extern "C" int symlink(const char *target, const char *path) noexcept
{
    if (installed) {
        errno = EPERM;
        return -1;
    }
    return (int)syscall(SYS_symlinkat, target, AT_FDCWD, path);
}
