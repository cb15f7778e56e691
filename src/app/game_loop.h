// The game loop and the small operations it calls directly.
//
// Each turn of the loop is a few steps: the computer's move when it is to
// move, the end of the game when nobody can move, then one sample of the
// input, turned into an action (read_action) and carried out (carry_out).
#pragma once

#include <stdint.h>

struct input_sample;

void game_loop() __attribute__((noreturn));
void cursor_left();
void cursor_right();
int tap_to_cursor(int x, int y);
// 1 when a move was played.
int human_move();

// What a sample asks of the game.
const int ACTION_NOTHING = 0;
const int ACTION_PLAY = 1;        // the pit under the mover's cursor
const int ACTION_PLAY_COLUMN = 2; // a tap on a pit of the mover's row: cursor there, play it
const int ACTION_CURSOR_LEFT = 3;
const int ACTION_CURSOR_RIGHT = 4;
const int ACTION_UNDO = 5;
const int ACTION_REDO = 6;
const int ACTION_HINT = 7;
const int ACTION_OPTIONS = 8;
const int ACTION_VOLUME_UP = 9;   // on a desktop, + and -: in any turn
const int ACTION_VOLUME_DOWN = 10;
const int ACTION_MOVE_LIST = 11; // SELECT: the game's moves, in any turn
const int ACTION_WORTHS = 12;    // on a desktop, W: every legal pit's worth shown or hidden
const int ACTION_UNDO_LATER = 13; // B4 in the computer's turn: taken back once it has moved

struct loop_action {
    int32_t kind;   // ACTION_*
    int32_t column; // for ACTION_PLAY_COLUMN
};

// What the loop keeps of the input between turns.
struct loop_input {
    // The mask of the last sample acted on; after a face or turn button the
    // loop waits for every button to come up before its next poll.
    uint32_t last_buttons;
    // The last non-zero mask accepted and its time: the same mask counts
    // again only more than 200 ms later.
    uint32_t repeat_mask;
    uint32_t repeat_time;
};

// The action a sample asks for, by the loop's rules: a tap on a pit of the
// mover's row plays it; MENU opens the options; in a human's turn X or B2
// plays, B4 takes back a turn, B5 plays one again, B3 asks for a hint, W
// alone shows or hides every pit's worth, LEFT or RIGHT alone moves the
// cursor; in the computer's turn B4 takes back once the computer has moved.
// A mask repeated within 200 ms asks for
// nothing. Updates `input` as the sample is read.
loop_action read_action(loop_input &input, const input_sample &sample, bool players_turn,
                        int player);

// Carries an action out; 1 when a move was played.
int carry_out(const loop_action &action);
