// Plays one move on the live board, showing every stone and capture step.
#pragma once

int play_move();
int try_move();
