// Which pits the side to move may play in the game in play, when the game is
// over, and its final count.
#pragma once

int move_is_legal(int pit);
// 1 when the game is not being played, the side to move has no legal pit,
// or the position has come up a third time.
int no_move_left();
// The stores of the position shown with the stones left in each row added.
void final_count();
// Counts a game that is done once (each side banks what is left in its row)
// and has the counted game drawn.
void end_game();
// A running game is resigned; end_game counts it.
void resign_game();
