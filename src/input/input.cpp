#include "input/input.h"

#include <SDL.h>

#include "input/stick.h"
#include "input/touch.h"
#include "platform/joy_buttons.h"
#include "platform/platform.h"

namespace {

const int QUEUE_SIZE = 128; // SDL 1.2 keeps at most this many events
const uint32_t TYPED_EVENTS = SDL_JOYBUTTONDOWNMASK | SDL_JOYBUTTONUPMASK |
                                  SDL_KEYDOWNMASK | SDL_KEYUPMASK;

// What the polls keep between them.
struct input_state {
    uint32_t now_us; // time of the latest poll
    uint32_t held_buttons;
    uint32_t reported_buttons;
    touch_tracker touch;
    // Held bits that were down when input was last absorbed: they are not
    // reported until they come up.
    uint32_t silenced_buttons;
    // The stylus was down when input was last absorbed: its lift is no gesture.
    bool touch_silenced;
    // A MENU press that absorbing stopped at, taken as the next poll's event.
    bool menu_event_waiting;
    SDL_Event menu_event;
    // Buttons and keys queued behind that MENU press and not yet read: they may
    // act in the options, never on the board.
    int typed_ahead;
    // The last poll took no event and saw the stylus neither come, go nor move.
    bool last_poll_quiet;
    // B4 went down among the events absorbed: a take-back the player still wants.
    bool take_back_absorbed;
};

input_state input;

struct button_bit {
    int button;
    uint32_t bit;
};

// Bit of each joystick button of the handheld; those not listed mean nothing.
const button_bit BUTTON_BITS[] = {
    {JOY_B0, BTN_B0},           {JOY_X, BTN_X},
    {JOY_B2, BTN_B2},           {JOY_B3, BTN_B3},
    {JOY_B4, BTN_B4},           {JOY_B5, BTN_B5},
    {JOY_MENU, BTN_MENU},       {JOY_SELECT, BTN_SELECT},
    {JOY_B10, BTN_B10},         {JOY_UP, BTN_UP},
    {JOY_VOLUME_UP, BTN_VOLUME_UP}, {JOY_VOLUME_DOWN, BTN_VOLUME_DOWN},
    {JOY_WORTHS, BTN_WORTHS},
    {JOY_DOWN, BTN_DOWN},       {JOY_LEFT, BTN_LEFT},
    {JOY_RIGHT, BTN_RIGHT},     {JOY_UP_LEFT, RAW_UP_LEFT},
    {JOY_UP_RIGHT, RAW_UP_RIGHT}, {JOY_DOWN_LEFT, RAW_DOWN_LEFT},
    {JOY_DOWN_RIGHT, RAW_DOWN_RIGHT}};

uint32_t button_bits(int button)
{
    for (size_t i = 0; i < sizeof BUTTON_BITS / sizeof BUTTON_BITS[0]; ++i)
        if (BUTTON_BITS[i].button == button)
            return BUTTON_BITS[i].bit;
    return 0;
}

void take_event(const SDL_Event &event)
{
    if (event.type == SDL_JOYBUTTONDOWN)
        input.held_buttons |= button_bits(event.jbutton.button);
    else if (event.type == SDL_JOYBUTTONUP)
        input.held_buttons &= ~button_bits(event.jbutton.button);
    input.silenced_buttons &= input.held_buttons;
    input.reported_buttons = expand_diagonals(input.held_buttons & ~input.silenced_buttons);
}

// The next event of this poll, translated from the desktop's keys; 0 when none waits.
int next_event(SDL_Event *event)
{
    if (input.menu_event_waiting) {
        input.menu_event_waiting = false;
        *event = input.menu_event;
        return 1;
    }
    if (!SDL_PollEvent(event))
        return 0;
    if (input.typed_ahead > 0 && (SDL_EVENTMASK(event->type) & TYPED_EVENTS))
        --input.typed_ahead;
    // On a desktop the keyboard stands in for the handheld's buttons.
    platform_translate_event(event);
    return 1;
}

bool is_menu_press(const SDL_Event &event)
{
    return event.type == SDL_JOYBUTTONDOWN && button_bits(event.jbutton.button) == BTN_MENU;
}

} // namespace

