#include "ui/game_records.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/card.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"
#include "rules/game_state.h"
#include "rules/move_notes.h"
#include "rules/number_text.h"

namespace {

const int MAX_RECORDS = 1000000;
const char EVENT[] = "Mancala game";
const char OLD_RECORD_START[] = "Mancala game record\n";

const char *termination_name(int end_reason)
{
    switch (end_reason) {
    case END_NO_MOVE:
        return "no legal move";
    case END_RESIGNED:
        return "resignation";
    case END_REPETITION:
        return "repetition";
    case END_MAJORITY:
        return "majority";
    case END_ROW_EMPTY:
        return "empty row";
    default:
        return NULL;
    }
}

// The pit a letter names, -1 for any other character.
int letter_pit(char letter)
{
    if (letter >= 'A' && letter <= 'F')
        return letter - 'A';
    if (letter >= 'a' && letter <= 'f')
        return pit_in_column(NORTH, letter - 'a');
    return -1;
}

bool usual_start(const game_line &line)
{
    const position fresh = start_position(line.stones);
    for (int pit = 0; pit < 12; ++pit)
        if (line.start.pits[pit] != fresh.pits[pit])
            return false;
    return line.start.store[SOUTH] == 0 && line.start.store[NORTH] == 0 &&
           line.start.player == fresh.player;
}

// SOUTH's pits A to F, NORTH's a to f, SOUTH's store, NORTH's store, side to move.
std::string fen_text(const position &p)
{
    std::string text;
    for (int column = 0; column < 6; ++column)
        text += (column ? "," : "") + number_text(p.pits[pit_in_column(SOUTH, column)]);
    text += "/";
    for (int column = 0; column < 6; ++column)
        text += (column ? "," : "") + number_text(p.pits[pit_in_column(NORTH, column)]);
    text += "/" + number_text(p.store[SOUTH]) + "/" + number_text(p.store[NORTH]);
    text += p.player == SOUTH ? " S" : " N";
    return text;
}

std::string tag(const char *name, const std::string &value)
{
    return std::string("[") + name + " \"" + value + "\"]\n";
}

std::string signed_number(int n)
{
    char text[16];
    snprintf(text, sizeof text, "%+d", n);
    return text;
}

std::string worth_comment(const std::vector<move_worth> &worths, size_t first, size_t count)
{
    std::string text = " {";
    for (size_t i = first; i < first + count; ++i) {
        const move_worth &w = worths[i];
        text += (i > first ? ", " : "") + signed_number(w.worth) + " (" + record_pit_letter(w.best_pit) +
                " " + signed_number(w.best) + ")";
        const char *mark = mistake_mark(w);
        if (*mark)
            text += std::string(" ") + mark;
    }
    return text + "}";
}

// ---- reading

struct tag_pair {
    std::string name, value;
};

// `[Name "value"]` from `line` to `end` (its line feed) with a value free of
// quotes and backslashes: where its name and value lie in it.
bool scan_tag(const char *line, const char *end, const char *&name, size_t &name_size,
              const char *&value, size_t &value_size)
{
    const size_t size = (size_t)(end - line);
    if (size < 5 || line[0] != '[' || end[-1] != ']')
        return false;
    // After the blank: the opening quote, the value, the closing quote and
    // the bracket, so at least three bytes (a quote right after the blank is
    // no closing one).
    const char *blank = (const char *)memchr(line, ' ', size);
    if (!blank || end - blank < 4 || blank[1] != '"' || end[-2] != '"')
        return false;
    name = line + 1;
    name_size = (size_t)(blank - name);
    value = blank + 2;
    value_size = (size_t)(end - 2 - value);
    for (size_t i = 0; i < value_size; ++i)
        if (value[i] == '"' || value[i] == '\\')
            return false;
    return true;
}

bool parse_tag(const std::string &line, tag_pair &pair)
{
    const char *name, *value;
    size_t name_size, value_size;
    if (!scan_tag(line.data(), line.data() + line.size(), name, name_size, value, value_size))
        return false;
    pair.name.assign(name, name_size);
    pair.value.assign(value, value_size);
    return true;
}

// A number of at most six digits, with a sign when `sign` is set.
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

bool parse_fen(const std::string &text, position &p)
{
    int32_t pits[12];
    int32_t store[2];
    const char *at = text.c_str();
    for (int i = 0; i < 14; ++i) {
        int count;
        if (!parse_int(at, count, false) || count > 96)
            return false;
        if (i < 6)
            pits[pit_in_column(SOUTH, i)] = count;
        else if (i < 12)
            pits[pit_in_column(NORTH, i - 6)] = count;
        else
            store[i - 12] = count;
        const char separator = i == 13 ? ' ' : (i == 5 || i >= 11) ? '/' : ',';
        if (*at++ != separator)
            return false;
    }
    if ((*at != 'S' && *at != 'N') || at[1] != '\0')
        return false;
    p = position_at(pits, store[SOUTH], store[NORTH], *at == 'S' ? SOUTH : NORTH);
    return true;
}

// A player's name: human, or the computer's level.
bool parse_player(const std::string &name, bool &human, int &level)
{
    human = name == "Human";
    level = LEVEL_LOWEST;
    if (human)
        return true;
    if (name == "Master") {
        level = LEVEL_MASTER;
        return true;
    }
    return name.compare(0, 6, "Level ") == 0 && parse_whole(name.substr(6), level) &&
           level >= LEVEL_LOWEST && level <= LEVEL_HIGHEST;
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

// One comment's judgements, "+1 (B +3) ?, -2 (c -2)", one per move of its turn.
bool parse_worths(const std::string &text, std::vector<move_worth> &worths)
{
    const char *at = text.c_str();
    for (bool first = true; *at; first = false) {
        if (!first && (*at++ != ',' || *at++ != ' '))
            return false;
        move_worth w;
        if (!parse_int(at, w.worth, true) || *at++ != ' ' || *at++ != '(')
            return false;
        w.best_pit = letter_pit(*at++);
        if (w.best_pit < 0 || *at++ != ' ' || !parse_int(at, w.best, true) || *at++ != ')')
            return false;
        // The mark follows from the worths; the text is checked whole later.
        while (*at == ' ' || *at == '?')
            ++at;
        worths.push_back(w);
    }
    return true;
}

bool parse_moves(const std::string &text, game_line &line, std::vector<move_worth> &worths,
                 std::string &result)
{
    size_t at = 0;
    size_t moves_in_last_turn = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\n') {
            ++at;
            continue;
        }
        if (text[at] == '{') {
            const size_t close = text.find('}', at);
            if (close == std::string::npos)
                return false;
            const size_t before = worths.size();
            if (!parse_worths(text.substr(at + 1, close - at - 1), worths) ||
                worths.size() - before != moves_in_last_turn)
                return false;
            at = close + 1;
            continue;
        }
        const size_t end = text.find_first_of(" \n", at);
        const std::string token = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end;
        if (!result.empty())
            return false; // nothing after the result
        if (token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*") {
            result = token;
            continue;
        }
        if (token[0] >= '0' && token[0] <= '9')
            continue; // a turn's number; the text is checked whole later
        moves_in_last_turn = token.size();
        for (size_t i = 0; i < token.size(); ++i) {
            const int pit = letter_pit(token[i]);
            if (pit < 0 || (int)line.moves.size() >= SAVE_MAX_MOVES || !line_play(line, pit, NULL))
                return false;
        }
    }
    return true;
}

