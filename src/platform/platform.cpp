#include "platform/platform.h"
#include "platform/sound.h"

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
const uint8_t STYLUS_BUTTONS = 0xff; // the touch screen, whatever button it reports
#else
const uint8_t STYLUS_BUTTONS = SDL_BUTTON_LMASK; // not the right button, not the wheel
#endif

// What this layer keeps of the display and the stylus between calls.
struct device_state {
    SDL_Surface *window; // the display itself; equals the screen when unscaled
    // The screen drawn into when the window is scaled. SDL_Quit frees the window
    // but not this, so a new video mode frees the one before.
    SDL_Surface *off_screen;
    // A stylus press seen in SDL's mouse button events since the last read, and where.
    bool press_seen;
    int press_x, press_y;
};

device_state devices;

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
    if (!buttons && devices.press_seen) {
        buttons = SDL_BUTTON_LMASK;
        *x = devices.press_x;
        *y = devices.press_y;
    }
    devices.press_seen = false;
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
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", (char *)NULL);
}

} // namespace

SDL_Joystick *joystick;

void quit_program(int status)
{
    close_sound();
    SDL_Quit();
    platform.leave(status);
    abort();
}

const platform_seams real_platform = {real_ticks_ms,    real_pause_us,       real_read_stick,
                                      real_mouse_state, real_leave,          real_start_launcher,
                                      platform_present_rects, fsync};

platform_seams platform = real_platform;

void platform_use_defaults()
{
    platform = real_platform;
}

int video_mode_generation;

int platform_start()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        return 0;
    SDL_JoystickEventState(SDL_ENABLE);
    // Each poll takes one event, and nothing polls while a move is shown: a
    // stream of stick or mouse motion would fill SDL's queue and push out the
    // button releases behind it. The stick and the stylus are read as states.
    SDL_EventState(SDL_JOYAXISMOTION, SDL_IGNORE);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    joystick = SDL_JoystickOpen(0); // none on a desktop: the stick then reads as centred
    return SDL_InitSubSystem(SDL_INIT_VIDEO) < 0 ? 0 : 1;
}

const char *platform_error()
{
    return SDL_GetError();
}

SDL_Surface *platform_set_video_mode()
{
    ++video_mode_generation;
    devices.window = SDL_SetVideoMode(320 * WINDOW_SCALE, 240 * WINDOW_SCALE, 16, SDL_SWSURFACE);
    if (!devices.window || WINDOW_SCALE == 1)
        return devices.window;
    SDL_WM_SetCaption("Mancala", "Mancala");
    // The game draws into a 5-6-5 surface of the handheld's size; only presenting scales it.
    SDL_FreeSurface(devices.off_screen);
    devices.off_screen =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xF800, 0x07E0, 0x001F, 0);
    return devices.off_screen;
}

namespace {

// Whole-factor scaling of one rectangle: each screen pixel becomes a WINDOW_SCALE square.
void scale_into_window(SDL_Surface *surface, const SDL_Rect &r)
{
    SDL_Surface *window = devices.window;
    const SDL_PixelFormat *from = surface->format;
    const SDL_PixelFormat *to = window->format;
    // The window was asked for 16 bits a pixel, which SDL always grants.
    const bool same_format = from->Rmask == to->Rmask && from->Gmask == to->Gmask &&
                             from->Bmask == to->Bmask && to->BytesPerPixel == 2;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint16_t *src = (const uint16_t *)((const uint8_t *)surface->pixels + y * surface->pitch);
        for (int sy = 0; sy < WINDOW_SCALE; ++sy) {
            uint16_t *dst = (uint16_t *)((uint8_t *)window->pixels +
                                         (y * WINDOW_SCALE + sy) * window->pitch) +
                            r.x * WINDOW_SCALE;
            for (int x = r.x; x < r.x + r.w; ++x) {
                uint16_t p = src[x];
                if (!same_format) {
                    uint8_t red, green, blue;
                    SDL_GetRGB(p, surface->format, &red, &green, &blue);
                    p = (uint16_t)SDL_MapRGB(window->format, red, green, blue);
                }
                for (int sx = 0; sx < WINDOW_SCALE; ++sx)
                    *dst++ = p;
            }
        }
    }
}

} // namespace

void platform_present_rects(SDL_Surface *surface, const SDL_Rect *rects, int count)
{
    if (!surface || count <= 0)
        return;
    if (surface == devices.window || !devices.window) {
        SDL_UpdateRects(surface, count, const_cast<SDL_Rect *>(rects));
        return;
    }
    if (SDL_MUSTLOCK(devices.window) && SDL_LockSurface(devices.window) < 0)
        return;
    for (int i = 0; i < count; ++i)
        scale_into_window(surface, rects[i]);
    if (SDL_MUSTLOCK(devices.window))
        SDL_UnlockSurface(devices.window);
    SDL_Rect scaled[64];
    for (int done = 0; done < count;) {
        const int batch = count - done < 64 ? count - done : 64;
        for (int i = 0; i < batch; ++i) {
            const SDL_Rect &r = rects[done + i];
            scaled[i].x = (Sint16)(r.x * WINDOW_SCALE);
            scaled[i].y = (Sint16)(r.y * WINDOW_SCALE);
            scaled[i].w = (Uint16)(r.w * WINDOW_SCALE);
            scaled[i].h = (Uint16)(r.h * WINDOW_SCALE);
        }
        SDL_UpdateRects(devices.window, batch, scaled);
        done += batch;
    }
}

void platform_note_mouse_event(const SDL_Event *event)
{
    if (event->type != SDL_MOUSEBUTTONDOWN)
        return;
    const int button = event->button.button;
    if (button < 1 || button > 8 || !(SDL_BUTTON(button) & STYLUS_BUTTONS))
        return;
    devices.press_seen = true;
    devices.press_x = event->button.x;
    devices.press_y = event->button.y;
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
