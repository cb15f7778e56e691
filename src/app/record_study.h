// The master's judgement of every move of a record, which the past games
// show beside each move and keep in the record's file.
#pragma once

#include "ui/game_records.h"

// Judges every move with the master, at most `node_budget` positions a
// search (0: the master's own), and keeps it in `record.worths`. Each
// position of the game is searched once; `progress` (may be null) hears how
// many of how many are done, so a slow machine can say so.
void study_record(game_record &record, long node_budget,
                  void (*progress)(int done, int total) = NULL);
