// The analog stick read as eight virtual direction buttons (joystick buttons
// 11 to 18), queued like real presses so the button mask cannot tell them apart.
#pragma once

#include <stdint.h>

// Direction flags, one bit each, in the order their changes are queued.
const uint32_t STICK_LEFT = 0x01;
const uint32_t STICK_RIGHT = 0x02;
const uint32_t STICK_UP = 0x04;
const uint32_t STICK_DOWN = 0x08;
const uint32_t STICK_UP_RIGHT = 0x10;
const uint32_t STICK_DOWN_RIGHT = 0x20;
const uint32_t STICK_DOWN_LEFT = 0x40;
const uint32_t STICK_UP_LEFT = 0x80;
const int STICK_DIRECTIONS = 8;

const int STICK_STRAIGHT = 16384;
const int STICK_DIAGONAL = 11585; // 16384 / sqrt(2), rounded down

// One virtual button press or release.
struct stick_change {
    int button;
    int pressed;
};

// The direction flags for a stick position (axes negative to the left and upwards).
uint32_t stick_directions(int16_t x, int16_t y);

// The button events that turn the `before` flags into `after`, in queueing order;
// returns how many were written to `out` (at most STICK_DIRECTIONS).
int stick_changes(uint32_t before, uint32_t after, stick_change out[STICK_DIRECTIONS]);

// The direction flag that drives a virtual button; 0 for other buttons.
uint32_t stick_flag_of_button(int button);

// Reads the stick and queues a button event for every direction that changed
// since the last step. A change that SDL's full queue refuses is not taken as
// made, so the next step offers it again. Run by every sample_input.
void stick_step();

// Queues a joystick-0 button event as if the handheld had reported it.
// Returns 1 when it was queued, 0 when SDL's queue was full.
int push_joy_button(int button, int pressed);

// Forgets the directions found so far (the stick counts as centred).
void reset_stick();
