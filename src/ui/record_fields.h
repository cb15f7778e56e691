// The numbers of a record's text, as both kinds of our records write and read
// them: the notation and the earlier tag pairs.
#pragma once

#include <string>

// A number of at most six digits, with a sign when `sign` is set; `at` moves
// past it.
bool parse_int(const char *&at, int &value, bool sign);
// The whole text is such a number, without a sign.
bool parse_whole(const std::string &text, int &value);
// A worth as the study writes it, always with its sign: "+3", "-1", "+0".
std::string signed_number(int n);
// The text has the pattern's length and follows it, each 'd' a digit and
// every other character itself ("dddd.dd.dd" for a date).
bool digits_like(const std::string &text, const char *pattern);
