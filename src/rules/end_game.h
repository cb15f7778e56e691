// Which pits may be played, when the game is over, and the final count.
#pragma once

int move_is_legal(int pit);
int no_move_left();
void final_count();
void end_game();
void resign_game();
