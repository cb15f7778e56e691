// Saves the screen as a numbered 24-bit RGB PNG file.
#pragma once

void take_screenshot();
void write_png(const char *file_name);
