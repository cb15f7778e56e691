// The game kept beyond the program: the save written after every change and
// taken up at start-up, and a record of every finished game.
#pragma once

struct game_line;
struct live_game;

// From now on every change of the game is written to the save (a save that
// cannot be written is skipped: the game goes on, and the next change tries
// again; a game too long for a save says so once on the event line), and
// every game that ends in play gets a record in the records folder, which a
// cut at any point of the end leaves to the next start to finish (lost
// silently when it cannot be written).
void keep_game_on_card(live_game &game);

// At start-up, after the configuration: what cut writes left in the records
// folder is put right, then, when the save holds a game the rules allow, its
// settings become the game's and `line` the game (a game over whose record
// had not reached the folder gets it once it is taken up). 1 when read, 0
// (and nothing changed) otherwise; a save file not taken is kept aside.
int restore_game(game_line &line);
