// A record of every finished game, one text file each in "./records": the
// settings it was played with, its moves as the move list shows them, the
// result and why it ended.
#pragma once

#include <string>

#include "ui/saved_game.h"

// The record's text.
std::string game_record_text(const saved_game &game);

// Writes the record as "./records/game_N.txt", N the first number not taken,
// never over an earlier file (of an earlier run too). When the folder is
// missing or the disk full the record is lost, silently and whole: 1, and no
// file left behind. 0 when written.
int write_game_record(const saved_game &game);
