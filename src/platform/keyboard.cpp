// The desktop's keyboard as the handheld's buttons: each key event becomes
// the joystick button event the handheld would have sent, so the button mask
// and every screen's repeat and release rules apply to keys unchanged.

#include <SDL.h>

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int NO_BUTTON = -1;
constexpr int BUTTON_COUNT = 19;

int button_of_key(SDLKey key)
{
    switch (key) {
    case SDLK_UP: case SDLK_KP8: return 11;
    case SDLK_DOWN: case SDLK_KP2: return 12;
    case SDLK_LEFT: case SDLK_KP4: return 13;
    case SDLK_RIGHT: case SDLK_KP6: return 14;
    case SDLK_KP7: return 15;
    case SDLK_KP9: return 16;
    case SDLK_KP1: return 17;
    case SDLK_KP3: return 18;
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_x: return 1;
    case SDLK_SPACE: case SDLK_c: return 2;
    case SDLK_BACKSPACE: case SDLK_z: return 0;
    case SDLK_v: return 3;
    case SDLK_ESCAPE: case SDLK_m: return 8;
    case SDLK_TAB: case SDLK_s: return 9;
    case SDLK_PAGEUP: case SDLK_l: return 4;
    case SDLK_PAGEDOWN: case SDLK_r: return 5;
    default: return NO_BUTTON;
    }
}

// Keys are alternative labels for one button: the button is down while any
// of its keys is, so letting go of Return while X is still held keeps button 1
// held. A key already down is a window-system repeat and is not a new press.
bool key_down[SDLK_LAST];
int keys_holding[BUTTON_COUNT];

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
    if (key_down[key] == pressed)
        return 0;
    key_down[key] = pressed;
    keys_holding[button] += pressed ? 1 : -1;
    // Only the first key down and the last key up move the button.
    if (keys_holding[button] != (pressed ? 1 : 0))
        return 0;
    make_joy_button_event(event, button, pressed);
    return 1;
}

void platform_reset_keyboard()
{
    std::memset(key_down, 0, sizeof key_down);
    std::memset(keys_holding, 0, sizeof keys_holding);
}
