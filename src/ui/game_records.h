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
// A pit as the record writes it: SOUTH's A to F, NORTH's a to f, from the left.
char record_pit_letter(int pit);

// Whether the line begins where a new game of its stones begins, not on a
// board set up in the editor (a record of such a game carries a FEN tag).
bool began_at_new_game_start(const game_line &line);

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

// Writes the record as "./records/game_N.txt", N the first number not taken
// (by a file or anything else of that name, in any case of letters), never
// over an earlier file (of an earlier run too). 1 when written. When the
// folder is missing or the card full the record is lost, silently and whole:
// 0, and no file left behind.
int write_game_record(const saved_game &game);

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
