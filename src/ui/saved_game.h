// The game in progress kept in "./mancala.sav", so that it survives the end of
// the program: written after every change, replayed at start-up.
//
// The file is text, one "key=value" line each, after a version line:
//
//     mancala_save 1
//     mode=0              game mode, 0 to 2
//     level=3             the computer's level
//     cpu_side=1          side the computer plays in "Human vs CPU"
//     rules=0             0 Awari, 1 Mancala
//     stones=4            stones in every pit at the start
//     moves=2 8 3 r       pits played in order (0 to 11), r for a resignation;
//                         those past `played` were taken back and can be played again
//     played=3            how many moves are in effect
//     end=0 0             game state and end reason after them (0 0 while playing)
//
// A file that is not exactly this, or whose moves the rules do not allow, or
// whose end does not follow from its moves, is not taken at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/game_line.h"

constexpr int SAVE_VERSION = 1;

struct saved_game {
    int32_t mode;
    int32_t level;
    int32_t cpu_side;
    game_line line; // `now` is the position after the moves in effect
};

// The file's text for a game.
std::string save_text(const saved_game &game);
// Reads a save's text: 1 and `game` filled (its line at the moves in effect)
// when the text is a whole save of a game the rules allow; 0 and `game`
// untouched otherwise.
int read_save_text(const char *text, size_t size, saved_game &game);

// Writes "./mancala.sav" safely; 0 when written, 1 when not (the old file stays).
int write_save_file(const saved_game &game);
// Reads "./mancala.sav"; 1 when it holds a valid game, else 0 and `game` untouched.
int read_save_file(saved_game &game);
