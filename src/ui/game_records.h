// A record of every finished game, one text file each in "./records": the
// settings it was played with, its moves as the move list shows them, the
// result and why it ended.
#pragma once

#include <string>

#include "ui/saved_game.h"

// The record's text.
std::string game_record_text(const saved_game &game);

// Writes the record as "./records/game_N.txt", N the first number not taken
// (by a file or anything else of that name, in any case of letters), never
// over an earlier file (of an earlier run too). 1 when written. When the
// folder is missing or the card full the record is lost, silently and whole:
// 0, and no file left behind.
int write_game_record(const saved_game &game);
