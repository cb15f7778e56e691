// The settings kept in "./mancala.cfg": those of the options' rows that name a
// key (ui/option_rows.h), the design's four first, then the later ones.
#pragma once

#include <cstdio>

// Puts every setting kept in the file at its default, before the file is read.
void set_default_settings();
int load_config();
int save_config();

// Reads settings from an open file (the body of load_config), from no further
// than its first 64 KB.
void read_config(FILE *file);
