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

#include "gfx/text.h"
#include "platform/card.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"
#include "rules/game_state.h"
#include "rules/move_notes.h"
#include "rules/number_text.h"
#include "ui/record_fields.h"

namespace {

const int MAX_RECORDS = 1000000;
const char EVENT[] = "Mancala game";
const char OLD_RECORD_START[] = "Mancala game record\n";
const char UNKNOWN[] = "?";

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

// The start a game of the notation has when it names none.
bool usual_notation_start(const position &p)
{
    const position fresh = start_position(4);
    for (int pit = 0; pit < 12; ++pit)
        if (p.pits[pit] != fresh.pits[pit])
            return false;
    return p.store[SOUTH] == 0 && p.store[NORTH] == 0 && p.player == fresh.player;
}

// A move's judgement, "{-1 (B +3) ?}": its worth, the best move and its worth, the mark.
std::string worth_comment(const move_worth &w)
{
    const char *mark = mistake_mark(w);
    return "{" + signed_number(w.worth) + " (" + pit_letter(w.best_pit) + " " +
           signed_number(w.best) + ")" + (*mark ? " " : "") + mark + "}";
}

// A comment's text as worth_comment writes it; the mark is checked with the
// whole text later.
bool parse_worth(const std::string &text, move_worth &w)
{
    const char *at = text.c_str();
    if (!parse_int(at, w.worth, true) || *at++ != ' ' || *at++ != '(')
        return false;
    w.best_pit = letter_pit(*at++);
    if (w.best_pit < 0 || *at++ != ' ' || !parse_int(at, w.best, true) || *at++ != ')')
        return false;
    while (*at == ' ' || *at == '?')
        ++at;
    return *at == '\0';
}

// One of our records in the notation: refused unless it is, byte for byte,
// what game_record_text makes of the game it holds.
int read_notation_record(const char *text, size_t size, game_record &record)
{
    notation_game notation;
    if (!read_notation(text, size, SAVE_MAX_MOVES, notation) || notation.too_long)
        return 0;
    const std::string *event = notation_tag_value(notation, "Event"),
                      *variant = notation_tag_value(notation, "Variant"),
                      *south = notation_tag_value(notation, "South"),
                      *north = notation_tag_value(notation, "North"),
                      *stones = notation_tag_value(notation, "Stones"),
                      *fen = notation_tag_value(notation, "FEN"),
                      *date = notation_tag_value(notation, "Date"),
                      *time = notation_tag_value(notation, "Time"),
                      *termination = notation_tag_value(notation, "Termination");
    if (!event || *event != EVENT || !variant || !south || !north || !stones || !date)
        return 0;
    int rules = -1;
    for (int i = 0; i < RULE_SET_COUNT; ++i)
        if (*variant == RULE_SETS[i].notation_variant)
            rules = i;
    game_record read;
    read.elsewhere.read = 0;
    int stone_count;
    if (rules < 0 || !seat_record_players(*south, *north, read.game) ||
        !parse_whole(*stones, stone_count) || stone_count > STONES_HIGHEST)
        return 0;
    if (*date != UNKNOWN) {
        if (!digits_like(*date, "dddd.dd.dd"))
            return 0;
        read.date = *date;
    }
    if (time) {
        if (!digits_like(*time, "dd:dd:dd"))
            return 0;
        read.time = *time;
    }
    position start = start_position(4);
    if (fen && !read_notation_fen(*fen, start))
        return 0;
    game_line &line = read.game.line;
    start_line_at(line, rules, stone_count, start);
    if (!line_is_legal(line))
        return 0;
    for (size_t i = 0; i < notation.moves.size(); ++i)
        if (!line_play(line, notation.moves[i].pit, NULL))
            return 0;
    if (termination && *termination == "resignation" && !line_resign(line, NULL))
        return 0;
    line_finish(line, NULL);
    if (line.now.game_over != GAME_OVER)
        return 0;
    // A study is a comment after every move, and nothing else.
    const std::vector<notation_comment> &comments = notation.comments;
    if (!comments.empty() && comments.size() != notation.moves.size())
        return 0;
    for (size_t i = 0; i < comments.size(); ++i) {
        move_worth w;
        if (comments[i].after != i + 1 || !parse_worth(comments[i].text, w))
            return 0;
        read.worths.push_back(w);
    }
    if (!worths_make_sense(line, read.worths) || game_record_text(read) != std::string(text, size))
        return 0;
    record = read;
    return 1;
}

// Newest first: the higher number before; the files from elsewhere after
// ours, by name.
bool newer_record(const record_entry &a, const record_entry &b)
{
    if (a.number != b.number)
        return a.number > b.number;
    return a.name < b.name;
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

std::string record_side_name(const game_record &record, int side)
{
    if (record.elsewhere.read)
        return record.elsewhere.players[side == NORTH];
    return record_player_name(record.game, side);
}

int seat_record_players(const std::string &south, const std::string &north, saved_game &game)
{
    bool south_human, north_human;
    int south_level, north_level;
    if (!parse_player(south, south_human, south_level) ||
        !parse_player(north, north_human, north_level) ||
        (!south_human && !north_human && south_level != north_level))
        return 0;
    game.mode = south_human && north_human   ? MODE_HUMAN_HUMAN
                : south_human || north_human ? MODE_HUMAN_CPU
                                             : MODE_CPU_CPU;
    game.cpu_side = south_human ? NORTH : SOUTH;
    game.level = south_human ? north_level : south_level;
    return 1;
}

const char *termination_tag(int end_reason)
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

int worths_make_sense(const game_line &line, const std::vector<move_worth> &worths)
{
    const rule_set &rules = rules_for(line.rules);
    position p = line.start;
    for (size_t i = 0; i < worths.size(); ++i) {
        if (i >= line.moves.size() || line.moves[i] == MOVE_RESIGN)
            return 0;
        const move_worth &w = worths[i];
        const int mover = p.player;
        const int lead = p.store[mover] - p.store[other_side(mover)];
        const int left = stones_in_row(p, SOUTH) + stones_in_row(p, NORTH);
        if (w.worth < lead - left || w.worth > lead + left || w.best < lead - left ||
            w.best > lead + left || w.best_pit < 0 || w.best_pit > 11 ||
            side_of_pit(w.best_pit) != mover || !pit_is_legal(p, rules, w.best_pit) ||
            !play_pit(p, rules, line.moves[i], NULL))
            return 0;
    }
    return 1;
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
    const bool counted = end.game_over == GAME_OVER;
    const std::string result =
        counted ? number_text(end.store[SOUTH]) + "-" + number_text(end.store[NORTH]) : "*";
    std::string text = notation_tag_line("Variant", rules_for(line.rules).notation_variant);
    text += notation_tag_line("Event", EVENT);
    text += notation_tag_line("Site", UNKNOWN);
    text += notation_tag_line("Date", record.date.empty() ? UNKNOWN : record.date);
    text += notation_tag_line("Round", UNKNOWN);
    text += notation_tag_line("South", record_player_name(game, SOUTH));
    text += notation_tag_line("North", record_player_name(game, NORTH));
    text += notation_tag_line("Result", result);
    // Ours, after the roster in alphabetical order.
    if (!usual_notation_start(line.start))
        text += notation_tag_line("FEN", notation_fen(line.start));
    text += notation_tag_line("Rules", rules_for(line.rules).name);
    text += notation_tag_line("Stones", number_text(line.stones));
    if (counted && termination_tag(end.end_reason))
        text += notation_tag_line("Termination", termination_tag(end.end_reason));
    if (!record.time.empty())
        text += notation_tag_line("Time", record.time);
    text += "\n";
    const std::vector<turn_note> turns = line_turns(line);
    const std::vector<int> numbers = turn_numbers(turns);
    size_t pit_moves = 0;
    for (size_t i = 0; i < turns.size(); ++i)
        pit_moves += turns[i].moves.size();
    const bool studied = record.worths.size() == pit_moves && pit_moves > 0;
    notation_lines moves = {"", 0};
    size_t move_index = 0;
    for (size_t i = 0; i < turns.size(); ++i) {
        const turn_note &turn = turns[i];
        if (turn.resigned)
            break; // the Termination tag tells it
        // Each pair on a line of its own: SOUTH's turn and NORTH's answer.
        if (i == 0 || turn.side == SOUTH)
            add_notation_token(moves, number_text(numbers[i]) + (turn.side == SOUTH ? "." : "..."),
                               true);
        for (size_t m = 0; m < turn.moves.size(); ++m) {
            add_notation_token(moves, move_name(turn.moves[m]), false);
            if (studied)
                add_notation_token(moves, worth_comment(record.worths[move_index]), false);
            ++move_index;
        }
    }
    add_notation_token(moves, result, true);
    return text + moves.text + "\n";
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
    return read_notation_record(text, size, record) ||
           read_earlier_record_text(text, size, record);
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

// A name a game of another program may have: any ".ogn" or ".txt".
bool is_notation_file_name(const std::string &name)
{
    const size_t size = name.size();
    return size > 4 && (strcasecmp(name.c_str() + size - 4, ".txt") == 0 ||
                        strcasecmp(name.c_str() + size - 4, ".ogn") == 0);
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
        // Beside ours, the games a player put there: .ogn or .txt, any name.
        if (!number && !is_notation_file_name(names[i]))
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

// ---- the list's summaries

namespace {

bool is_text(const char *text, size_t size, const char *wanted)
{
    return strlen(wanted) == size && memcmp(text, wanted, size) == 0;
}

// `[Name "value"]` from `line` to `end` (its line feed) with a value free of
// quotes and backslashes, as ours are written: where its name and value lie.
bool scan_tag(const char *line, const char *end, notation_tag_place &tag)
{
    const size_t size = (size_t)(end - line);
    if (size < 5 || line[0] != '[' || end[-1] != ']')
        return false;
    const char *blank = (const char *)memchr(line, ' ', size);
    // The value's quotes two apart, at least: `[Name "]` opens one and closes none.
    if (!blank || blank + 3 >= end || blank[1] != '"' || end[-2] != '"')
        return false;
    tag.name = line + 1;
    tag.name_size = (size_t)(blank - tag.name);
    tag.value = blank + 2;
    tag.value_size = (size_t)(end - 2 - tag.value);
    for (size_t i = 0; i < tag.value_size; ++i)
        if (tag.value[i] == '"' || tag.value[i] == '\\')
            return false;
    return true;
}

bool tag_is(const notation_tag_place &tag, const char *name)
{
    return is_text(tag.name, tag.name_size, name);
}

bool value_is(const notation_tag_place &tag, const char *value)
{
    return is_text(tag.value, tag.value_size, value);
}

// At most `most` digits, the whole of the text.
bool whole_number(const char *text, size_t size, size_t most, int &value)
{
    value = 0;
    if (size == 0 || size > most)
        return false;
    for (size_t i = 0; i < size; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "Human", "Master", "Level N": 0 for the human, else the level; -1 for none.
int player_level(const notation_tag_place &tag)
{
    if (value_is(tag, "Human"))
        return 0;
    if (value_is(tag, "Master"))
        return LEVEL_MASTER;
    int level;
    if (tag.value_size < 7 || memcmp(tag.value, "Level ", 6) != 0 ||
        !whole_number(tag.value + 6, tag.value_size - 6, 2, level) || level < LEVEL_LOWEST ||
        level > LEVEL_HIGHEST)
        return -1;
    return level;
}

// The FEN the writer would give a new game's start of `stones` a pit (it
// writes one for every start but 4 a pit): made once for each setting.
const std::string &new_game_fen(int stones)
{
    static std::string made[STONES_HIGHEST + 1];
    if (made[stones].empty())
        made[stones] = notation_fen(start_position(stones));
    return made[stones];
}

// The summary of one of ours, from its tags as the writer puts them, each
// line scanned in place (the list reads thousands of these), up to the blank
// line after them. 0 when they are not all of that form or do not make
// themselves ours by their Event; 1 with `summary` filled otherwise, a
// record or not.
int summary_of_ours(const char *text, size_t size, record_summary &summary)
{
    const char *end = text + size;
    // The first tag of each name, as the readers take it; a value null for none.
    const int WANTED = 8;
    const char *names[WANTED] = {"Event", "Variant", "South", "North",
                                 "Rules", "Stones",  "FEN",   "Result"};
    notation_tag_place found[WANTED];
    for (int i = 0; i < WANTED; ++i)
        found[i].value = NULL;
    for (const char *at = text;;) {
        const char *feed = (const char *)memchr(at, '\n', (size_t)(end - at));
        if (!feed)
            return 0;
        if (feed == at)
            break; // the blank line after the tags
        notation_tag_place tag;
        if (!scan_tag(at, feed, tag))
            return 0;
        at = feed + 1;
        for (int i = 0; i < WANTED; ++i)
            if (tag_is(tag, names[i])) {
                if (!found[i].value)
                    found[i] = tag;
                break;
            }
    }
    const notation_tag_place &event = found[0], &variant = found[1], &south = found[2],
                             &north = found[3], &rules_tag = found[4], &stones_tag = found[5],
                             &fen = found[6], &result = found[7];
    if (!event.value || !value_is(event, EVENT))
        return 0;
    summary.kind = SUMMARY_NOT_A_RECORD;
    int rules = -1, stones;
    for (int i = 0; i < RULE_SET_COUNT && rules_tag.value; ++i)
        if (value_is(rules_tag, RULE_SETS[i].name))
            rules = i;
    const int south_level = south.value ? player_level(south) : -1,
              north_level = north.value ? player_level(north) : -1;
    if (rules < 0 || south_level < 0 || north_level < 0 || !stones_tag.value ||
        !whole_number(stones_tag.value, stones_tag.value_size, 1, stones) ||
        stones < rules_for(rules).fewest_stones || stones > STONES_HIGHEST || !result.value)
        return 1;
    int winner, south_stones = 0, north_stones = 0;
    bool set_up = fen.value != NULL;
    if (variant.value) {
        // In the notation: the stones each side holds, a FEN for any start but 4 a pit.
        const char *dash = (const char *)memchr(result.value, '-', result.value_size);
        const int most = 12 * STONES_HIGHEST;
        if (!value_is(variant, RULE_SETS[rules].notation_variant) || !dash ||
            !whole_number(result.value, (size_t)(dash - result.value), 2, south_stones) ||
            !whole_number(dash + 1, result.value_size - (size_t)(dash + 1 - result.value), 2,
                          north_stones) ||
            south_stones + north_stones > most)
            return 1;
        winner = south_stones > north_stones ? SOUTH : south_stones < north_stones ? NORTH : -1;
        set_up = set_up && !is_text(fen.value, fen.value_size, new_game_fen(stones).c_str());
    } else {
        // The earlier tag pairs: the winner only, a FEN for a set-up board.
        winner = value_is(result, "1-0")       ? SOUTH
                 : value_is(result, "0-1")     ? NORTH
                 : value_is(result, "1/2-1/2") ? -1
                                               : -2;
        if (winner == -2)
            return 1;
    }
    summary.kind = SUMMARY_RECORD;
    summary.south_level = (int8_t)south_level;
    summary.north_level = (int8_t)north_level;
    summary.rules = (int8_t)rules;
    summary.stones = (int8_t)stones;
    summary.winner = (int8_t)winner;
    summary.set_up = set_up;
    summary.scored = variant.value != NULL;
    summary.south_stones = (int8_t)south_stones;
    summary.north_stones = (int8_t)north_stones;
    return 1;
}

// A name as the list shows it: "?" for none, a long one cut.
std::string listed_name(const notation_tag_place *tag)
{
    const int MOST_COLUMNS = 20;
    const std::string name = tag ? notation_tag_text(*tag) : "";
    return name.empty() ? "?" : fit_text(name, MOST_COLUMNS);
}

// The summary of a game of another program, from its tags as leniently as
// the notation allows, as read_record_from_elsewhere reads them; no move is
// replayed.
void summary_from_elsewhere(const char *text, size_t size, record_summary &summary)
{
    summary.kind = SUMMARY_NOT_A_RECORD;
    if (memchr(text, '\0', size))
        return;
    const char *at = notation_text_start(text, size), *end = text + size;
    // The first tag of each name, as the reader takes it.
    const int WANTED = 6;
    const char *names[WANTED] = {"Event", "Variant", "FEN", "South", "North", "Result"};
    notation_tag_place tag, event, variant, fen, south, north, result;
    notation_tag_place *found[WANTED] = {&event, &variant, &fen, &south, &north, &result};
    bool tagged = false, has[WANTED] = {false, false, false, false, false, false};
    while (next_notation_tag(at, end, tag)) {
        tagged = true;
        for (int i = 0; i < WANTED; ++i)
            if (!has[i] && tag_is(tag, names[i])) {
                *found[i] = tag;
                has[i] = true;
            }
    }
    // Ours, but not as the game writes them, is no record.
    if (!tagged || (has[0] && notation_tag_text(event) == EVENT))
        return;
    int rules = has[1] ? rules_of_variant(notation_tag_text(variant)) : -1;
    if (rules < 0)
        rules = RULES_OWARE; // the notation's own game
    position start = start_position(4);
    if (has[2] && !read_notation_fen(notation_tag_text(fen), start))
        return;
    const int stones = stones_of_start(start, rules);
    if (!stones)
        return;
    const std::string told = has[5] ? notation_tag_text(result) : "";
    summary.kind = SUMMARY_FROM_ELSEWHERE;
    summary.rules = (int8_t)rules;
    summary.stones = (int8_t)stones;
    summary.told = listed_name(has[3] ? &south : NULL) + " v " +
                   listed_name(has[4] ? &north : NULL) + ", " +
                   fit_text(told_result(told.empty() ? "?" : told), 24);
}

} // namespace

record_summary read_record_summary(const char *text, size_t size)
{
    record_summary summary = {SUMMARY_NOT_A_RECORD, 0, 0, 0, 0, -1, 0, 0, 0, 0, ""};
    if (is_old_record(text, size))
        summary.kind = SUMMARY_OLD_RECORD;
    else if (!summary_of_ours(text, size, summary))
        summary_from_elsewhere(text, size, summary);
    return summary;
}
