/*
 * Reads and writes game records as text: bracketed tags, then moves with comments, variations and
 * a result, and positions as rows of counts. read_notation steps past a byte order mark, lets
 * next_notation_tag take tag lines until the moves begin, and hands the same cursor to read_moves.
 * The readers work between a moving pointer and an end, so the text needs no closing zero.
 * notation_tag_line adds the escapes that notation_tag_text takes out again.
 */
#include "rules/notation.h"

#include <cstring>

#include "rules/board_coords.h"
#include "rules/number_text.h"

namespace {

const size_t LINE_LIMIT = 79; // columns a line may fill: "shorter than 80"

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of at most `most_digits` digits at `at`, advanced past it; false when
// there is none or it is longer.
bool read_count(const char *&at, const char *end, int most_digits, int &value)
{
    int digits = 0;
    value = 0;
    while (at < end && is_digit(*at)) {
        // The limit keeps value in range: nine digits, the most asked for here, fit a 32-bit int.
        // On "1234" with a limit of 3 this returns false with at on the 4, so a caller that goes
        // on must pass the rest itself.
        if (++digits > most_digits)
            return false;
        value = value * 10 + (*at++ - '0');
    }
    return digits > 0;
}

std::string comment_text(const char *from, const char *to)
{
    std::string text;
    for (const char *c = from; c < to; ++c) {
        // Line breaks and tabs become spaces and a run of them one space, so a comment wrapped
        // over two lines comes back as one.
        const char shown = is_blank(*c) ? ' ' : *c;
        if (shown == ' ' && (text.empty() || text[text.size() - 1] == ' '))
            continue;
        text += shown;
    }
    while (!text.empty() && text[text.size() - 1] == ' ')
        text.erase(text.size() - 1);
    return text;
}

// A result of stones or of a winner ("25-19", "1/2-1/2") at `at`: its length, 0 for none.
size_t result_length(const char *at, const char *end)
{
    static const char draw[] = "1/2-1/2";
    const size_t draw_length = sizeof draw - 1;
    if ((size_t)(end - at) >= draw_length && memcmp(at, draw, draw_length) == 0)
        return draw_length;
    const char *c = at;
    int count;
    if (!read_count(c, end, 9, count) || c == end || *c++ != '-' || !read_count(c, end, 9, count))
        return 0;
    return (size_t)(c - at);
}

// Each pass handles what starts at the current character and steps over characters it does not
// know. Reading stops at a result, at a move beyond max_moves or at the end of the text; an
// unclosed comment or variation runs to that end.
void read_moves(const char *at, const char *end, size_t max_moves, notation_game &game)
{
    while (at < end) {
        const char c = *at;
        if (c == '{') {
            const char *close = at + 1;
            while (close < end && *close != '}')
                ++close;
            const std::string text = comment_text(at + 1, close);
            at = close < end ? close + 1 : end;
            if (text.empty())
                continue;
            // Comments one after another speak of the same move: one text.
            if (!game.comments.empty() && game.comments.back().after == game.moves.size()) {
                game.comments.back().text += " " + text;
            } else {
                notation_comment comment;
                comment.after = game.moves.size();
                comment.text = text;
                game.comments.push_back(comment);
            }
            continue;
        }
        if (c == '(') {
            // A variation, its own comments and variations inside it.
            int depth = 0;
            // In "(b {x)} (c) d)" depth goes 1, 2, 1, 0; the comment is jumped whole, so its
            // bracket does not count.
            do {
                if (*at == '{') {
                    while (at < end && *at != '}')
                        ++at;
                    if (at == end)
                        break;
                } else if (*at == '(') {
                    ++depth;
                } else if (*at == ')') {
                    --depth;
                }
                ++at;
            } while (at < end && depth > 0);
            continue;
        }
        if (c == '*') {
            game.result = "*";
            return;
        }
        if (is_digit(c)) {
            // Tested before the move number, or the 25 of "25-19" would be passed by as one. What
            // follows the result is not read.
            const size_t length = result_length(at, end);
            if (length) {
                game.result.assign(at, length);
                return;
            }
            while (at < end && is_digit(*at))
                ++at; // a move's number, its dots passed by as any other character
            continue;
        }
        const int pit = letter_pit(c);
        ++at;
        if (pit < 0)
            continue;
        // A record of exactly max_moves moves is not too long; one more sets the mark, and the
        // first max_moves are kept.
        if (game.moves.size() >= max_moves) {
            game.too_long = 1;
            return;
        }
        // -1 means no capture was given, unlike a written 0. In "d+12345" the count is over four
        // digits, so -1 stays and the loop below passes the 5.
        notation_move move = {pit, -1};
        if (at + 1 < end && *at == '+' && is_digit(at[1])) {
            ++at;
            int captured;
            if (read_count(at, end, 4, captured))
                move.captured = captured;
            while (at < end && is_digit(*at))
                ++at;
        }
        game.moves.push_back(move);
    }
}

} // namespace

int find_notation_tag(const char *at, const char *end, notation_tag_place &tag)
{
    while (at < end && is_blank(*at))
        ++at;
    if (at == end || *at++ != '[')
        return 0;
    while (at < end && is_blank(*at))
        ++at;
    const char *name = at;
    while (at < end && !is_blank(*at) && *at != '"' && *at != ']')
        ++at;
    if (at == name)
        return 0;
    tag.name = name;
    tag.name_size = (size_t)(at - name);
    while (at < end && is_blank(*at))
        ++at;
    if (at == end || *at++ != '"')
        return 0;
    tag.value = at;
    for (;;) {
        if (at == end)
            return 0;
        const char c = *at++;
        if (c == '"')
            break;
        if (c == '\\' && at < end && (*at == '"' || *at == '\\'))
            ++at;
    }
    // at is one past the closing quote: for "ab" it stands 3 after the value's start, giving 2.
    // The place points into the caller's text, its escapes still in it.
    tag.value_size = (size_t)(at - 1 - tag.value);
    while (at < end && is_blank(*at))
        ++at;
    if (at == end || *at++ != ']')
        return 0;
    while (at < end && is_blank(*at))
        ++at;
    return at == end;
}

