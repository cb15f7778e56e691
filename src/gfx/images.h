// The game's pictures, loaded on first use and kept, and the game screen drawn from them.
#pragma once

#include <cstddef>

#include <cstdint>

struct SDL_Surface;

constexpr int ARROW_DOWN = 0; // NORTH's cursor, above the board
constexpr int ARROW_UP = 1;   // SOUTH's cursor, below the board

// The hint's mark, set by the game when a player asks for a hint: the game
// screen frames the hinted pit and writes its worth under the score while
// that side is to move in a running game.
struct hint_mark {
    int32_t side;   // whose turn the hint was given in; -1 when there is none
    int32_t column; // screen column of the hinted pit
    int32_t worth;  // final score difference expected for that side
    int32_t exact;  // 1 when the worth is proven
};

extern hint_mark game_hint;

// The worth line: "Pit 4 wins by 6", "Pit 2 draws", "Pit 5 loses by 2" when
// proven, "Pit 3 looks +3" when not.
void hint_text(char *text, size_t size);

void draw_splash();
void draw_board_picture();
void draw_help_picture();
void draw_background_picture();
void draw_stones(int x, int y, int count);
void draw_arrow(int x, int y, int kind);
void draw_board();
void draw_status();
// The whole game screen: board, status lines and the hint's mark.
void draw_game();
