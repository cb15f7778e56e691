// The game loop and the small operations it calls directly.
#pragma once

[[noreturn]] void game_loop();
void cursor_left();
void cursor_right();
int tap_to_cursor(int x, int y);
// 1 when a move was played.
int human_move();
// The computer's move for the side to move, played on the game's line like
// the human's; 1 when a move was played.
int computer_move();