std::string notation_tag_text(const notation_tag_place &tag)
{
    std::string text;
    const char *at = tag.value, *end = tag.value + tag.value_size;
    while (at < end) {
        if (*at == '\\' && at + 1 < end && (at[1] == '"' || at[1] == '\\'))
            ++at;
        text += *at++;
    }
    return text;
}

const char *notation_text_start(const char *text, size_t size)
{
    // The three bytes are the UTF-8 byte order mark. Left in, they would make a first tag line
    // look like the start of the moves.
    return size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? text + 3 : text;
}

int next_notation_tag(const char *&at, const char *end, notation_tag_place &tag)
{
    while (at < end) {
        const char *feed = (const char *)memchr(at, '\n', (size_t)(end - at));
        const char *line_end = feed ? feed : end;
        const char *first = at;
        while (first < line_end && is_blank(*first))
            ++first;
        if (first < line_end && *first != '[')
            return 0; // the moves begin
        // Moved only after the test above, so when the moves begin at still points to their line
        // for read_moves. A bracket line that is no well-formed tag is skipped.
        at = feed ? feed + 1 : end;
        if (first < line_end && find_notation_tag(first, line_end, tag))
            return 1;
    }
    return 0;
}

std::string notation_tag_line(const std::string &name, const std::string &value)
{
    std::string line = "[" + name + " \"";
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '"' || value[i] == '\\')
            line += '\\';
        line += value[i];
    }
    return line + "\"]\n";
}

int read_notation(const char *text, size_t size, size_t max_moves, notation_game &game)
{
    const char *at = notation_text_start(text, size), *end = text + size;
    // Read into a local and swapped in at the end, so game is unchanged when a text without tags
    // returns 0.
    notation_game read;
    read.too_long = 0;
    notation_tag_place place;
    while (next_notation_tag(at, end, place)) {
        notation_tag tag;
        tag.name.assign(place.name, place.name_size);
        tag.value = notation_tag_text(place);
        read.tags.push_back(tag);
    }
    if (read.tags.empty())
        return 0;
    read_moves(at, end, max_moves, read);
    game.tags.swap(read.tags);
    game.moves.swap(read.moves);
    game.comments.swap(read.comments);
    game.result.swap(read.result);
    game.too_long = read.too_long;
    return 1;
}

const std::string *notation_tag_value(const notation_game &game, const char *name)
{
    // The first tag of that name wins; the pointer returned lasts as long as game.tags is
    // unchanged.
    for (size_t i = 0; i < game.tags.size(); ++i)
        if (game.tags[i].name == name)
            return &game.tags[i].value;
    return NULL;
}

std::string notation_fen(const position &p)
{
    std::string text;
    // Four stones in each pit, empty stores and South to move give 4-4-4-4-4-4-4-4-4-4-4-4-0-0-S.
    for (int pit = 0; pit < 12; ++pit)
        text += number_text(p.pits[pit]) + "-";
    return text + number_text(p.store[SOUTH]) + "-" + number_text(p.store[NORTH]) +
           (p.player == SOUTH ? "-S" : "-N");
}

int read_notation_fen(const std::string &text, position &p)
{
    const char *at = text.c_str(), *end = at + text.size();
    while (at < end && is_blank(*at))
        ++at;
    while (end > at && is_blank(end[-1]))
        --end;
    int32_t counts[14];
    // Twelve pits, then South's and North's stores, each of one to three digits and followed by a
    // dash, so exactly the side letter must remain. p is written after the last check and keeps
    // its value on failure.
    for (int i = 0; i < 14; ++i) {
        int count;
        if (!read_count(at, end, 3, count) || at == end || *at++ != '-')
            return 0;
        counts[i] = count;
    }
    if (end - at != 1)
        return 0;
    const char side = *at;
    if (side != 'S' && side != 's' && side != 'N' && side != 'n')
        return 0;
    p = position_at(counts, counts[12], counts[13], side == 'S' || side == 's' ? SOUTH : NORTH);
    return 1;
}

int read_notation_score(const std::string &token, int &south, int &north)
{
    const char *at = token.c_str(), *end = at + token.size();
    // Locals take the counts so that south and north stay as they were when the token, such as
    // "1/2-1/2", does not fit.
    int s, n;
    if (!read_count(at, end, 3, s) || at == end || *at++ != '-' || !read_count(at, end, 3, n) ||
        at != end)
        return 0;
    south = s;
    north = n;
    return 1;
}

void add_notation_token(notation_lines &lines, const std::string &token, bool new_line)
{
    // At column 70 a token of 8 fits, as 70 + 1 + 8 is 79; one of 9 starts a new line. A token
    // longer than the limit goes on a line whole. The first token gets neither break nor space
    // before it.
    if (!lines.text.empty() && (new_line || lines.column + 1 + token.size() > LINE_LIMIT)) {
        lines.text += '\n';
        lines.column = 0;
    } else if (!lines.text.empty()) {
        lines.text += ' ';
        ++lines.column;
    }
    lines.text += token;
    lines.column += token.size();
}
