// The game's pictures, loaded on first use and kept, and the game screen drawn from them.
#pragma once

#include <cstddef>

#include <stdint.h>

struct SDL_Surface;

const int ARROW_DOWN = 0; // NORTH's cursor, above the board
const int ARROW_UP = 1;   // SOUTH's cursor, below the board

struct hint_mark;

// The worth line of a hint, the pit by its letter: "Pit D wins by 6", "Pit b
// draws", "Pit E loses by 2" when proven, "Pit C looks +3" when not.
void hint_text(const hint_mark &hint, char *text, size_t size);

// A pit's worth as shown by its row: "+4", "=", "-2" when proven to the end
// of the game, "~+3", "~=", "~-1" when only searched so far.
void worth_text(int worth, int exact, char *text, size_t size);

void draw_splash();
void draw_board_picture();
void draw_help_picture();
void draw_background_picture();
void draw_stones(int x, int y, int count);
// The same with its count on a plate, or without one, whatever the view's choice.
void draw_stones_counted(int x, int y, int count, bool counted);
void draw_arrow(int x, int y, int kind);
// The board picture, its frame and these pits' stones, with a count on every
// pit when asked (else as the view shows them).
void draw_board_with(const int32_t pits[12], bool every_count);
// The game's board, its last move marked and the cursors.
void draw_board();
void draw_status();
// The whole game screen: board, status lines, the hint's mark and the pits' worths.
void draw_game();
