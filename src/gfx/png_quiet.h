// libpng's message handlers for a game that never prints: the player learns
// of a failure on the screen, if at all.
#pragma once

#include <png.h>

// Jumps back to the caller's setjmp on png_jmpbuf, without a message.
void png_error_quietly(png_structp png, png_const_charp message);

// Drops the warning.
void png_warning_quietly(png_structp png, png_const_charp message);
