#include "platform/regular_file.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Always the same name beside the file, so a replacement cut short leaves at
// most one stray, which the next one removes.
const char TEMP_SUFFIX[] = ".new";

bool temp_name_of(const char *name, char *temp_name, size_t size)
{
    const int length = snprintf(temp_name, size, "%s%s", name, TEMP_SUFFIX);
    return length > 0 && (size_t)length < size;
}

} // namespace

FILE *open_regular_file(const char *name)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    const int fd = open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE *file = fdopen(fd, "r");
    if (!file)
        close(fd);
    return file;
}

FILE *start_replacement(const char *name)
{
    char temp_name[PATH_MAX];
    if (!temp_name_of(name, temp_name, sizeof temp_name))
        return nullptr;
    unlink(temp_name);
    // O_EXCL makes a new file or fails: it neither follows a link nor opens a FIFO.
    const int fd = open(temp_name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return nullptr;
    FILE *file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temp_name);
    }
    return file;
}

int finish_replacement(FILE *file, const char *name, bool written)
{
    char temp_name[PATH_MAX];
    temp_name_of(name, temp_name, sizeof temp_name); // it fitted when the file was made
    // A short write can also surface only when the buffered tail is flushed.
    written = written && fflush(file) == 0 && fsync(fileno(file)) == 0;
    written = fclose(file) == 0 && written;
    if (written && rename(temp_name, name) == 0)
        return 1;
    unlink(temp_name);
    return 0;
}