// Newest first: the higher number before.
bool newer_record(const record_entry &a, const record_entry &b)
{
    return a.number > b.number;
}

} // namespace

std::string record_player_name(const saved_game &game, int side)
{
    const bool human =
        game.mode == MODE_HUMAN_HUMAN || (game.mode == MODE_HUMAN_CPU && side != game.cpu_side);
    return record_player_name(human ? 0 : game.level);
}

std::string record_player_name(int level)
{
    if (level == 0)
        return "Human";
    return level == LEVEL_MASTER ? std::string("Master") : "Level " + number_text(level);
}

char record_pit_letter(int pit)
{
    return pit < 6 ? (char)('A' + pit) : (char)('a' + column_of_pit(pit));
}

const char *mistake_mark(const move_worth &worth)
{
    if (worth.best >= 0 && worth.worth < 0)
        return "??";
    return worth.best - worth.worth >= 2 ? "?" : "";
}

std::string game_record_text(const game_record &record)
{
    const saved_game &game = record.game;
    const game_line &line = game.line;
    const position &end = line.now;
    std::string text = tag("Event", EVENT);
    if (!record.date.empty())
        text += tag("Date", record.date);
    if (!record.time.empty())
        text += tag("Time", record.time);
    text += tag("South", record_player_name(game, SOUTH));
    text += tag("North", record_player_name(game, NORTH));
    text += tag("Rules", rules_for(line.rules).name);
    text += tag("Stones", number_text(line.stones));
    if (!usual_start(line))
        text += tag("FEN", fen_text(line.start));
    const bool counted = end.game_over == GAME_OVER;
    const std::string result = !counted                             ? "*"
                               : end.store[SOUTH] > end.store[NORTH] ? "1-0"
                               : end.store[SOUTH] < end.store[NORTH] ? "0-1"
                                                                     : "1/2-1/2";
    text += tag("Result", result);
    if (counted && termination_name(end.end_reason))
        text += tag("Termination", termination_name(end.end_reason));
    text += "\n";
    const std::vector<turn_note> turns = line_turns(line);
    size_t pit_moves = 0;
    for (size_t i = 0; i < turns.size(); ++i)
        pit_moves += turns[i].moves.size();
    const bool studied = record.worths.size() == pit_moves;
    size_t move_index = 0;
    int number = 0;
    for (size_t i = 0; i < turns.size(); ++i) {
        const turn_note &turn = turns[i];
        if (turn.resigned)
            break; // the Termination tag tells it
        if (turn.side == SOUTH || i == 0) {
            if (i > 0)
                text += "\n";
            text += number_text(++number) + (turn.side == SOUTH ? "." : "...");
        }
        text += " ";
        for (size_t m = 0; m < turn.moves.size(); ++m)
            text += record_pit_letter(turn.moves[m].pit);
        if (studied)
            text += worth_comment(record.worths, move_index, turn.moves.size());
        move_index += turn.moves.size();
    }
    if (number > 0)
        text += "\n";
    return text + result + "\n";
}

