// The desktop's keyboard as the handheld's buttons: each key event becomes
// the joystick button event the handheld would have sent, so the button mask
// and every screen's repeat and release rules apply to keys unchanged.

#include <SDL.h>

#include "platform/joy_buttons.h"
#include "platform/key_table.h"
#include "platform/platform.h"

const key_binding KEY_TABLE[KEY_TABLE_SIZE] = {
    {SDLK_UP, JOY_UP, "Up"},             {SDLK_KP8, JOY_UP, "Keypad 8"},
    {SDLK_DOWN, JOY_DOWN, "Down"},       {SDLK_KP2, JOY_DOWN, "Keypad 2"},
    {SDLK_LEFT, JOY_LEFT, "Left"},       {SDLK_KP4, JOY_LEFT, "Keypad 4"},
    {SDLK_RIGHT, JOY_RIGHT, "Right"},    {SDLK_KP6, JOY_RIGHT, "Keypad 6"},
    {SDLK_KP7, JOY_UP_LEFT, "Keypad 7"}, {SDLK_KP9, JOY_UP_RIGHT, "Keypad 9"},
    {SDLK_KP1, JOY_DOWN_LEFT, "Keypad 1"}, {SDLK_KP3, JOY_DOWN_RIGHT, "Keypad 3"},
    {SDLK_RETURN, JOY_X, "Return"},      {SDLK_KP_ENTER, JOY_X, "Keypad Enter"},
    {SDLK_x, JOY_X, "X"},                {SDLK_SPACE, JOY_B2, "Space"},
    {SDLK_c, JOY_B2, "C"},               {SDLK_BACKSPACE, JOY_B0, "Backspace"},
    {SDLK_z, JOY_B0, "Z"},               {SDLK_v, JOY_B3, "V"},
    {SDLK_ESCAPE, JOY_MENU, "Escape"},   {SDLK_m, JOY_MENU, "M"},
    {SDLK_TAB, JOY_SELECT, "Tab"},       {SDLK_s, JOY_SELECT, "S"},
    {SDLK_PAGEUP, JOY_B4, "Page Up"},    {SDLK_l, JOY_B4, "L"},
    {SDLK_PAGEDOWN, JOY_B5, "Page Down"}, {SDLK_r, JOY_B5, "R"},
    // '+' shares its key with '=' on many layouts.
    {SDLK_PLUS, JOY_VOLUME_UP, "+"},     {SDLK_EQUALS, JOY_VOLUME_UP, "="},
    {SDLK_KP_PLUS, JOY_VOLUME_UP, "Keypad +"}, {SDLK_MINUS, JOY_VOLUME_DOWN, "-"},
    {SDLK_KP_MINUS, JOY_VOLUME_DOWN, "Keypad -"},
    {SDLK_w, JOY_WORTHS, "W"},
};

namespace {

const int NO_BUTTON = -1;

int button_of_key(SDLKey key)
{
    for (int i = 0; i < KEY_TABLE_SIZE; ++i)
        if (KEY_TABLE[i].key == key)
            return KEY_TABLE[i].button;
    return NO_BUTTON;
}

// Keys are alternative labels for one button: the button is down while any
// of its keys is, so letting go of Return while X is still held keeps button 1
// held. A key already down is a window-system repeat and is not a new press.
struct held_keys {
    bool down[SDLK_LAST];          // by key
    int holding[JOY_BUTTON_COUNT]; // by button: how many of its keys are down
};

held_keys keys;

} // namespace

// Also ends the program when the window is closed, the desktop's way out
// beside the menu's "Exit". Key events that change no button are left as
// they are, which the button mask ignores.
int platform_translate_event(SDL_Event *event)
{
    if (event->type == SDL_QUIT)
        quit_program(0);
    platform_note_mouse_event(event);
    if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP)
        return 0;
    const SDLKey key = event->key.keysym.sym;
    const int button = button_of_key(key);
    if (button == NO_BUTTON || key < 0 || key >= SDLK_LAST)
        return 0;
    const bool pressed = event->type == SDL_KEYDOWN;
    if (keys.down[key] == pressed)
        return 0;
    keys.down[key] = pressed;
    keys.holding[button] += pressed ? 1 : -1;
    // Only the first key down and the last key up move the button.
    if (keys.holding[button] != (pressed ? 1 : 0))
        return 0;
    make_joy_button_event(event, button, pressed);
    return 1;
}

void platform_reset_keyboard()
{
    keys = held_keys();
}
