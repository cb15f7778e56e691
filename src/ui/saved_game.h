// The game in progress kept in "./mancala.sav", so that it survives the end of
// the program: written after every change, replayed at start-up.
//
// The file is text, one "key=value" line each, after a version line:
//
//     mancala_save 2
//     mode=0              game mode, 0 to 2
//     level=3             the computer's level
//     cpu_side=1          side the computer plays in "Human vs CPU"
//     rules=0             the rule set, by its number in RULE_SETS (rules/rule_set.h)
//     stones=4            stones in every pit of a new game
//     start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0
//                         where the moves begin: pits 0 to 11, SOUTH's and
//                         NORTH's stores, the side to move (a set-up board's
//                         may hold fewer stones than a new game, never more)
//     moves=2 8 3 r       pits played in order (0 to 11), r for a resignation;
//                         those past `played` were taken back and can be played again
//     played=3            how many moves are in effect
//     end=0 0             game state and end reason after them (0 0 while playing)
//     record=0 0          the record of a game over: its number N in the
//                         records folder ("game_N.txt") and 1 while it is
//                         still to be written there, 2 once it is in place
//                         (N 0 then when the number is not known); 0 0 while
//                         the game goes on
//
// The save that counts a game names its record before the record is
// written, so that the next start can finish a record that a cut stopped.
//
// Version 2, written before the record line, and version 1, before boards
// could be set up (no start line: its moves begin at a new game's start),
// are still read; a game over in them has its record in place.
//
// A file that is not exactly this, or whose moves the rules do not allow, or
// whose start is no position a game can begin at, or whose end does not
// follow from its moves, is not taken at all. Nor is it written over: at
// start-up such a save is kept aside as "./mancala.sav.unread" (in place of
// an older one) before the new game is saved.
#pragma once

#include <cstddef>
#include <stdint.h>
#include <string>

#include "rules/game_line.h"

const int SAVE_VERSION = 3;
const int SAVE_VERSION_NO_RECORD_LINE = 2;
const int SAVE_VERSION_NEW_GAMES_ONLY = 1; // no start line either
// The longest line a save holds, moves to play again included; the reader
// refuses a longer one and the writer does not write it. Far beyond any game
// played by hand: one ends at its third repetition, and even a game of this
// length without a capture is taken up in a fraction of a second.
const int SAVE_MAX_MOVES = 100000;

// What write_save_file did.
const int SAVE_NOT_WRITTEN = 0; // the card refused it: the old save stays
const int SAVE_WRITTEN = 1;
const int SAVE_TOO_LONG = 2;    // more than SAVE_MAX_MOVES moves: not written, the old save stays

// Where the record of the game kept stands (the record line).
const int RECORD_NONE = 0;     // the game goes on: no record yet
const int RECORD_DUE = 1;      // over, its record still to be written as its number
const int RECORD_IN_PLACE = 2; // over, its record written (or lost for want of a folder)

struct saved_game {
    int32_t mode;
    int32_t level;
    int32_t cpu_side;
    game_line line; // `now` is the position after the moves in effect
};

// The save's record line.
struct kept_record {
    int32_t number; // N of the record's "game_N.txt"; 0 when none or not known
    int32_t state;  // RECORD_*
};

// What a save keeps beside the line, for writing a line where it is.
struct kept_settings {
    int32_t mode;
    int32_t level;
    int32_t cpu_side;
    kept_record record;
};

// The file's text for a game. A game that goes on is written with no
// record, and a game over whose record is RECORD_NONE (or given none) with
// its record in place.
std::string save_text(const kept_settings &settings, const game_line &line);
std::string save_text(const saved_game &game);
std::string save_text(const saved_game &game, const kept_record &record);
// Reads a save's text: 1 and `game` filled (its line at the moves in effect),
// and `record` with its record line, when the text is a whole save of a game
// the rules allow; 0 and both untouched otherwise.
int read_save_text(const char *text, size_t size, saved_game &game);
int read_save_text(const char *text, size_t size, saved_game &game, kept_record &record);

// Writes "./mancala.sav" safely: SAVE_WRITTEN, SAVE_NOT_WRITTEN or SAVE_TOO_LONG
// (then the old file stays). Also SAVE_NOT_WRITTEN while a save that
// take_up_save_file did not take could not be kept aside.
int write_save_file(const kept_settings &settings, const game_line &line);
int write_save_file(const saved_game &game);
// Reads "./mancala.sav"; 1 when it holds a valid game, else 0 and `game` untouched.
int read_save_file(saved_game &game);
int read_save_file(saved_game &game, kept_record &record);
// At start-up: read_save_file, and when "./mancala.sav" is a file that it does
// not take (another version's, damaged), that file is renamed
// "./mancala.sav.unread", replacing an older one, so that the new game's save
// does not destroy it. Should that rename fail, the save is not written in
// this run. When there is no "./mancala.sav" but its new content, whole, under
// the temporary name (a cut in the middle of the rename that puts it in
// place: on a FAT card that is no single step), that becomes the save; such a
// file damaged is kept aside likewise. 1 when a game was taken, else 0.
int take_up_save_file(saved_game &game);
int take_up_save_file(saved_game &game, kept_record &record);

// Whether the text is a save that read_save_text takes.
bool is_whole_save(const char *text, size_t size);
