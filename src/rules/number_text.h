// A whole number in decimal, as the move list, the records and the save write
// it (std::to_string is not in the C++ that the handheld kits compile).
#pragma once

#include <stdio.h>
#include <string>

inline std::string number_text(long long n)
{
    char text[24];
    snprintf(text, sizeof text, "%lld", n);
    return text;
}
