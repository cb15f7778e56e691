// Taps and swipes on the touch screen, read as the mouse: the tracker turns
// press, hold and lift across polls into the touch flags of an input_sample.
#pragma once

#include <stdint.h>

// Touch state and gesture flags, as an input_sample reports them.
const uint16_t TOUCH_DOWN = 0x1;
const uint16_t TOUCH_UP = 0x2;
const uint16_t TOUCH_TAP = 0x10;
const uint16_t SWIPE_UP = 0x100;
const uint16_t SWIPE_DOWN = 0x200;
const uint16_t SWIPE_LEFT = 0x400;
const uint16_t SWIPE_RIGHT = 0x800;

const int TAP_MAX_MOVE = 9;           // pixels, each axis
const uint32_t TAP_MAX_US = 399999;   // under 400 ms
const int SWIPE_MIN_MOVE = 26;        // pixels, either axis
const uint32_t SWIPE_MAX_US = 799999; // under 800 ms

struct touch_tracker {
    uint16_t touch_state;    // TOUCH_ flags as last reported
    uint16_t touch_start_x;  // where the current press began; 0 when none
    uint16_t touch_start_y;
    uint32_t touch_start_us; // poll time the press began, or of the last reset
    uint16_t touch_cur_x;    // last position seen with the stylus down; 0 when idle
    uint16_t touch_cur_y;
};

// Advances the tracker by one poll: `mouse_buttons` non-zero means the stylus
// is down at (x, y); `now_us` is the poll time. The result is in touch_state,
// touch_cur_x and touch_cur_y.
void touch_step(touch_tracker *tracker, uint8_t mouse_buttons, int x, int y, uint32_t now_us);
