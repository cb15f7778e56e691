// A record of every finished game, one text file each in "./records", in the
// tag-pair form other mancala players keep games in (modelled on chess's PGN):
//
//     [Event "Mancala game"]
//     [Date "2026.12.17"]          the clock's day and time, when it has them
//     [Time "22:52:06"]
//     [South "Human"]              "Human", "Level 1" to "Level 10", "Master"
//     [North "Level 3"]
//     [Rules "Awari"]
//     [Stones "4"]
//     [FEN "..."]                  only for a game that began elsewhere
//     [Result "1-0"]               "1-0" South won, "0-1" North, "1/2-1/2"
//     [Termination "no legal move"]  or "resignation", "repetition"
//
//     1. C f
//     2. DE a
//     1-0
//
// SOUTH's pits are A to F and NORTH's a to f, both from the left of the
// screen; a turn's moves (an extra turn's) are joined, and each line holds
// SOUTH's turn and NORTH's answer. A studied record carries after each turn,
// in braces, every move's worth by the master, then the best move with its
// worth, and a mark for a mistake: {-1 (B +3) ?}.
#pragma once

#include <cstddef>
#include <stdint.h>
#include <ctime>
#include <string>
#include <vector>

#include "ui/saved_game.h"

// The master's judgement of one move, both worths the mover's final lead.
struct move_worth {
    int32_t worth;    // of the move played
    int32_t best;     // of the best move in that position
    int32_t best_pit; // that move (0 to 11)
};

struct game_record {
    saved_game game;  // the line holds every move in effect and is counted
    std::string date; // "2026.12.17", empty when the clock gave none
    std::string time; // "22:52:06", likewise
    // One for each move played (a resignation is none), or none before the
    // record is studied.
    std::vector<move_worth> worths;
};

// The mark a move earns: "??" when it turned a win or a draw into a loss,
// "?" when it lost 2 stones or more against the best move, else "".
const char *mistake_mark(const move_worth &worth);

// A side's player as the record names it: "Human", "Level 3", "Master".
std::string record_player_name(const saved_game &game, int side);
// The same for a player's level, 0 for the human.
std::string record_player_name(int level);
// A pit as the record writes it: SOUTH's A to F, NORTH's a to f, from the left.
char record_pit_letter(int pit);

// The record's text: the one way to write it.
std::string game_record_text(const game_record &record);

// The date and time tags of `when` in local time; both empty when the clock
// is plainly unset (before 2001, as a handheld without a battery-backed clock
// starts).
void clock_tags(time_t when, std::string &date, std::string &time);

// Reads a record: 1 and `record` filled when the text is exactly what
// game_record_text writes for a finished game the rules allow; 0 and
// `record` untouched otherwise.
int read_record_text(const char *text, size_t size, game_record &record);

// Whether the text is a record of the kind written before the tag-pair form.
bool is_old_record(const char *text, size_t size);

// ---- the records folder
//
// A record's number is one past the highest N of the folder's "game_N.txt"
// names (in any case of letters, as a FAT card takes them): the folder is
// read once and its highest number kept while it is seen unchanged. The
// number is taken by making its file, which succeeds for one writer only and
// never over an earlier file.

// Writes the record as "./records/game_N.txt", N the next number
// (next_record_number, place_game_record). 1 when written. When the folder
// is missing or the card full the record is lost, silently and whole: 0, and
// no file left behind.
int write_game_record(const saved_game &game);

// The number the next record takes; 0 when there is no records folder.
int next_record_number();

// Puts the record of a finished game (its line counted) in place as number
// `number`: its text goes whole and synced to "game_N.txt.new" first, then
// the number is taken (an empty "game_N.txt" made) and the text renamed over
// it. When something else holds that number, the next free one is taken and
// kept in `number`, the text renamed to lie beside it first. `resumed`: the
// number was given this record by an earlier run, whose write may have been
// cut after its rename, so a file under the number already is this record.
// 1 when the record is in place; 0 when the card refused it (no folder, no
// room), nothing of it left behind.
int place_game_record(const saved_game &game, int &number, bool resumed);

// At start-up, what writes cut short left in the folder is put right: a
// whole record under a temporary name ("game_N.txt.new"; "record.new" from
// earlier versions) takes the place its rename was to give it; one cut short
// is removed, and so is an empty newest "game_N.txt" (a number taken whose
// record never came) that nothing fills.
void tidy_records_folder();

// N of a record's name "game_N.txt", in any case of letters; 0 for any other.
int record_number_of(const std::string &name);

// A record found in "./records".
struct record_entry {
    int number;       // N of game_N.txt
    std::string name; // the file's name as the folder holds it
};

// The records in "./records", newest (highest number) first.
std::vector<record_entry> list_records();

// The file's bytes, when it is a regular file of at most RECORD_MAX_BYTES.
const size_t RECORD_MAX_BYTES = 1 << 21;
bool read_record_file(const std::string &path, std::string &text);

// What the list of past games shows of a record, read from its tags alone
// (its moves are read when it is opened).
const int SUMMARY_RECORD = 0;
const int SUMMARY_OLD_RECORD = 1;   // of the kind written before the tag pairs
const int SUMMARY_NOT_A_RECORD = 2;
struct record_summary {
    int8_t kind;                     // SUMMARY_*
    int8_t south_level, north_level; // 0 for a human, else the computer's level
    int8_t rules, stones;
    int8_t winner;                   // SOUTH, NORTH, or -1 for a draw
    int8_t set_up;                   // begun from a set-up board (it has a FEN)
};
// The first bytes of a record file that hold all its tags.
const size_t RECORD_HEAD_BYTES = 1024;
// The summary of a record file from its first bytes (all of it, or
// RECORD_HEAD_BYTES of it).
record_summary read_record_summary(const char *text, size_t size);
