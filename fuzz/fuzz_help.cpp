// Feeds arbitrary bytes to the help text reader as if they were "./help.txt".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/help_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0; // fmemopen refuses an empty buffer on older C libraries
    FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (!file)
        return 0;
    read_help_file(file);
    fclose(file);

    // What the pager relies on: a bounded count and short lines without line ends.
    if (help_line_count < 0 || help_line_count > HELP_MAX_LINES)
        abort();
    for (int i = 0; i < help_line_count; ++i) {
        const char *line = help_lines[i];
        if (!line || strlen(line) > 511 || strchr(line, '\n') || strchr(line, '\r'))
            abort();
    }
    for (int step = 0; step < 8; ++step) {
        help_page_forward();
        help_line_down();
        if (help_top < 0 || (help_line_count > 0 && help_top >= help_line_count))
            abort();
    }
    forget_help_text();
    return 0;
}
