// Setting up a position to play from ("Set up board" in the options): the
// board on the game screen, a cursor over the 12 pits and the 2 stores, and
// the rule set and stones chosen in the options. The position must hold no
// more stones than a game of those rules starts with (stores included), and
// the side to move must have a legal move.
#pragma once

#include <stdint.h>

#include "rules/game_facts.h"
#include "rules/position.h"

// A pit may hold every stone of the game: its plate shows the count in two
// digits, and the pictures stack beyond ten.
// (checked when compiled: a pit's plate shows every count a setup allows)
typedef char setup_counts_fit_a_plate[(12 * STONES_HIGHEST <= 99) ? 1 : -1];

// Where the cursor can stand, in the order left and right step through them:
// the upper row from the left, the lower row from the left, then the stores.
const int SETUP_NORTH_STORE = 12;
const int SETUP_SOUTH_STORE = 13;
const int SETUP_PLACES = 14;

struct board_setup {
    int32_t rules, stones;  // the options' rule set and stones
    int32_t pits[12];       // live pit numbering
    int32_t store[2];
    int32_t player;         // side to move
    int32_t cursor;         // 0 to SETUP_PLACES - 1
    char refusal[48];       // why the last step or "Play from here" was refused; empty when none
};

// The start of a game under these rules and stones, the cursor on SOUTH's first pit.
board_setup setup_at_start(int rules, int stones);
// The stones a position of the setup may hold at most: 12 x stones.
int setup_most_stones(const board_setup &setup);
int setup_stones(const board_setup &setup);

// Left (-1) or right (+1), round the places.
void setup_move_cursor(board_setup &setup, int direction);
// One stone more (+1) or fewer (-1) where the cursor is; 0, with the reason
// in `refusal`, when the count or the total would leave its bounds.
int setup_step_count(board_setup &setup, int direction);
void setup_toggle_player(board_setup &setup);
// Every pit and store empty.
void setup_clear(board_setup &setup);
// Back to the start of a game.
void setup_restore_start(board_setup &setup);

// 1 when the rules can play from the setup; 0, with the reason in `refusal`
// ("Not playable: South has no stones"), when they cannot.
int setup_playable(board_setup &setup);
// The position the setup stands for, its line holding just itself.
position setup_position(const board_setup &setup);

// The editor on the screen, from the options' rule set and stones. 1 and
// `start` filled when the player chose "Play from here" on a playable
// position; 0 when they went back to the options.
int board_editor(int rules, int stones, position &start);
