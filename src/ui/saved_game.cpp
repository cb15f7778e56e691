/*
 * Turns a game into "key=value" text and back, and keeps that text in one file. On the way out,
 * write_save_file has save_text build the whole text and hands it to write_file_safely. On the way
 * in, read_save_file loads the bytes and read_save_text takes the lines in a fixed order, replays
 * the moves and compares the end they lead to with the one written. take_up_save_file belongs at
 * start-up, before the first write: it decides unread_save_in_the_way, which write_save_file
 * obeys.
 */
#include "ui/saved_game.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "platform/card.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"
#include "rules/game_state.h"
#include "rules/number_text.h"

namespace {

const char SAVE_FILE[] = "./mancala.sav";
const char UNREAD_FILE[] = "./mancala.sav.unread";
const char VERSION_LINE[] = "mancala_save ";
// A longer file is not a save: the longest line written is far shorter.
const size_t SAVE_MAX_BYTES = 1 << 20;
// (checked when compiled: a line of SAVE_MAX_MOVES moves, two digits and a
// blank each, fits the file)
typedef char longest_line_fits_the_file[(SAVE_MAX_MOVES * 3 + 200 < (int)SAVE_MAX_BYTES) ? 1 : -1];

// A save was found that could not be read nor kept aside: writing over it
// would destroy it.
bool unread_save_in_the_way = false;

// One line of the text, without its line feed.
struct text_reader {
    // Both point into the caller's text, which must outlive the reader.
    const char *at, *end;

    bool next_line(std::string &line)
    {
        if (at >= end)
            return false;
        // When no line feed is left, `at` stays where it is, so read_save_text can tell a cut last
        // line from a clean end by comparing `at` with `end`.
        const char *feed = (const char *)memchr(at, '\n', (size_t)(end - at));
        if (!feed)
            return false; // every line ends in a line feed, the last one too
        // A carriage return stays in the line, so a file with CR LF endings fails at its version
        // number.
        line.assign(at, (size_t)(feed - at));
        at = feed + 1;
        return true;
    }
};

// A decimal number of at most six digits written as the game writes it: no
// sign, no leading zero.
bool parse_number(const char *&text, int &value)
{
    int digits = 0;
    value = 0;
    // "0" alone passes and "07" does not, which leaves each number one spelling.
    if (text[0] == '0' && text[1] >= '0' && text[1] <= '9')
        return false;
    while (*text >= '0' && *text <= '9') {
        // Six digits keep the value at 999999 or less, so the int cannot overflow. After a refusal
        // `text` and `value` are left half-way, and the callers give up.
        if (++digits > 6)
            return false;
        value = value * 10 + (*text++ - '0');
    }
    // Parsing stops at the first character that is no digit; checking what stands there is the
    // caller's part.
    return digits > 0;
}

bool parse_whole_number(const std::string &text, int &value)
{
    const char *at = text.c_str();
    return parse_number(at, value) && *at == '\0';
}

// "key=value" with this key; the value's text.
bool take_field(text_reader &reader, const char *key, std::string &value)
{
    std::string line;
    if (!reader.next_line(line))
        return false;
    const size_t length = strlen(key);
    // The '=' right after the key is needed too: "mode" does not take a line "modes=1". The size
    // is tested before line[length] is looked at.
    if (line.compare(0, length, key) != 0 || line.size() <= length || line[length] != '=')
        return false;
    // The value may be empty, as in "moves=" for a game without moves.
    value = line.substr(length + 1);
    return true;
}

// The line is used up even when its number is refused, so a failure here has to end the whole
// read.
bool take_number(text_reader &reader, const char *key, int lowest, int highest, int &value)
{
    std::string text;
    return take_field(reader, key, text) && parse_whole_number(text, value) && value >= lowest &&
           value <= highest;
}

// "start=": twelve pits, two stores and the side to move, one blank between.
bool parse_start(const std::string &text, position &start)
{
    int numbers[15];
    const char *at = text.c_str();
    for (int i = 0; i < 15; ++i) {
        // A blank is expected before every number but the first. At the end of the text the
        // comparison fails and the function returns, so `at`, by then past the terminator, is not
        // read again.
        if ((i > 0 && *at++ != ' ') || !parse_number(at, numbers[i]))
            return false;
    }
    // parse_number takes no sign, so only the upper bound of the side needs a test. The stone
    // counts are left to game_can_begin_at in read_save_text.
    if (*at != '\0' || numbers[14] > NORTH)
        return false;
    start = position_at(numbers, numbers[12], numbers[13], numbers[14]);
    return true;
}

// "record=": the number and the state, one blank between, as they may stand
// beside a game that is over or not.
bool parse_record(const std::string &text, bool over, int &number, int &state)
{
    const char *at = text.c_str();
    if (!parse_number(at, number) || *at++ != ' ' || !parse_number(at, state) || *at != '\0')
        return false;
    if (!over)
        return number == 0 && state == RECORD_NONE;
    // A record still to be written needs its number: "5 1" and "0 2" pass, "0 1" does not.
    return state == RECORD_IN_PLACE || (state == RECORD_DUE && number > 0);
}

bool parse_moves(const std::string &text, std::vector<int8_t> &moves)
{
    // `moves` must come in empty, as its emptiness marks the first move, the one without a blank
    // before it.
    const char *at = text.c_str();
    while (*at) {
        // A blank at the end or a double one is refused as well: parse_number then finds no digit.
        if (!moves.empty() && *at++ != ' ')
            return false;
        int move;
        if (*at == 'r') {
            ++at;
            move = MOVE_RESIGN;
        } else if (!parse_number(at, move) || move > 11) {
            return false;
        }
        // Tested before the push, so a line of exactly SAVE_MAX_MOVES moves passes and one more is
        // refused.
        if ((int)moves.size() == SAVE_MAX_MOVES)
            return false;
        moves.push_back((int8_t)move);
    }
    return true;
}

} // namespace