void clock_tags(time_t when, std::string &date, std::string &time)
{
    date.clear();
    time.clear();
    struct tm local;
    if (!localtime_r(&when, &local) || local.tm_year + 1900 < 2001)
        return;
    char text[32];
    snprintf(text, sizeof text, "%04d.%02d.%02d", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday);
    date = text;
    snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    time = text;
}

int read_record_text(const char *text, size_t size, game_record &record)
{
    if (size > RECORD_MAX_BYTES || (size > 0 && memchr(text, '\0', size)))
        return 0;
    const std::string whole(text, size);
    const size_t tags_end = whole.find("\n\n");
    if (tags_end == std::string::npos)
        return 0;
    game_record read;
    std::string south, north, rules_name, stones, fen, result_tag, termination;
    size_t at = 0;
    while (at <= tags_end) {
        const size_t feed = whole.find('\n', at);
        tag_pair pair;
        if (!parse_tag(whole.substr(at, feed - at), pair))
            return 0;
        at = feed + 1;
        std::string *value = pair.name == "Date"          ? &read.date
                             : pair.name == "Time"        ? &read.time
                             : pair.name == "South"       ? &south
                             : pair.name == "North"       ? &north
                             : pair.name == "Rules"       ? &rules_name
                             : pair.name == "Stones"      ? &stones
                             : pair.name == "FEN"         ? &fen
                             : pair.name == "Result"      ? &result_tag
                             : pair.name == "Termination" ? &termination
                                                          : NULL;
        if (pair.name == "Event")
            continue; // its text is checked with the rest
        if (!value || !value->empty() || pair.value.empty())
            return 0;
        *value = pair.value;
    }
    if ((!read.date.empty() && !digits_like(read.date, "dddd.dd.dd")) ||
        (!read.time.empty() && !digits_like(read.time, "dd:dd:dd")))
        return 0;
    bool south_human, north_human;
    int south_level, north_level, stone_count, rules = -1;
    if (!parse_player(south, south_human, south_level) ||
        !parse_player(north, north_human, north_level) || !parse_whole(stones, stone_count) ||
        stone_count > STONES_HIGHEST)
        return 0;
    for (int i = 0; i < RULE_SET_COUNT; ++i)
        if (rules_name == RULE_SETS[i].name)
            rules = i;
    if (rules < 0 || stone_count < rules_for(rules).fewest_stones)
        return 0;
    saved_game &game = read.game;
    game.mode = south_human && north_human   ? MODE_HUMAN_HUMAN
                : south_human || north_human ? MODE_HUMAN_CPU
                                             : MODE_CPU_CPU;
    game.cpu_side = south_human ? NORTH : SOUTH;
    game.level = south_human ? north_level : south_level;
    if (fen.empty()) {
        start_line(game.line, rules, stone_count);
    } else {
        position start;
        if (!parse_fen(fen, start))
            return 0;
        start_line_at(game.line, rules, stone_count, start);
        if (!line_is_legal(game.line))
            return 0;
    }
    std::string result;
    if (!parse_moves(whole.substr(tags_end + 2), game.line, read.worths, result))
        return 0;
    if (termination == "resignation" && !line_resign(game.line, NULL))
        return 0;
    line_finish(game.line, NULL);
    // Refused unless it is, byte for byte, what the writer makes of it, or
    // made before a majority and an emptied row had their Termination tag.
    if (game.line.now.game_over != GAME_OVER)
        return 0;
    std::string written = game_record_text(read);
    const int end_reason = game.line.now.end_reason;
    if (termination.empty() && (end_reason == END_MAJORITY || end_reason == END_ROW_EMPTY)) {
        const std::string untold = tag("Termination", termination_name(end_reason));
        const size_t told = written.find(untold);
        if (told != std::string::npos)
            written.erase(told, untold.size());
    }
    if (written != whole)
        return 0;
    record = read;
    return 1;
}

