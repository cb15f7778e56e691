// Saves the screen as a numbered 24-bit RGB PNG file.
#pragma once

// Both return 1 when the whole picture was written, 0 when nothing usable was
// (no folder, no room, a read-only card); they never print anything.
int take_screenshot();
int write_png(const char *file_name);
