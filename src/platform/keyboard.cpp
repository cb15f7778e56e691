// The desktop's keyboard as the handheld's buttons: each key event becomes
// the joystick button event the handheld would have sent, so the button mask
// and every screen's repeat and release rules apply to keys unchanged.

#include <SDL.h>

#include "platform/joy_buttons.h"
#include "platform/platform.h"

namespace {

constexpr int NO_BUTTON = -1;

int button_of_key(SDLKey key)
{
    switch (key) {
    case SDLK_UP: case SDLK_KP8: return JOY_UP;
    case SDLK_DOWN: case SDLK_KP2: return JOY_DOWN;
    case SDLK_LEFT: case SDLK_KP4: return JOY_LEFT;
    case SDLK_RIGHT: case SDLK_KP6: return JOY_RIGHT;
    case SDLK_KP7: return JOY_UP_LEFT;
    case SDLK_KP9: return JOY_UP_RIGHT;
    case SDLK_KP1: return JOY_DOWN_LEFT;
    case SDLK_KP3: return JOY_DOWN_RIGHT;
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_x: return JOY_X;
    case SDLK_SPACE: case SDLK_c: return JOY_B2;
    case SDLK_BACKSPACE: case SDLK_z: return JOY_B0;
    case SDLK_v: return JOY_B3;
    case SDLK_ESCAPE: case SDLK_m: return JOY_MENU;
    case SDLK_TAB: case SDLK_s: return JOY_SELECT;
    case SDLK_PAGEUP: case SDLK_l: return JOY_B4;
    case SDLK_PAGEDOWN: case SDLK_r: return JOY_B5;
    // '+' shares its key with '=' on many layouts.
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return JOY_VOLUME_UP;
    case SDLK_MINUS: case SDLK_KP_MINUS: return JOY_VOLUME_DOWN;
    case SDLK_w: return JOY_WORTHS;
    default: return NO_BUTTON;
    }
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
    keys = held_keys{};
}