bool is_old_record(const char *text, size_t size)
{
    const size_t length = sizeof OLD_RECORD_START - 1;
    return size >= length && memcmp(text, OLD_RECORD_START, length) == 0;
}

// ---- the records folder

namespace {

const char RECORDS_FOLDER[] = "./records";

std::string record_path(int number)
{
    char name[64];
    snprintf(name, sizeof name, "%s/game_%d.txt", RECORDS_FOLDER, number);
    return name;
}

std::string lower_case(const std::string &text)
{
    std::string lower = text;
    for (size_t c = 0; c < lower.size(); ++c)
        lower[c] = (char)tolower((unsigned char)lower[c]);
    return lower;
}

// Which folder a number was read from: the working folder, and the records
// folder's device, entry and time of its last change, so that a folder
// changed behind the game's back (or another one) is read again.
struct folder_seen {
    std::string working_folder;
    dev_t device;
    ino_t entry;
    time_t changed;
};

bool see_records_folder(folder_seen &seen)
{
    char working[PATH_MAX];
    struct stat info;
    if (!getcwd(working, sizeof working) || card.stat(RECORDS_FOLDER, &info) != 0 ||
        !S_ISDIR(info.st_mode))
        return false;
    seen.working_folder = working;
    seen.device = info.st_dev;
    seen.entry = info.st_ino;
    seen.changed = info.st_mtime;
    return true;
}

bool same_folder(const folder_seen &a, const folder_seen &b)
{
    return a.working_folder == b.working_folder && a.device == b.device && a.entry == b.entry &&
           a.changed == b.changed;
}

// The highest number in the folder as last seen.
struct known_highest {
    bool known;
    folder_seen folder;
    int number;
};
known_highest highest = {false, folder_seen(), 0};

int highest_number_in(const std::vector<std::string> &names)
{
    int number = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const int n = record_number_of(names[i]);
        number = n > number ? n : number;
    }
    return number;
}

// The folder as it is now holds records up to `number`.
void remember_highest(int number)
{
    highest.known = see_records_folder(highest.folder);
    highest.number = number;
}

// The record that a temporary file of the folder is to become: "game_N.txt"
// for "game_N.txt.new" or "game_N.txt.2.new" (in any case), "" for the
// temporary name of earlier versions, "record.new"; false for any other name.
bool temporary_record(const std::string &name, std::string &target)
{
    const std::string lower = lower_case(name);
    const size_t suffix = lower.size() >= 4 ? lower.size() - 4 : 0;
    if (lower.size() < 5 || lower.compare(suffix, 4, ".new") != 0)
        return false;
    size_t end = suffix;
    if (end >= 2 && lower[end - 2] == '.' && lower[end - 1] >= '1' &&
        lower[end - 1] < '0' + TEMPORARY_NAMES)
        end -= 2;
    target = name.substr(0, end);
    if (record_number_of(target) > 0)
        return true;
    target.clear();
    return lower.compare(0, end, "record") == 0 && end == 6;
}

