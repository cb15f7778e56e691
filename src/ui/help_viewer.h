// The full-screen pager over "./help.txt", and the same pager over any lines.
#pragma once

#include <stdint.h>
#include <cstdio>

const int HELP_MAX_LINES = 4096;
const int HELP_ROWS = 24;    // text rows on the screen
const int HELP_COLUMNS = 53; // characters in one row

extern char *help_lines[HELP_MAX_LINES];
extern int help_line_count; // -1 until the file was read
extern int help_top;

void help_viewer();

// Reads the open text into help_lines, replacing help_line_count: lines of up
// to 511 characters (longer ones arrive in pieces), line ends cut at the first
// LF and then the first CR, at most HELP_MAX_LINES lines. When memory for a
// line cannot be had, reading stops and the lines read so far are kept.
void read_help_file(FILE *file);

// Reads "./help.txt", or stores the single line "no help file found !".
// Puts the first line on top.
void load_help_text();

// Frees the stored lines and marks the text unread again (help_line_count -1).
// The game keeps its lines for the whole run; tests and the fuzzer start afresh.
void forget_help_text();

// Lines of text paged through 24 rows at a time; `top` is the first line shown.
struct text_pager {
    const char *const *lines;
    int count;
    int *top;
};

// Scrolling; each refuses quietly when it would leave the text.
void pager_line_up(const text_pager &pager);
void pager_line_down(const text_pager &pager);
void pager_page_back(const text_pager &pager);
void pager_page_forward(const text_pager &pager);
// The page as it stands: the lines from `top` over the help picture, shown.
void draw_pager_page(const text_pager &pager);
// Shows the lines over the help picture and scrolls them by buttons, stylus
// strips and swipes until one of `leave_buttons` is pressed.
void run_pager(const text_pager &pager, uint32_t leave_buttons);

void help_line_up();
void help_line_down();
void help_page_back();
void help_page_forward();
