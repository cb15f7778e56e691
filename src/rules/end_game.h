// Which pits may be played, when the game is over, and the final count.
#pragma once

int move_is_legal(int pit);
// 1 when the game is not being played, the side to move has no legal pit,
// or the position has come up a third time.
int no_move_left();
void final_count();
void end_game();
void resign_game();