bool is_whole_record_file(const std::string &path)
{
    std::string text;
    game_record record;
    return read_record_file(path, text) && read_record_text(text.data(), text.size(), record);
}

bool empty_file(const std::string &path)
{
    struct stat info;
    return card.stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

// Takes `number` for the record whose whole text lies in `temp`: makes its
// empty file, which no other writer can make too, and renames the text over
// it. When the number is someone else's, the next free one, the text first
// renamed to lie beside it, so that a cut leaves it by its own number. At
// most three numbers are tried. 1 with `number` the one taken; 0, nothing
// left, when the card refused.
int take_number(std::string temp, int &number)
{
    for (int tries = 0; tries < 3; ++tries) {
        const std::string name = record_path(number);
        const int fd = card.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            close(fd);
            if (card.rename(temp.c_str(), name.c_str()) != 0) {
                card.unlink(name.c_str());
                break;
            }
            remember_highest(number > highest.number ? number : highest.number);
            return 1;
        }
        if (errno != EEXIST)
            break;
        highest.known = false;
        const int next = next_record_number();
        char moved[PATH_MAX];
        if (next <= 0 || !temporary_name(record_path(next).c_str(), 0, moved, sizeof moved) ||
            card.rename(temp.c_str(), moved) != 0)
            break;
        temp = moved;
        number = next;
    }
    card.unlink(temp.c_str());
    return 0;
}

} // namespace

