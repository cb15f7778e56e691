// Which pits the side to move may play in the game in play, when the game is
// over, and its final count.
#pragma once

int move_is_legal(int pit);
// 1 when the game is not being played, the side to move has no legal pit,
// or the position has come up a third time.
int no_move_left();
// Counts the game in play once it is done: the stones left in the rows are
// banked as its rule set says (each row to its owner; when a majority ended
// an Oware game, to nobody), the pits keep showing them, and the game is over.
void final_count();
// Counts a game that is done once, through final_count, and has the counted
// game drawn.
void end_game();
// A running game is resigned; end_game counts it.
void resign_game();