// The order of the lines must stay that of read_save_text, which looks for each key only at its
// own place.
std::string save_text(const kept_settings &game, const game_line &line)
{
    // The end the moves in effect lead to, as a reader replaying them counts it.
    const position &now = line.now;
    int game_over = now.game_over, end_reason = now.end_reason;
    // The position may be done without being marked over yet. Written as still going on, it would
    // differ from the replayed end and read_save_text would refuse the save.
    if (game_over != GAME_OVER && game_is_done(now, rules_for(line.rules))) {
        game_over = GAME_OVER;
        end_reason = reason_to_end(now, rules_for(line.rules));
    }
    std::string text = VERSION_LINE + number_text(SAVE_VERSION) + "\n";
    text += "mode=" + number_text(game.mode) + "\n";
    text += "level=" + number_text(game.level) + "\n";
    text += "cpu_side=" + number_text(game.cpu_side) + "\n";
    text += "rules=" + number_text(line.rules) + "\n";
    text += "stones=" + number_text(line.stones) + "\n";
    text += "start=";
    for (int pit = 0; pit < 12; ++pit)
        text += number_text(line.start.pits[pit]) + " ";
    text += number_text(line.start.store[SOUTH]) + " " + number_text(line.start.store[NORTH]) +
            " " + number_text(line.start.player) + "\n";
    text += "moves=";
    // Moves taken back are written too; `played` tells the reader how many count.
    for (size_t i = 0; i < line.moves.size(); ++i) {
        if (i)
            text += ' ';
        text += line.moves[i] == MOVE_RESIGN ? std::string("r") : number_text(line.moves[i]);
    }
    text += "\nplayed=" + number_text(line.played) + "\n";
    text += "end=" + number_text(game_over) + " " + number_text(end_reason) + "\n";
    const kept_record &record = game.record;
    const bool over = game_over == GAME_OVER;
    // Only pairs that parse_record accepts come out. For a game over, {7, RECORD_DUE} gives "7 1",
    // while {0, RECORD_DUE} and {0, RECORD_NONE} both give "0 2".
    const int state = !over                                              ? RECORD_NONE
                      : record.state == RECORD_DUE && record.number > 0 ? RECORD_DUE
                                                                         : RECORD_IN_PLACE;
    text += "record=" + number_text(over ? record.number : 0) + " " + number_text(state) + "\n";
    return text;
}

std::string save_text(const saved_game &game, const kept_record &record)
{
    const kept_settings settings = {game.mode, game.level, game.cpu_side, record};
    return save_text(settings, game.line);
}

std::string save_text(const saved_game &game)
{
    const kept_record none = {0, RECORD_NONE};
    return save_text(game, none);
}

int read_save_text(const char *text, size_t size, saved_game &game)
{
    kept_record record;
    return read_save_text(text, size, game, record);
}

