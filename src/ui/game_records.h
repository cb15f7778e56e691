// A record of every finished game, one text file each in "./records", in the
// notation oware players exchange games in (rules/notation.h):
//
//     [Variant "Oware Abapa"]      the rule set: RULE_SETS' notation_variant
//     [Event "Mancala game"]       what makes a record ours
//     [Site "?"]
//     [Date "2026.12.17"]          the clock's day, "?" when it has none
//     [Round "?"]
//     [South "Human"]              "Human", "Level 1" to "Level 10", "Master"
//     [North "Level 3"]
//     [Result "25-19"]             the stones each side holds at the end
//     [FEN "..."]                  only for a start other than 4 in every pit
//     [Rules "Oware"]              the rule set as the options name it
//     [Stones "4"]                 the setting the game began with
//     [Termination "majority"]     or "no legal move", "resignation",
//     [Time "22:52:06"]            "repetition", "empty row"; the clock's time
//
//     1. C f
//     2. D+2 E a {-1 (B +3) ?}
//     25-19
//
// Each pair of SOUTH's turn and NORTH's answer has its number; a turn's moves
// (an extra turn's) are one letter each, a capture followed by the stones it
// took. A studied record carries after each move, in braces, its worth by the
// master, then the best move with its worth, and a mark for a mistake.
//
// Records written before this notation (tag pairs with NORTH's pits lettered
// from the screen's left) still read: read_earlier_record_text.
#pragma once

#include <cstddef>
#include <stdint.h>
#include <ctime>
#include <string>
#include <vector>

#include "rules/notation.h"
#include "ui/saved_game.h"

// The master's judgement of one move, both worths the mover's final lead.
struct move_worth {
    int32_t worth;    // of the move played
    int32_t best;     // of the best move in that position
    int32_t best_pit; // that move (0 to 11)
};

// What a file of another program tells beside its moves.
struct record_from_elsewhere {
    int32_t read;                 // 1: the record is such a file's, 0: it is ours
    std::string players[2];       // SOUTH's and NORTH's names, "?" when the file has none
    std::string result;           // the file's result: "25-19", "*", "?"...
    std::vector<notation_tag> tags; // every tag, as the file holds them
    // The comments up to the moves replayed, each after its move.
    std::vector<notation_comment> comments;
    // Where and why our rules part from the file (moves that stop being
    // legal, an end sooner or later, another count); none when they agree.
    std::vector<std::string> notes;
};

struct game_record {
    saved_game game;  // the line holds every move in effect (ours: counted)
    std::string date; // "2026.12.17", empty when the clock gave none
    std::string time; // "22:52:06", likewise
    // One for each move played (a resignation is none), or none before the
    // record is studied.
    std::vector<move_worth> worths;
    record_from_elsewhere elsewhere;
};

// The mark a move earns: "??" when it turned a win or a draw into a loss,
// "?" when it lost 2 stones or more against the best move, else "".
const char *mistake_mark(const move_worth &worth);

// A side's player as the record names it: "Human", "Level 3", "Master".
std::string record_player_name(const saved_game &game, int side);
// The same for a player's level, 0 for the human.
std::string record_player_name(int level);
// Whom a record names for a side: ours as above, a file from elsewhere its names.
std::string record_side_name(const game_record &record, int side);
// The players a record names ("Human", "Level 3", "Master"), made the
// game's mode, level and computer's side; 0 when they are no such names, or
// two different computers.
int seat_record_players(const std::string &south, const std::string &north, saved_game &game);
// The Termination tag's value for an end, null for none.
const char *termination_tag(int end_reason);
// Whether every worth lies within the stones still to be won when its move
// was made (the mover's lead then, give or take the stones on the board), and
// every best move is a legal move of the side that moved.
int worths_make_sense(const game_line &line, const std::vector<move_worth> &worths);

// The record's text: the one way to write it.
std::string game_record_text(const game_record &record);

// The date and time tags of `when` in local time; both empty when the clock
// is plainly unset (before 2001, as a handheld without a battery-backed clock
// starts).
void clock_tags(time_t when, std::string &date, std::string &time);

// Reads one of our records: 1 and `record` filled when the text is exactly
// what game_record_text writes (or wrote before this notation) for a finished
// game the rules allow, its study making sense; 0 and `record` untouched
// otherwise.
int read_record_text(const char *text, size_t size, game_record &record);

