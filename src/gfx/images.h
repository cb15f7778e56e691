// The game's pictures, loaded on first use and kept, and the game screen drawn from them.
#pragma once

struct SDL_Surface;

constexpr int ARROW_DOWN = 0; // NORTH's cursor, above the board
constexpr int ARROW_UP = 1;   // SOUTH's cursor, below the board

void draw_splash();
void draw_board_picture();
void draw_help_picture();
void draw_background_picture();
void draw_stones(int x, int y, int count);
void draw_arrow(int x, int y, int kind);
void draw_board();
void draw_status();
void draw_game();
