// The settings kept in "./mancala.cfg": the four of the game, then the sound's volume.
#pragma once

#include <cstdio>

int load_config();
int save_config();

// Reads settings from an open file into game_state (the body of load_config),
// from no further than its first 64 KB.
void read_config(FILE *file);
