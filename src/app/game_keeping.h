// The game kept beyond the program: the save written after every change and
// taken up at start-up, and a record of every finished game.
#pragma once

struct game_line;
struct live_game;

// From now on every change of the game is written to the save (a save that
// cannot be written is skipped: the game goes on, and the next change tries
// again; a game too long for a save says so once on the event line), and
// every game counted at its end gets a record in the records folder (lost
// silently when that cannot be written).
void keep_game_on_card(live_game &game);

// At start-up, after the configuration: when the save holds a game the rules
// allow, its settings become the game's and `line` the game. 1 when read,
// 0 (and nothing changed) otherwise; a save file not taken is kept aside.
int restore_game(game_line &line);
