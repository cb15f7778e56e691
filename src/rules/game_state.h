// The one record of the game in progress and its settings. How pits, sides
// and screen columns are numbered: rules/board_coords.h.
#pragma once

#include <cstdint>

#include "rules/board_coords.h"
#include "rules/position.h"

constexpr int MODE_HUMAN_CPU = 0;
constexpr int MODE_HUMAN_HUMAN = 1;
constexpr int MODE_CPU_CPU = 2;

constexpr int RULES_AWARI = 0;
constexpr int RULES_MANCALA = 1;

// The ranges the settings are kept in: the options step through them and a
// hand-edited configuration file is brought into them.
constexpr int LEVEL_LOWEST = 1;
constexpr int LEVEL_HIGHEST = 10; // the search is built for no deeper
constexpr int STONES_LOWEST = 4;
constexpr int STONES_HIGHEST = 8; // the compact board and the pictures hold no more

constexpr int GAME_PLAYING = 0;
constexpr int GAME_OVER = 1;     // final count done
constexpr int GAME_RESIGNED = 2; // resigned, final count still to come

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

// How a finished game ended, for the result line under the score.
constexpr int END_NONE = 0;       // still playing
constexpr int END_NO_MOVE = 1;    // the side to move had no legal move
constexpr int END_RESIGNED = 2;   // resigned from the options
constexpr int END_REPETITION = 3; // the same position came up a third time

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
