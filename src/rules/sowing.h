// Plays one move on the live board, reporting every stone and capture step
// to the play observer.
#pragma once

int play_move();
int try_move();