int read_save_text(const char *text, size_t size, saved_game &game, kept_record &record)
{
    // The parsers work on C strings, so a zero byte would hide whatever follows it on its line.
    if (size > SAVE_MAX_BYTES || (size > 0 && memchr(text, '\0', size)))
        return 0;
    text_reader reader = {text, text + size};
    std::string line;
    int version;
    if (!reader.next_line(line) || line.compare(0, strlen(VERSION_LINE), VERSION_LINE) != 0 ||
        !parse_whole_number(line.substr(strlen(VERSION_LINE)), version) ||
        version < SAVE_VERSION_NEW_GAMES_ONLY || version > SAVE_VERSION)
        return 0;
    // Everything is built in this copy, so that a refusal at any later step leaves the caller's
    // game untouched.
    saved_game read;
    int mode, level, cpu_side, rules, stones, played, game_over, end_reason;
    std::string start, moves, end, record_line;
    // The order matters beyond the file's layout: `rules` must be read and in range before
    // rules_for(rules) gives the lowest number of stones. The last two tests refuse an extra line
    // and a tail without a line feed.
    if (!take_number(reader, "mode", MODE_HUMAN_CPU, MODE_CPU_CPU, mode) ||
        !take_number(reader, "level", LEVEL_LOWEST, LEVEL_MASTER, level) ||
        !take_number(reader, "cpu_side", SOUTH, NORTH, cpu_side) ||
        !take_number(reader, "rules", 0, RULE_SET_COUNT - 1, rules) ||
        !take_number(reader, "stones", rules_for(rules).fewest_stones, STONES_HIGHEST, stones) ||
        (version != SAVE_VERSION_NEW_GAMES_ONLY && !take_field(reader, "start", start)) ||
        !take_field(reader, "moves", moves) ||
        !take_number(reader, "played", 0, SAVE_MAX_MOVES, played) ||
        !take_field(reader, "end", end) ||
        (version == SAVE_VERSION && !take_field(reader, "record", record_line)) ||
        reader.next_line(line) || reader.at != reader.end)
        return 0;
    const size_t blank = end.find(' ');
    // Split at the first blank; a third number, as in "0 0 0", fails because the rest must be one
    // whole number.
    if (blank == std::string::npos || !parse_whole_number(end.substr(0, blank), game_over) ||
        !parse_whole_number(end.substr(blank + 1), end_reason))
        return 0;
    read.mode = mode;
    read.level = level;
    read.cpu_side = cpu_side;
    start_line(read.line, rules, stones);
    if (version != SAVE_VERSION_NEW_GAMES_ONLY) {
        position from;
        if (!parse_start(start, from))
            return 0;
        start_line_at(read.line, rules, stones, from);
    }
    // The game never begins a game that is over before its first move.
    if (!game_can_begin_at(read.line.start, rules_for(rules)))
        return 0;
    if (!parse_moves(moves, read.line.moves))
        return 0;
    read.line.played = played;
    // line_go_to has to come before the comparison below, which looks at the position after the
    // moves in effect.
    if (!line_is_legal(read.line) || !line_go_to(read.line, played))
        return 0;
    // The end written must be the one the moves lead to.
    if (read.line.now.game_over != game_over || read.line.now.end_reason != end_reason)
        return 0;
    const bool over = game_over == GAME_OVER;
    // Stands as it is for versions 1 and 2; in the current version parse_record overwrites both
    // fields.
    kept_record read_record = {0, over ? RECORD_IN_PLACE : RECORD_NONE};
    if (version == SAVE_VERSION &&
        !parse_record(record_line, over, read_record.number, read_record.state))
        return 0;
    game = read;
    record = read_record;
    return 1;
}

bool is_whole_save(const char *text, size_t size)
{
    saved_game game;
    return read_save_text(text, size, game) == 1;
}

int write_save_file(const saved_game &game)
{
    const kept_settings settings = {game.mode, game.level, game.cpu_side, {0, RECORD_NONE}};
    return write_save_file(settings, game.line);
}

int write_save_file(const kept_settings &settings, const game_line &line)
{
    // Counts the moves taken back as well, since they are written too.
    if ((long)line.moves.size() > SAVE_MAX_MOVES)
        return SAVE_TOO_LONG;
    if (unread_save_in_the_way)
        return SAVE_NOT_WRITTEN;
    const std::string text = save_text(settings, line);
    return write_file_safely(SAVE_FILE, text.data(), text.size()) ? SAVE_WRITTEN : SAVE_NOT_WRITTEN;
}

int read_save_file(saved_game &game)
{
    kept_record record;
    return read_save_file(game, record);
}

int read_save_file(saved_game &game, kept_record &record)
{
    std::string text;
    if (!read_regular_file(SAVE_FILE, SAVE_MAX_BYTES, text))
        return 0;
    return read_save_text(text.data(), text.size(), game, record);
}

int take_up_save_file(saved_game &game)
{
    kept_record record;
    return take_up_save_file(game, record);
}

int take_up_save_file(saved_game &game, kept_record &record)
{
    unread_save_in_the_way = false;
    char damaged[PATH_MAX];
    // Comes before the read, because it may put a complete new save in place under SAVE_FILE.
    const int renamed =
        take_up_replacement(SAVE_FILE, SAVE_MAX_BYTES, is_whole_save, damaged, sizeof damaged);
    if (read_save_file(game, record))
        return 1;
    // Only a file can be lost: no save, a FIFO or a folder holds nothing to keep.
    const char *unread = renamed == REPLACEMENT_DAMAGED ? damaged : SAVE_FILE;
    struct stat info;
    // The flag is set only when a regular file is there and its rename fails. From then on
    // write_save_file gives SAVE_NOT_WRITTEN, until another call of this function clears the flag.
    if (card.stat(unread, &info) == 0 && S_ISREG(info.st_mode) &&
        card.rename(unread, UNREAD_FILE) != 0)
        unread_save_in_the_way = true;
    return 0;
}
