#include "input/touch.h"

#include <cstdlib>

namespace {

uint16_t classify_lift(const touch_tracker &t, uint32_t now_us)
{
    // Measured to the last position seen down: the mouse may have drifted since.
    const int dx = (int)t.touch_cur_x - (int)t.touch_start_x;
    const int dy = (int)t.touch_cur_y - (int)t.touch_start_y;
    const uint32_t elapsed = now_us - t.touch_start_us;
    uint16_t state = TOUCH_UP;
    if (std::abs(dx) <= TAP_MAX_MOVE && std::abs(dy) <= TAP_MAX_MOVE && elapsed <= TAP_MAX_US)
        state |= TOUCH_TAP;
    if ((std::abs(dx) >= SWIPE_MIN_MOVE || std::abs(dy) >= SWIPE_MIN_MOVE) &&
        elapsed <= SWIPE_MAX_US) {
        if (dx >= SWIPE_MIN_MOVE)
            state |= SWIPE_RIGHT;
        if (dx <= -SWIPE_MIN_MOVE)
            state |= SWIPE_LEFT;
        if (dy >= SWIPE_MIN_MOVE)
            state |= SWIPE_DOWN;
        if (dy <= -SWIPE_MIN_MOVE)
            state |= SWIPE_UP;
    }
    return state;
}

} // namespace

void touch_step(touch_tracker *tracker, uint8_t mouse_buttons, int x, int y, uint32_t now_us)
{
    touch_tracker &t = *tracker;
    if (mouse_buttons) {
        // A press right after a reported lift is a new gesture too: measure it
        // from where it began, not from the cleared start.
        if (t.touch_state != TOUCH_DOWN) {
            t.touch_start_x = (uint16_t)x;
            t.touch_start_y = (uint16_t)y;
            t.touch_start_us = now_us;
        }
        t.touch_state = TOUCH_DOWN;
        t.touch_cur_x = (uint16_t)x;
        t.touch_cur_y = (uint16_t)y;
        return;
    }
    if (t.touch_state == TOUCH_DOWN) {
        t.touch_state = classify_lift(t, now_us);
        t.touch_start_x = 0;
        t.touch_start_y = 0;
        t.touch_start_us = now_us;
        return;
    }
    t = touch_tracker();
    t.touch_start_us = now_us;
}