uint32_t expand_diagonals(uint32_t held)
{
    uint32_t mask = held & 0xffff;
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

int sample_input(input_sample *sample)
{
    *sample = input_sample();
    input.now_us = platform.ticks_ms() * 1000u;
    stick_step();

    SDL_Event event;
    const bool took_event = next_event(&event);
    if (took_event)
        take_event(event);
    sample->buttons = input.reported_buttons;
    sample->time_us = input.now_us;

    const touch_tracker before = input.touch;
    int x = 0, y = 0;
    const uint8_t mouse = platform.mouse_state(&x, &y);
    touch_step(&input.touch, mouse, x, y, input.now_us);
    if (input.touch_silenced && input.touch.touch_state != TOUCH_DOWN) {
        // The press began while the game could not answer: its lift is no tap or swipe.
        input.touch_silenced = false;
        input.touch.touch_state &= TOUCH_UP;
    }
    sample->touch = input.touch.touch_state;
    sample->touch_x = input.touch.touch_cur_x;
    sample->touch_y = input.touch.touch_cur_y;
    input.last_poll_quiet = !took_event && input.touch.touch_state == before.touch_state &&
                            input.touch.touch_cur_x == before.touch_cur_x &&
                            input.touch.touch_cur_y == before.touch_cur_y;
    return sample->buttons != 0;
}

int poll_was_quiet()
{
    return input.last_poll_quiet;
}

void rest_if_quiet()
{
    if (input.last_poll_quiet)
        platform.pause_us(IDLE_PAUSE_US);
}

int wait_input(input_sample *sample)
{
    while (!sample_input(sample))
        rest_if_quiet();
    return 1;
}

void drain_input()
{
    input_sample sample;
    while (sample_input(&sample))
        rest_if_quiet();
}

void absorb_input()
{
    stick_step();
    SDL_Event event;
    while (!input.menu_event_waiting && next_event(&event)) {
        if (is_menu_press(event)) {
            input.menu_event_waiting = true;
            input.menu_event = event;
            break;
        }
        if (event.type == SDL_JOYBUTTONDOWN && button_bits(event.jbutton.button) == BTN_B4)
            input.take_back_absorbed = true;
        take_event(event);
    }
    if (input.menu_event_waiting) {
        // All still queued was pressed while the game was busy, also on an
        // earlier absorb that MENU has waited through.
        SDL_Event queued[QUEUE_SIZE];
        input.typed_ahead = SDL_PeepEvents(queued, QUEUE_SIZE, SDL_PEEKEVENT, TYPED_EVENTS);
        if (input.typed_ahead < 0)
            input.typed_ahead = 0;
    }
    input.silenced_buttons = input.held_buttons;
    input.reported_buttons = 0;

    int x = 0, y = 0;
    const uint8_t mouse = platform.mouse_state(&x, &y);
    if (mouse) {
        input.touch_silenced = true;
        touch_step(&input.touch, mouse, x, y, input.now_us);
    } else if (input.touch.touch_state == TOUCH_DOWN) {
        // Lifted while nobody polled: that gesture is gone with the rest.
        input.touch = touch_tracker();
        input.touch.touch_start_us = input.now_us;
    }
}

int take_back_was_absorbed()
{
    const bool pressed = input.take_back_absorbed;
    input.take_back_absorbed = false;
    return pressed;
}

void drop_typed_ahead()
{
    if (input.typed_ahead == 0)
        return;
    SDL_Event event;
    while (input.typed_ahead > 0 &&
           SDL_PeepEvents(&event, 1, SDL_GETEVENT, TYPED_EVENTS) == 1) {
        --input.typed_ahead;
        platform_translate_event(&event);
        take_event(event);
    }
    input.typed_ahead = 0;
    // A key typed ahead and still held stays silent until it comes up.
    input.silenced_buttons = input.held_buttons;
    input.reported_buttons = 0;
}

void reset_input()
{
    input = input_state();
    reset_stick();
    platform_reset_keyboard();
}
