// The game's settings and what the screen shows of the game in play. The
// settings (mode, rules, level, stones), the side the computer plays and the
// cursors are kept here; the board and the turn are a view of the game in
// play (rules/live_game.h), written by the rules alone after every step. How
// pits, sides and screen columns are numbered: rules/board_coords.h.
#pragma once

#include <stdint.h>

#include "rules/game_facts.h"

struct game_state_record {
    int32_t screenshot_no; // next screenshot file, 0 to 9
    int32_t game_mode;
    int32_t game_rules;   // the family of rule sets: RULES_AWARI or RULES_MANCALA
    int32_t rules_variant; // which of the family's rule sets (rules/rule_set.h), 0 its own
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

extern game_state_record game_state;
extern int32_t need_redraw;        // starts at 1
// The side the human plays in "Human vs CPU" from the next new game on:
// SOUTH moves first, NORTH second. The computer takes the other.
extern int32_t human_side;

// new_game, which sets up a new game in play, and cpu_to_move, which asks
// it whose turn it is: rules/live_game.h.
int pit_of_cursor(int column);
// The number of the rule set the settings choose (family and variant).
int chosen_rule_set();
// The settings choose rule set `number`.
void choose_rule_set(int number);
