// A move of the game in play, from the pit under the cursor of the side to
// move; every stone and capture step is shown as it happens.
#pragma once

int play_move();
int try_move();
