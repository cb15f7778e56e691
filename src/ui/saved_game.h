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
//
// Version 1, written before boards could be set up, has no start line: its
// moves begin at a new game's start. It is still read.
//
// A file that is not exactly this, or whose moves the rules do not allow, or
// whose end does not follow from its moves, is not taken at all. Nor is it
// written over: at start-up such a save is kept aside as "./mancala.sav.unread"
// (in place of an older one) before the new game is saved.
#pragma once

#include <cstddef>
#include <stdint.h>
#include <string>

#include "rules/game_line.h"

const int SAVE_VERSION = 2;
const int SAVE_VERSION_NEW_GAMES_ONLY = 1; // no start line
// The longest line a save holds, moves to play again included; the reader
// refuses a longer one and the writer does not write it. Far beyond any game
// played by hand: one ends at its third repetition, and even a game of this
// length without a capture is taken up in a fraction of a second.
const int SAVE_MAX_MOVES = 100000;

// What write_save_file did.
const int SAVE_NOT_WRITTEN = 0; // the card refused it: the old save stays
const int SAVE_WRITTEN = 1;
const int SAVE_TOO_LONG = 2;    // more than SAVE_MAX_MOVES moves: not written, the old save stays

struct saved_game {
    int32_t mode;
    int32_t level;
    int32_t cpu_side;
    game_line line; // `now` is the position after the moves in effect
};

// What a save keeps beside the line, for writing a line where it is.
struct kept_settings {
    int32_t mode;
    int32_t level;
    int32_t cpu_side;
};

// The file's text for a game.
std::string save_text(const kept_settings &settings, const game_line &line);
std::string save_text(const saved_game &game);
// Reads a save's text: 1 and `game` filled (its line at the moves in effect)
// when the text is a whole save of a game the rules allow; 0 and `game`
// untouched otherwise.
int read_save_text(const char *text, size_t size, saved_game &game);

// Writes "./mancala.sav" safely: SAVE_WRITTEN, SAVE_NOT_WRITTEN or SAVE_TOO_LONG
// (then the old file stays). Also SAVE_NOT_WRITTEN while a save that
// take_up_save_file did not take could not be kept aside.
int write_save_file(const kept_settings &settings, const game_line &line);
int write_save_file(const saved_game &game);
// Reads "./mancala.sav"; 1 when it holds a valid game, else 0 and `game` untouched.
int read_save_file(saved_game &game);
// At start-up: read_save_file, and when "./mancala.sav" is a file that it does
// not take (another version's, damaged), that file is renamed
// "./mancala.sav.unread", replacing an older one, so that the new game's save
// does not destroy it. Should that rename fail, the save is not written in
// this run. 1 when a game was taken, else 0.
int take_up_save_file(saved_game &game);
