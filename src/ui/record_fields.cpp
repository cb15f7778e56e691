/*
 * Reads and writes the numbers and fixed patterns of a record's text, strictly: blanks are not
 * skipped and a bare sign is no number.
 */
#include "ui/record_fields.h"

#include <stdio.h>
#include <string.h>

bool parse_int(const char *&at, int &value, bool sign)
{
    int negative = 0;
    if (sign) {
        if (*at != '+' && *at != '-')
            return false;
        negative = *at++ == '-';
    }
    int digits = 0;
    value = 0;
    while (*at >= '0' && *at <= '9') {
        // 999999 passes and a seventh digit fails, so the value cannot overflow a 32-bit int. On
        // failure `at` and `value` may already have changed.
        if (++digits > 6)
            return false;
        value = value * 10 + (*at++ - '0');
    }
    if (negative)
        value = -value;
    return digits > 0;
}

bool parse_whole(const std::string &text, int &value)
{
    const char *at = text.c_str();
    return parse_int(at, value, false) && *at == '\0';
}

std::string signed_number(int n)
{
    char text[16];
    snprintf(text, sizeof text, "%+d", n);
    return text;
}

bool digits_like(const std::string &text, const char *pattern)
{
    if (text.size() != strlen(pattern))
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (pattern[i] == 'd' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != pattern[i])
            return false;
    return true;
}
