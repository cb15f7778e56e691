// The one record of the game in progress and its settings. How pits, sides
// and screen columns are numbered: rules/board_coords.h.
#pragma once

#include <cstdint>

#include "rules/game_facts.h"
#include "rules/position.h"

struct game_record {
    int32_t screenshot_no; // next screenshot file, 0 to 9
    int32_t game_mode;
    int32_t game_rules;   // any non-zero value plays the Mancala rules
    int32_t level;        // search depth of the computer
    int32_t game_over;
    int32_t init_stones;  // stones in every pit at the start
    int32_t frame_colour; // pixel value of the board frame
    int32_t cpu_side;     // side the computer plays in "Human vs CPU"
    int32_t player;       // side to move
    int32_t cursor[2];    // screen column of each side's cursor
    int32_t store[2];
    int32_t pits[12];
};

extern game_record game_state;
extern int32_t need_redraw;        // starts at 1

// What the game screen tells beyond the board; new_game clears it.
struct story_record {
    int32_t last_pit[2]; // pit each side played last, -1 before its first move
    int32_t last_side;   // side that made the latest move, -1 before any
    int32_t end_reason;  // one of END_*
};

extern story_record game_story;

int new_game();
// Appends the live board's position to the line played (repetition.h); returns
// how often it has now occurred.
int record_position();

// The live game as a position value: game_state's pits, stores, side to move
// and end state with the line played. The line moves into the value and back,
// so taking and putting back cost nothing whatever the game's length.
position take_live_position();
void put_live_position(position &p);
// Tells the installed observer each step of the live game, after showing the
// position reached in game_state, so what it draws is the board as sown.
extern const play_observer live_game_observer;
// Shows a position in game_state (pits, stores, side to move, end state).
void show_position(const position &p);
int pit_of_cursor(int column);
int cpu_to_move();