// Records as the game wrote them before it wrote the oware players' notation:
// tag pairs in the manner of chess's PGN, NORTH's pits lettered from the left
// of the screen and the result as the winner's:
//
//     [Event "Mancala game"]
//     [Date "2026.12.17"]          when the clock had them
//     [Time "22:52:06"]
//     [South "Human"]
//     [North "Level 3"]
//     [Rules "Awari"]
//     [Stones "4"]
//     [FEN "0,0,0,0,0,1/0,1,0,0,0,0/23/23 N"]   SOUTH's pits and NORTH's from the
//                                  left, SOUTH's store, NORTH's, the side to move
//     [Result "1-0"]               "1-0" South won, "0-1" North, "1/2-1/2"
//     [Termination "no legal move"]  (before majorities and emptied rows had it)
//
//     1. C f
//     2. DE a {+1 (B +3) ?, -2 (c -2)}
//     1-0
//
// A turn's moves were joined, and a studied turn carried one comment with
// every move's worth. They are read, never written.
//
// 1 and `record` filled when the text is exactly what the game wrote then for
// a finished game the rules allow, its study making sense; 0 and `record`
// untouched otherwise (ui/earlier_records.cpp).
int read_earlier_record_text(const char *text, size_t size, game_record &record);

// Reads a game of another program in the players' notation, as leniently as
// the notation allows: tags in any order, unknown ones kept, comments kept
// with their moves, variations passed by. The moves are replayed under our
// rules (the Variant's, Oware's when it has none) from its FEN or the usual
// start, as far as they allow; what parts from the file is told in
// `record.elsewhere.notes`. 0 and `record` untouched when the text opens
// with no tag, names itself ours (its Event, which read_record_text judges
// alone), or holds a start the game cannot show.
int read_record_from_elsewhere(const char *text, size_t size, game_record &record);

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
    int number;       // N of game_N.txt, 0 for a file from elsewhere (any other .ogn or .txt)
    std::string name; // the file's name as the folder holds it
};

// The records in "./records", newest (highest number) first, then the files
// from elsewhere by name.
std::vector<record_entry> list_records();

// The file's bytes, when it is a regular file of at most RECORD_MAX_BYTES.
const size_t RECORD_MAX_BYTES = 1 << 21;
bool read_record_file(const std::string &path, std::string &text);

// What the list of past games shows of a record, read from its tags alone
// (its moves are read, and replayed, when it is opened).
const int SUMMARY_RECORD = 0;         // ours, in the notation or the earlier tag pairs
const int SUMMARY_OLD_RECORD = 1;     // of the kind written before the tag pairs
const int SUMMARY_NOT_A_RECORD = 2;
const int SUMMARY_FROM_ELSEWHERE = 3; // a game of another program in the notation
struct record_summary {
    int8_t kind;                     // SUMMARY_*
    int8_t south_level, north_level; // ours: 0 for a human, else the computer's level
    int8_t rules, stones;            // a file from elsewhere: those it is replayed under
    int8_t winner;                   // ours: SOUTH, NORTH, or -1 for a draw
    int8_t set_up;                   // ours: begun elsewhere than a new game's start
    int8_t scored;                   // ours: the stones each side holds at the end are known
    int8_t south_stones, north_stones;
    // A file from elsewhere: its players and result as the list shows them
    // ("Kofi v Ama, South wins 25 - 20"), a long name cut.
    std::string told;
};
// The first bytes of a record file that hold all its tags.
const size_t RECORD_HEAD_BYTES = 1024;
// The summary of a record file from its first bytes (all of it, or
// RECORD_HEAD_BYTES of it).
record_summary read_record_summary(const char *text, size_t size);

// The rule set a file from elsewhere is replayed under for its Variant (our
// Variant names or our rule sets' names, in any case of letters); -1 for
// none of ours.
int rules_of_variant(const std::string &variant);
// The setting a start of a file from elsewhere is played with under those
// rules: the stones a pit its stones make; 0 beyond what the game allows.
int stones_of_start(const position &start, int rules);
// What a file from elsewhere says of its result: "South wins 25 - 20",
// "unfinished" for "*", "result ?"...
std::string told_result(const std::string &result);
