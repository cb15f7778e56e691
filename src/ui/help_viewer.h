// The full-screen pager over "./help.txt".
#pragma once

#include <cstdio>

constexpr int HELP_MAX_LINES = 4096;

extern char *help_lines[HELP_MAX_LINES];
extern int help_line_count; // -1 until the file was read
extern int help_top;

void help_viewer();
