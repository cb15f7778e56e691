#include "platform/regular_file.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/card.h"

namespace {

// A descriptor for reading `name` when it is a regular file, its size in
// `info`; -1 otherwise.
int open_regular(const char *name, struct stat &info)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    const int fd = card.open(name, O_RDONLY | O_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Reads up to `size` bytes, however many calls that takes; the count, or -1.
long read_up_to(int fd, char *buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += (size_t)got;
    }
    return (long)done;
}

} // namespace

// Names beside the file, tried in turn; the first is the usual one, so a
// write cut short leaves at most one stray, which the next write removes.
bool temporary_name(const char *name, int which, char *temp_name, size_t size)
{
    const int length = which == 0 ? snprintf(temp_name, size, "%s.new", name)
                                  : snprintf(temp_name, size, "%s.%d.new", name, which);
    return length > 0 && (size_t)length < size;
}

FILE *open_regular_file(const char *name)
{
    struct stat info;
    const int fd = open_regular(name, info);
    if (fd < 0)
        return NULL;
    FILE *file = fdopen(fd, "r");
    if (!file)
        close(fd);
    return file;
}

bool read_regular_file(const char *name, size_t most, std::string &bytes)
{
    bytes.clear();
    struct stat info;
    const int fd = open_regular(name, info);
    if (fd < 0)
        return false;
    // Room for one byte past the size it has, so that a file longer than it
    // says (it grew, or tells no size, as some system files) is read on.
    size_t room = ((size_t)info.st_size < most ? (size_t)info.st_size : most) + 1;
    std::vector<char> buffer(room);
    size_t size = 0;
    for (;;) {
        const long got = read_up_to(fd, &buffer[size], room - size);
        if (got < 0) {
            close(fd);
            return false;
        }
        size += (size_t)got;
        if (size < room || size > most)
            break;
        room = room * 2 < most + 1 ? room * 2 : most + 1;
        buffer.resize(room);
    }
    close(fd);
    if (size > most)
        return false;
    bytes.assign(buffer.begin(), buffer.begin() + (long)size);
    return true;
}

long read_file_start(const char *name, char *buffer, size_t size)
{
    struct stat info;
    const int fd = open_regular(name, info);
    if (fd < 0)
        return -1;
    const long got = read_up_to(fd, buffer, size);
    close(fd);
    return got;
}

int create_temporary(const char *name, char *temp_name, size_t size)
{
    for (int which = 0; which < TEMPORARY_NAMES; ++which) {
        if (!temporary_name(name, which, temp_name, size))
            return -1;
        card.unlink(temp_name);
        // O_EXCL makes a new file or fails: it neither follows a link nor opens a FIFO.
        const int fd = card.open(temp_name, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1; // no folder, no room: another name would fare no better
    }
    return -1;
}

int start_replacement(const char *name, replacement &fresh)
{
    fresh.file = NULL;
    const int fd = create_temporary(name, fresh.temp_name, sizeof fresh.temp_name);
    if (fd < 0)
        return 0;
    fresh.file = fdopen(fd, "wb");
    if (!fresh.file) {
        close(fd);
        card.unlink(fresh.temp_name);
        return 0;
    }
    return 1;
}

int finish_replacement(replacement &fresh, const char *name, bool written)
{
    // A short write can also surface only when the buffered tail is flushed.
    written = written && fflush(fresh.file) == 0 && fsync(fileno(fresh.file)) == 0;
    written = fclose(fresh.file) == 0 && written;
    fresh.file = NULL;
    if (written && card.rename(fresh.temp_name, name) == 0)
        return 1;
    card.unlink(fresh.temp_name);
    return 0;
}

std::vector<std::string> folder_names(const char *folder)
{
    std::vector<std::string> names;
    DIR *dir = opendir(folder);
    if (!dir)
        return names;
    // The 64-bit reader: a 32-bit build's readdir gives up on the large entry
    // numbers and offsets of some file systems (as under qemu-arm).
    while (const dirent64 *entry = readdir64(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}
