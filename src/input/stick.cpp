/*
 * Turns the analog stick into joystick button events, so that its directions arrive through SDL's
 * queue as button presses do. Each step classifies the position into direction flags, compares
 * them with the remembered ones and queues a press or release for each difference.
 */
#include "input/stick.h"

#include <SDL.h>

#include "platform/joy_buttons.h"
#include "platform/platform.h"

namespace {

uint32_t stick_dirs; // the directions found by the last step

// Virtual joystick button driven by each direction flag, flag order.
const int DIRECTION_BUTTON[STICK_DIRECTIONS] = {
    JOY_LEFT, JOY_RIGHT, JOY_UP, JOY_DOWN, JOY_UP_RIGHT, JOY_DOWN_RIGHT, JOY_DOWN_LEFT, JOY_UP_LEFT};

} // namespace

uint32_t stick_directions(int16_t x, int16_t y)
{
    // The tests are independent, so a straight and a diagonal flag can be set together; a value
    // exactly on a limit sets nothing.
    uint32_t dirs = 0;
    if (x < -STICK_STRAIGHT)
        dirs |= STICK_LEFT;
    if (x > STICK_STRAIGHT)
        dirs |= STICK_RIGHT;
    if (y < -STICK_STRAIGHT)
        dirs |= STICK_UP;
    if (y > STICK_STRAIGHT)
        dirs |= STICK_DOWN;
    if (x > STICK_DIAGONAL && y < -STICK_DIAGONAL)
        dirs |= STICK_UP_RIGHT;
    if (x > STICK_DIAGONAL && y > STICK_DIAGONAL)
        dirs |= STICK_DOWN_RIGHT;
    if (x < -STICK_DIAGONAL && y > STICK_DIAGONAL)
        dirs |= STICK_DOWN_LEFT;
    if (x < -STICK_DIAGONAL && y < -STICK_DIAGONAL)
        dirs |= STICK_UP_LEFT;
    return dirs;
}

uint32_t stick_flag_of_button(int button)
{
    for (int i = 0; i < STICK_DIRECTIONS; ++i)
        if (DIRECTION_BUTTON[i] == button)
            return 1u << i;
    return 0;
}

int stick_changes(uint32_t before, uint32_t after, stick_change out[STICK_DIRECTIONS])
{
    // Changes come out in flag order, not releases first: going from flags 0x1 to 0x6 gives one
    // release, then two presses.
    int count = 0;
    for (int i = 0; i < STICK_DIRECTIONS; ++i) {
        const uint32_t flag = 1u << i;
        if ((before ^ after) & flag) {
            const stick_change change = {DIRECTION_BUTTON[i], (after & flag) ? 1 : 0};
            out[count++] = change;
        }
    }
    return count;
}

int push_joy_button(int button, int pressed)
{
    SDL_Event event;
    make_joy_button_event(&event, button, pressed);
    return SDL_PushEvent(&event) == 0;
}

void stick_step()
{
    int16_t x, y;
    platform.read_stick(&x, &y);
    const uint32_t dirs = stick_directions(x, y);
    if (dirs == stick_dirs)
        return;
    stick_change changes[STICK_DIRECTIONS];
    const int count = stick_changes(stick_dirs, dirs, changes);
    // A flag flips only once its event is queued. If SDL refuses it, the difference remains and
    // the next step tries again.
    for (int i = 0; i < count; ++i)
        if (push_joy_button(changes[i].button, changes[i].pressed))
            stick_dirs ^= stick_flag_of_button(changes[i].button);
}

void reset_stick()
{
    // No releases are queued, so a stick still held over is reported as newly pressed at the next
    // step.
    stick_dirs = 0;
}
