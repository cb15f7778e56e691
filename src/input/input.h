// One poll of the buttons, the analog stick and the touch screen.
#pragma once

#include <stdint.h>

#include "input/touch.h" // the touch flags of a sample

const uint32_t BTN_UP = 0x1;
const uint32_t BTN_RIGHT = 0x2;
const uint32_t BTN_DOWN = 0x4;
const uint32_t BTN_LEFT = 0x8;
const uint32_t BTN_B3 = 0x10;
const uint32_t BTN_B2 = 0x20;
const uint32_t BTN_X = 0x40;
const uint32_t BTN_B0 = 0x80;
const uint32_t BTN_MENU = 0x100;
const uint32_t BTN_SELECT = 0x200;
const uint32_t BTN_B4 = 0x400;
const uint32_t BTN_B5 = 0x800;
const uint32_t BTN_B10 = 0x1000;
const uint32_t BTN_VOLUME_UP = 0x2000;   // desktop keys only
const uint32_t BTN_VOLUME_DOWN = 0x4000;
const uint32_t BTN_WORTHS = 0x8000;      // desktop key only; the last bit a sample reports
const uint32_t RAW_UP_RIGHT = 0x10000;
const uint32_t RAW_UP_LEFT = 0x20000;
const uint32_t RAW_DOWN_RIGHT = 0x40000;
const uint32_t RAW_DOWN_LEFT = 0x80000;

struct input_sample {
    uint32_t buttons; // BTN_ bits, diagonals already split into two directions
    uint32_t time_us; // poll time, wraps every 2^32 us
    uint16_t touch;
    uint16_t touch_x;
    uint16_t touch_y;
};

// How long a waiting loop rests after a poll that brought nothing new: short
// beside a tap, a swipe and the 150 and 200 ms repeats, long enough that a
// game waiting for its player leaves the processor alone.
const uint32_t IDLE_PAUSE_US = 5000;

// One poll: at most one queued event reaches the button mask, so a burst of
// events shows over as many polls. Returns 1 when a button is held.
int sample_input(input_sample *sample);
// 1 when the last poll brought nothing new: SDL's queue was empty and the
// stylus neither came, went nor moved.
int poll_was_quiet();
// Rests IDLE_PAUSE_US through the platform's pause when the last poll was quiet.
void rest_if_quiet();
// Polls until a button is held; touch alone never ends it.
int wait_input(input_sample *sample);
// Polls until no button is held, discarding every sample.
void drain_input();

// Takes in what the player did while the game could not answer (the computer
// thinking, a move being sown) without letting it act: the queued events are
// read, buttons held now stay unreported until released, and a stylus down
// now ends without a tap or swipe. A MENU press and everything queued after
// it are kept for the polls to come, so the options still open.
void absorb_input();
// 1 when B4 (take back) was pressed among the input absorbed since the last
// call: a take-back is never lost to a busy game. Forgets it.
int take_back_was_absorbed();
// Once the options are left: what was typed ahead behind that MENU press and
// is still queued was pressed while the game was busy, so it is dropped the
// way absorb_input drops input.
void drop_typed_ahead();

// The reported mask for a set of held bits: diagonals split into their two directions.
uint32_t expand_diagonals(uint32_t held);

// Back to the start-up state: no buttons or keys held, stick centred, touch idle.
// SDL's queue is left alone.
void reset_input();
