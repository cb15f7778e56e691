#include "platform/platform.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

uint32_t real_ticks_ms()
{
    return SDL_GetTicks();
}

void real_pause_us(uint32_t us)
{
    // usleep may refuse a million microseconds or more; whole seconds go to sleep.
    if (us >= 1000000)
        sleep(us / 1000000);
    usleep(us % 1000000);
}

void real_read_stick(int16_t *x, int16_t *y)
{
    *x = 0;
    *y = 0;
    if (!joystick)
        return;
    SDL_JoystickUpdate();
    *x = SDL_JoystickGetAxis(joystick, 0);
    *y = SDL_JoystickGetAxis(joystick, 1);
}

#ifdef MANCALA_HANDHELD
constexpr uint8_t STYLUS_BUTTONS = 0xff; // the touch screen, whatever button it reports
#else
constexpr uint8_t STYLUS_BUTTONS = SDL_BUTTON_LMASK; // not the right button, not the wheel
#endif

// A stylus press seen in SDL's mouse button events since the last read, and where.
bool press_seen;
int press_x, press_y;

uint8_t real_mouse_state(int *x, int *y)
{
    // A click shorter than one poll leaves SDL's mouse state up again; its
    // button events still tell of it, so it reaches the touch tracker as one held poll.
    SDL_Event events[16];
    int count;
    while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT,
                                   SDL_MOUSEBUTTONDOWNMASK | SDL_MOUSEBUTTONUPMASK)) > 0)
        for (int i = 0; i < count; ++i)
            platform_note_mouse_event(&events[i]);
    uint8_t buttons = SDL_GetMouseState(x, y) & STYLUS_BUTTONS;
    if (!buttons && press_seen) {
        buttons = SDL_BUTTON_LMASK;
        *x = press_x;
        *y = press_y;
    }
    press_seen = false;
    *x /= WINDOW_SCALE;
    *y /= WINDOW_SCALE;
    return buttons;
}

void real_leave(int status)
{
    exit(status);
}

void real_start_launcher()
{
    if (chdir("/usr/gp2x") != 0)
        return;
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", (char *)nullptr);
}

SDL_Surface *window; // the display itself; equals the screen when unscaled

} // namespace

SDL_Joystick *joystick;

void quit_program(int status)
{
    SDL_Quit();
    platform.leave(status);
    abort();
}

const platform_seams real_platform = {real_ticks_ms, real_pause_us, real_read_stick,
                                      real_mouse_state, real_leave, real_start_launcher,
                                      fsync};

platform_seams platform = real_platform;

void platform_use_defaults()
{
    platform = real_platform;
}

SDL_Surface *platform_set_video_mode()
{
    window = SDL_SetVideoMode(320 * WINDOW_SCALE, 240 * WINDOW_SCALE, 16, SDL_SWSURFACE);
    if (!window || WINDOW_SCALE == 1)
        return window;
    SDL_WM_SetCaption("Mancala", "Mancala");
    // The game draws into a 5-6-5 surface of the handheld's size; only presenting scales it.
    return SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
}

void platform_present(SDL_Surface *surface)
{
    if (!surface)
        return;
    if (surface == window || !window) {
        SDL_Flip(surface);
        return;
    }
    // Whole-factor scaling: each screen pixel becomes a WINDOW_SCALE square.
    // The window was asked for 16 bits a pixel, which SDL always grants.
    const SDL_PixelFormat *from = surface->format;
    const SDL_PixelFormat *to = window->format;
    const bool same_format = from->Rmask == to->Rmask && from->Gmask == to->Gmask &&
                             from->Bmask == to->Bmask && to->BytesPerPixel == 2;
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) < 0)
        return;
    for (int y = 0; y < 240; ++y) {
        const uint16_t *src = (const uint16_t *)((const uint8_t *)surface->pixels + y * surface->pitch);
        for (int sy = 0; sy < WINDOW_SCALE; ++sy) {
            uint16_t *dst = (uint16_t *)((uint8_t *)window->pixels +
                                         (y * WINDOW_SCALE + sy) * window->pitch);
            for (int x = 0; x < 320; ++x) {
                uint16_t p = src[x];
                if (!same_format) {
                    uint8_t r, g, b;
                    SDL_GetRGB(p, surface->format, &r, &g, &b);
                    p = (uint16_t)SDL_MapRGB(window->format, r, g, b);
                }
                for (int sx = 0; sx < WINDOW_SCALE; ++sx)
                    *dst++ = p;
            }
        }
    }
    if (SDL_MUSTLOCK(window))
        SDL_UnlockSurface(window);
    SDL_Flip(window);
}

void platform_note_mouse_event(const SDL_Event *event)
{
    if (event->type != SDL_MOUSEBUTTONDOWN)
        return;
    const int button = event->button.button;
    if (button < 1 || button > 8 || !(SDL_BUTTON(button) & STYLUS_BUTTONS))
        return;
    press_seen = true;
    press_x = event->button.x;
    press_y = event->button.y;
}

void make_joy_button_event(SDL_Event *event, int button, int pressed)
{
    SDL_Event joy;
    joy.jbutton.type = pressed ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    joy.jbutton.which = 0;
    joy.jbutton.button = (Uint8)button;
    joy.jbutton.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    *event = joy;
}

void platform_hide_cursor()
{
#ifdef MANCALA_HANDHELD
    SDL_ShowCursor(SDL_DISABLE);
#endif
}
