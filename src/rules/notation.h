// The oware players' game notation (OGN), which the records are written in
// and which files from other programs are read in:
//
//     [Variant "Oware Abapa"]       tags, one a line; the roster first
//     [Event "?"]                   (Variant, Event, Site, Date, Round, South,
//     [Site "?"]                    North, Result), then any others in
//     [Date "2026.12.17"]           alphabetical order; "?" when unknown
//     [Round "?"]
//     [South "Kofi"]
//     [North "Ama"]
//     [Result "25-19"]
//     [FEN "4-4-4-4-4-4-4-4-4-4-4-4-0-0-S"]
//
//     1. C f 2. D+2 a {a comment on a} (a variation, skipped) 3. B ...
//     25-19
//
// Pits are letters in sowing order (rules/board_coords.h). A move that
// captured carries the stones it took (D+2). The last token is the result:
// the stones each side holds at the end, SOUTH's first, or "*" while the
// game is not over. A reader takes every letter A to F and a to f outside
// braces and parentheses as a move, so consecutive letters are consecutive
// moves whoever makes them.
//
// FEN: pits A to F and a to f, SOUTH's store, NORTH's store and the side to
// move (S or N), joined by '-'.
#pragma once

#include <cstddef>
#include <stdint.h>
#include <string>
#include <vector>

#include "rules/position.h"

struct notation_tag {
    std::string name, value;
};

struct notation_move {
    int32_t pit;      // 0 to 11
    int32_t captured; // the +N written after it, -1 when none was
};

// A comment in braces, and how many moves came before it.
struct notation_comment {
    size_t after;
    std::string text; // line ends and tabs made blanks
};

struct notation_game {
    std::vector<notation_tag> tags; // in the order they came
    std::vector<notation_move> moves;
    std::vector<notation_comment> comments;
    std::string result; // the result token ("25-19", "*", "1-0"...), empty when there is none
    int32_t too_long;   // moves beyond the reader's limit were left unread
};

// `[Name "value"]` and a line feed, with `"` and `\` escaped in the value.
std::string notation_tag_line(const std::string &name, const std::string &value);

// A tag line as the text holds it: where its name lies, and its value with
// `"` and `\` still escaped.
struct notation_tag_place {
    const char *name;
    size_t name_size;
    const char *value;
    size_t value_size;
};
// The tag on the line from `at` to `end` (its line feed or the text's end),
// blanks allowed around its parts; 0 when the line is no tag.
int find_notation_tag(const char *at, const char *end, notation_tag_place &tag);
// A tag's value so found, unescaped.
std::string notation_tag_text(const notation_tag_place &tag);
// Where a text's notation begins: after a UTF-8 byte order mark, if one leads.
const char *notation_text_start(const char *text, size_t size);
// The tags at the top of a text, in place, as read_notation takes them: the
// next tag from `at` on, blank lines and lines that are no tag passed by. 0
// once the moves begin (`at` then at their line) or the text ends.
int next_notation_tag(const char *&at, const char *end, notation_tag_place &tag);

// Reads a game: the tag lines at its top (blank lines between them allowed,
// a line that is no tag passed by), then the moves up to the result or the
// end of the text, the first `max_moves` of them kept. Line ends may be LF
// or CRLF, and a UTF-8 byte order mark may lead. 0 when no tag opens it.
int read_notation(const char *text, size_t size, size_t max_moves, notation_game &game);

// The value of the first tag of that name, null when there is none.
const std::string *notation_tag_value(const notation_game &game, const char *name);

std::string notation_fen(const position &p);
// Blanks around it allowed; each count at most 999. 0 and `p` untouched
// when the text is not one.
int read_notation_fen(const std::string &text, position &p);

// A result token of stones: "25-19" gives 25 and 19.
int read_notation_score(const std::string &token, int &south, int &north);

// The moves' text being written: tokens joined by blanks, a line broken
// where the next token would reach column 80, or where one must begin.
struct notation_lines {
    std::string text;
    size_t column; // characters on the last line
};
void add_notation_token(notation_lines &lines, const std::string &token, bool new_line);
