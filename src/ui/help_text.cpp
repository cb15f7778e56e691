// The help text in memory and the pager's scroll rules; no drawing, no input.
#include "ui/help_viewer.h"

#include <cstdlib>
#include <cstring>

#include "platform/regular_file.h"

char *help_lines[HELP_MAX_LINES];
int help_line_count = -1;
int help_top;

namespace {

// Kept outside the heap so that the fallback line can always be shown.
char no_help_line[] = "no help file found !";

} // namespace

void read_help_file(FILE *file)
{
    help_line_count = 0;
    char buffer[512];
    while (help_line_count < HELP_MAX_LINES && fgets(buffer, sizeof buffer, file)) {
        buffer[strcspn(buffer, "\n")] = '\0';
        buffer[strcspn(buffer, "\r")] = '\0';
        char *line = strdup(buffer);
        if (!line)
            break;
        help_lines[help_line_count++] = line;
    }
}

void load_help_text()
{
    help_top = 0;
    FILE *file = open_regular_file("./help.txt");
    if (file) {
        read_help_file(file);
        fclose(file);
        return;
    }
    help_lines[0] = no_help_line;
    help_line_count = 1;
}

void forget_help_text()
{
    for (int i = 0; i < help_line_count; ++i) {
        if (help_lines[i] != no_help_line)
            free(help_lines[i]);
        help_lines[i] = NULL;
    }
    help_line_count = -1;
    help_top = 0;
}

namespace {

text_pager help_pager()
{
    const text_pager pager = {help_lines, help_line_count, &help_top};
    return pager;
}

} // namespace

void pager_line_up(const text_pager &pager)
{
    if (*pager.top > 0)
        --*pager.top;
}

void pager_line_down(const text_pager &pager)
{
    if (*pager.top + 1 < pager.count)
        ++*pager.top;
}

void pager_page_back(const text_pager &pager)
{
    *pager.top = *pager.top > HELP_ROWS ? *pager.top - HELP_ROWS : 0;
}

// A page whose only line would be the last one is refused; that line comes by line steps.
void pager_page_forward(const text_pager &pager)
{
    if (*pager.top + HELP_ROWS + 1 < pager.count)
        *pager.top += HELP_ROWS;
}

void help_line_up()
{
    pager_line_up(help_pager());
}

void help_line_down()
{
    pager_line_down(help_pager());
}

void help_page_back()
{
    pager_page_back(help_pager());
}

void help_page_forward()
{
    pager_page_forward(help_pager());
}
