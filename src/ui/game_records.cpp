#include "ui/game_records.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
const char UNKNOWN[] = "?";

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

std::string signed_number(int n)
{
    char text[16];
    snprintf(text, sizeof text, "%+d", n);
    return text;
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
    if (human)
        return "Human";
    return game.level == LEVEL_MASTER ? std::string("Master")
                                      : "Level " + number_text(game.level);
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

int write_game_record(const saved_game &game)
{
    game_record record;
    record.game = game;
    clock_tags(time(NULL), record.date, record.time);
    const std::string text = game_record_text(record);
    // Written whole under a temporary name first, so that a record cut short
    // (by a full card or the end of the battery) never gets a number.
    char temp_name[PATH_MAX];
    const int fd = create_temporary("./records/record", temp_name, sizeof temp_name);
    if (fd < 0)
        return 0; // no folder, no room: this record is lost
    const bool written = write_and_sync(fd, text.data(), text.size());
    if (close(fd) != 0 || !written) {
        card.unlink(temp_name);
        return 0;
    }
    // The number is taken by making its file, which succeeds for one name
    // only and never over an earlier file; the record then takes its place
    // (cut between the two, an empty file holds the number).
    for (int number = 1; number < MAX_RECORDS; ++number) {
        char name[64];
        snprintf(name, sizeof name, "./records/game_%d.txt", number);
        const int taken = card.open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (taken >= 0) {
            close(taken);
            if (card.rename(temp_name, name) != 0) {
                card.unlink(name);
                break;
            }
            return 1;
        }
        if (errno != EEXIST)
            break;
    }
    card.unlink(temp_name);
    return 0;
}

std::vector<record_entry> list_records()
{
    std::vector<record_entry> entries;
    const std::vector<std::string> names = folder_names("./records");
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string &name = names[i];
        // game_N.txt in any case of letters, as a FAT card may show it.
        std::string lower = name;
        for (size_t c = 0; c < lower.size(); ++c)
            lower[c] = (char)tolower((unsigned char)lower[c]);
        int number;
        if (lower.size() < 10 || lower.compare(0, 5, "game_") != 0 ||
            lower.compare(lower.size() - 4, 4, ".txt") != 0 ||
            !parse_whole(lower.substr(5, lower.size() - 9), number))
            number = 0;
        // Beside ours, the games a player put there: .ogn or .txt, any name.
        if (number == 0 && (lower.size() < 5 || (lower.compare(lower.size() - 4, 4, ".txt") != 0 &&
                                                  lower.compare(lower.size() - 4, 4, ".ogn") != 0)))
            continue;
        const record_entry entry = {number, name};
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), newer_record);
    return entries;
}

bool read_record_file(const std::string &path, std::string &text)
{
    FILE *file = open_regular_file(path.c_str());
    if (!file)
        return false;
    std::vector<char> bytes(RECORD_MAX_BYTES + 1);
    const size_t size = fread(&bytes[0], 1, bytes.size(), file);
    fclose(file);
    if (size > RECORD_MAX_BYTES)
        return false;
    text.assign(&bytes[0], size);
    return true;
}
