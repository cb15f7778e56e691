// The computer's move: its thinking reported to the play observer (the game
// pauses), a search of `level` plies, then the move
// played on the live board like a human one.
#pragma once

// 1 when a move was played; 0, with nothing changed and no pause, when the
// side to move has none (or the game is over).
int cpu_turn();

// Screen column (0 to 5) of the pit the search picks for the side to move.
int choose_cpu_move();
