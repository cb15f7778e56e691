#include "input/stick.h"

namespace {

// Virtual joystick button driven by each direction flag, flag order.
constexpr int DIRECTION_BUTTON[STICK_DIRECTIONS] = {13, 14, 11, 12, 16, 18, 17, 15};

} // namespace

uint32_t stick_directions(int16_t x, int16_t y)
{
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
    int count = 0;
    for (int i = 0; i < STICK_DIRECTIONS; ++i) {
        const uint32_t flag = 1u << i;
        if ((before ^ after) & flag)
            out[count++] = {DIRECTION_BUTTON[i], (after & flag) ? 1 : 0};
    }
    return count;
}
