#include "gfx/png_quiet.h"

#include <csetjmp>

void png_error_quietly(png_structp png, png_const_charp)
{
    longjmp(png_jmpbuf(png), 1); // png_longjmp is missing from the handheld's libpng 1.2
}

void png_warning_quietly(png_structp, png_const_charp)
{
}
