#include "input/input.h"

#include <SDL.h>

#include "input/stick.h"
#include "input/touch.h"
#include "platform/platform.h"

namespace {

uint32_t now_us;
uint32_t held_buttons;
uint32_t reported_buttons;
uint32_t stick_dirs;
touch_tracker touch;

// Bit of each joystick button number of the handheld; 0 for those the game ignores.
constexpr uint32_t BUTTON_BITS[] = {
    BTN_B0, BTN_X, BTN_B2, BTN_B3, BTN_B4, BTN_B5, 0, 0, BTN_MENU, BTN_SELECT,
    BTN_B10, BTN_UP, BTN_DOWN, BTN_LEFT, BTN_RIGHT,
    RAW_UP_LEFT, RAW_UP_RIGHT, RAW_DOWN_LEFT, RAW_DOWN_RIGHT};
constexpr int BUTTON_COUNT = sizeof BUTTON_BITS / sizeof BUTTON_BITS[0];

uint32_t button_bits(int button)
{
    return button >= 0 && button < BUTTON_COUNT ? BUTTON_BITS[button] : 0;
}

void take_event(const SDL_Event &event)
{
    if (event.type == SDL_JOYBUTTONDOWN)
        held_buttons |= button_bits(event.jbutton.button);
    else if (event.type == SDL_JOYBUTTONUP)
        held_buttons &= ~button_bits(event.jbutton.button);
    reported_buttons = expand_diagonals(held_buttons);
}

} // namespace

uint32_t expand_diagonals(uint32_t held)
{
    uint32_t mask = held & 0x1fff;
    if (held & RAW_UP_LEFT)
        mask |= BTN_UP | BTN_LEFT;
    if (held & RAW_UP_RIGHT)
        mask |= BTN_UP | BTN_RIGHT;
    if (held & RAW_DOWN_LEFT)
        mask |= BTN_DOWN | BTN_LEFT;
    if (held & RAW_DOWN_RIGHT)
        mask |= BTN_DOWN | BTN_RIGHT;
    return mask;
}

void push_joy_button(int button, int pressed)
{
    SDL_Event event;
    make_joy_button_event(&event, button, pressed);
    SDL_PushEvent(&event);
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
    for (int i = 0; i < count; ++i)
        push_joy_button(changes[i].button, changes[i].pressed);
    stick_dirs = dirs;
}

void reset_stick()
{
    stick_dirs = 0;
}

int sample_input(input_sample *sample)
{
    *sample = input_sample{};
    now_us = platform.ticks_ms() * 1000u;
    stick_step();

    SDL_Event event;
    if (SDL_PollEvent(&event)) {
        // On a desktop the keyboard stands in for the handheld's buttons.
        platform_translate_event(&event);
        take_event(event);
    }
    sample->buttons = reported_buttons;
    sample->time_us = now_us;

    int x = 0, y = 0;
    const uint8_t mouse = platform.mouse_state(&x, &y);
    touch_step(&touch, mouse, x, y, now_us);
    sample->touch = touch.touch_state;
    sample->touch_x = touch.touch_cur_x;
    sample->touch_y = touch.touch_cur_y;
    return sample->buttons != 0;
}

int wait_input(input_sample *sample)
{
    while (!sample_input(sample)) {
    }
    return 1;
}

void drain_input()
{
    input_sample sample;
    while (sample_input(&sample)) {
    }
}

void reset_input()
{
    now_us = 0;
    held_buttons = 0;
    reported_buttons = 0;
    touch = touch_tracker{};
    reset_stick();
}
