// Writing plain test pictures in the only format the game reads.
#pragma once

#include <cstdint>
#include <string>

// A grey PNG picture of the given size, written with libpng.
void write_grey_png(const std::string &name, int width, int height, uint8_t grey = 128);
