// The game kept beyond the program: the save written after every change and
// replayed at start-up, and a record of every finished game.
#pragma once

struct game_line;

// Writes the game (its settings and its line, the moves that can be played
// again included) to the save. A save that cannot be written is skipped: the
// game goes on, and the next change tries again. What write_save_file said
// (ui/saved_game.h): SAVE_TOO_LONG is worth telling the player once.
int keep_game(const game_line &line);

// The game has just been counted at its end: a record of it goes to the
// records folder (lost silently when that cannot be written).
void record_game(const game_line &line);

// At start-up, after the configuration: when the save holds a game the rules
// allow, its settings become the game's and `line` the game. 1 when restored,
// 0 (and nothing changed) otherwise; a save file not taken is kept aside.
int restore_game(game_line &line);