int record_number_of(const std::string &name)
{
    // "game_", one to six digits, ".txt": read in place, as the list reads
    // thousands of names.
    const size_t size = name.size();
    if (size < 10 || size > 15 || strncasecmp(name.c_str(), "game_", 5) != 0 ||
        strcasecmp(name.c_str() + size - 4, ".txt") != 0)
        return 0;
    int number = 0;
    for (size_t i = 5; i < size - 4; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

int next_record_number()
{
    folder_seen now;
    if (!see_records_folder(now)) {
        highest.known = false;
        return 0;
    }
    // The change time may not tell a change in the same second (or two, on
    // FAT): the newest record must still be there too.
    struct stat newest;
    if (!highest.known || !same_folder(now, highest.folder) ||
        (highest.number > 0 && card.stat(record_path(highest.number).c_str(), &newest) != 0))
        remember_highest(highest_number_in(folder_names(RECORDS_FOLDER)));
    return highest.number + 1 < MAX_RECORDS ? highest.number + 1 : 0;
}

int place_game_record(const saved_game &game, int &number, bool resumed)
{
    if (number <= 0)
        return 0;
    const std::string name = record_path(number);
    struct stat info;
    if (resumed && card.stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        return 1;
    game_record record;
    record.game = game;
    clock_tags(time(NULL), record.date, record.time);
    const std::string text = game_record_text(record);
    // Written whole under a temporary name first, so that a record cut short
    // (by a full card or the end of the battery) never gets a number.
    char temp_name[PATH_MAX];
    const int fd = create_temporary(name.c_str(), temp_name, sizeof temp_name);
    if (fd < 0)
        return 0; // no folder, no room: this record is lost
    const bool written = write_and_sync(fd, text.data(), text.size());
    if (close(fd) != 0 || !written) {
        card.unlink(temp_name);
        return 0;
    }
    return take_number(temp_name, number);
}

int write_game_record(const saved_game &game)
{
    int number = next_record_number();
    return place_game_record(game, number, false);
}

void tidy_records_folder()
{
    folder_seen seen;
    if (!see_records_folder(seen))
        return;
    const std::vector<std::string> names = folder_names(RECORDS_FOLDER);
    int number = 0;
    std::string newest;
    std::vector<std::string> temporaries;
    for (size_t i = 0; i < names.size(); ++i) {
        const int n = record_number_of(names[i]);
        if (n > number) {
            number = n;
            newest = names[i];
        }
        std::string target;
        if (!n && temporary_record(names[i], target))
            temporaries.push_back(names[i]);
    }
    const std::string folder = std::string(RECORDS_FOLDER) + "/";
    bool newest_empty = !newest.empty() && empty_file(folder + newest);
    // Those that know their number first, then an earlier version's, which
    // take the numbers left.
    for (int numbered = 1; numbered >= 0; --numbered) {
        for (size_t i = 0; i < temporaries.size(); ++i) {
            const std::string path = folder + temporaries[i];
            std::string target;
            temporary_record(temporaries[i], target);
            if (target.empty() == (numbered == 1))
                continue;
            if (!is_whole_record_file(path)) {
                card.unlink(path.c_str());
                continue;
            }
            if (!target.empty()) {
                // The rename that was cut, whatever stood under the name
                // before (nothing, the empty file that took the number, the
                // record before its study).
                if (card.rename(path.c_str(), (folder + target).c_str()) == 0) {
                    const int n = record_number_of(target);
                    number = n > number ? n : number;
                    newest_empty = newest_empty && lower_case(target) != lower_case(newest);
                }
                continue;
            }
            // An earlier version's: it took the first free number after
            // making its record's text, most likely the newest.
            if (newest_empty) {
                newest_empty = card.rename(path.c_str(), (folder + newest).c_str()) != 0;
                continue;
            }
            remember_highest(number);
            int next = number + 1;
            if (take_number(path, next))
                number = next;
        }
    }
    if (newest_empty)
        card.unlink((folder + newest).c_str());
    remember_highest(number);
}

std::vector<record_entry> list_records()
{
    std::vector<record_entry> entries;
    const std::vector<std::string> names = folder_names(RECORDS_FOLDER);
    for (size_t i = 0; i < names.size(); ++i) {
        const int number = record_number_of(names[i]);
        if (!number)
            continue;
        const record_entry entry = {number, names[i]};
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), newer_record);
    return entries;
}

bool read_record_file(const std::string &path, std::string &text)
{
    return read_regular_file(path.c_str(), RECORD_MAX_BYTES, text);
}

namespace {

bool is_text(const char *text, size_t size, const char *wanted)
{
    return strlen(wanted) == size && memcmp(text, wanted, size) == 0;
}

} // namespace

record_summary read_record_summary(const char *text, size_t size)
{
    record_summary summary = {SUMMARY_NOT_A_RECORD, 0, 0, 0, 0, -1, 0};
    if (is_old_record(text, size)) {
        summary.kind = SUMMARY_OLD_RECORD;
        return summary;
    }
    // The tags to the blank line after them, each line scanned in place: the
    // list reads thousands of these.
    const char *end = text + size;
    std::string south, north;
    int rules = -1, stone_count = -1, winner = -2;
    bool event = false, set_up = false;
    for (const char *at = text;;) {
        const char *feed = (const char *)memchr(at, '\n', (size_t)(end - at));
        if (!feed)
            return summary;
        if (feed == at)
            break; // the blank line after the tags
        const char *name, *value;
        size_t name_size, value_size;
        if (!scan_tag(at, feed, name, name_size, value, value_size))
            return summary;
        at = feed + 1;
        if (is_text(name, name_size, "Event")) {
            event = is_text(value, value_size, EVENT);
        } else if (is_text(name, name_size, "South")) {
            south.assign(value, value_size);
        } else if (is_text(name, name_size, "North")) {
            north.assign(value, value_size);
        } else if (is_text(name, name_size, "Rules")) {
            for (int i = 0; i < RULE_SET_COUNT; ++i)
                if (is_text(value, value_size, RULE_SETS[i].name))
                    rules = i;
        } else if (is_text(name, name_size, "Stones")) {
            const std::string stones(value, value_size);
            if (!parse_whole(stones, stone_count))
                stone_count = -1;
        } else if (is_text(name, name_size, "FEN")) {
            set_up = true;
        } else if (is_text(name, name_size, "Result")) {
            winner = is_text(value, value_size, "1-0")       ? SOUTH
                     : is_text(value, value_size, "0-1")     ? NORTH
                     : is_text(value, value_size, "1/2-1/2") ? -1
                                                             : -2;
        }
    }
    bool south_human, north_human;
    int south_level, north_level;
    if (!event || !parse_player(south, south_human, south_level) ||
        !parse_player(north, north_human, north_level) || rules < 0 ||
        stone_count < rules_for(rules).fewest_stones || stone_count > STONES_HIGHEST ||
        winner == -2)
        return summary;
    summary.kind = SUMMARY_RECORD;
    summary.south_level = (int8_t)(south_human ? 0 : south_level);
    summary.north_level = (int8_t)(north_human ? 0 : north_level);
    summary.rules = (int8_t)rules;
    summary.stones = (int8_t)stone_count;
    summary.winner = (int8_t)winner;
    summary.set_up = set_up;
    return summary;
}
