// What the handheld provides and a desktop lacks, behind one small layer:
// time and pauses, the analog stick, the touch screen (read as the mouse),
// the video surface and how a frame reaches the display, the keyboard
// standing in for the handheld's buttons, and the hand-back to the launcher.
//
// Time, pauses, the stick, the mouse and the process exit are reached through
// the `platform` record of function pointers so that tests can replace them.
#pragma once

#include <stdint.h>

struct SDL_Surface;
struct SDL_Rect;
struct _SDL_Joystick;
union SDL_Event;

struct platform_seams {
    uint32_t (*ticks_ms)();                     // milliseconds since SDL started (SDL_GetTicks)
    void (*pause_us)(uint32_t us);              // usleep, SDL_Delay and sleep all come here
    void (*read_stick)(int16_t *x, int16_t *y); // axes 0 and 1 of joystick 0; centred when absent
    uint8_t (*mouse_state)(int *x, int *y);     // buttons and position in screen pixels (320x240)
    void (*leave)(int status);                  // ends the process: exit(status)
    void (*start_launcher)();                   // chdir + execl of the handheld menu; returns on failure
    // Shows these rectangles of the finished screen on the display (platform_present_rects).
    void (*present)(SDL_Surface *surface, const SDL_Rect *rects, int count);
    int (*sync_file)(int fd);                   // fsync: the file's data is on the card; 0 when done
};

extern platform_seams platform;

// Joystick device 0, opened at start-up; null when none is present (the stick
// then reads as centred).
extern _SDL_Joystick *joystick;

// The program's only way out: shuts SDL down, then `leave`. Only a test's
// replacement of `leave` comes back, and it throws instead.
void quit_program(int status) __attribute__((noreturn));

// Puts back the real functions (tests that replaced some call this to restore them).
void platform_use_defaults();

// Starts SDL with video and the joystick: joystick buttons arrive as events,
// stick and mouse motion are read as states instead, joystick 0 is opened if
// there is one. 0 when SDL or its video cannot start.
int platform_start();

// What went wrong last, for the message when the start fails.
const char *platform_error();

// Whole factor by which the window shows the 320x240 screen (1 on the handheld).
const int WINDOW_SCALE = MANCALA_WINDOW_SCALE;

// Opens the display and returns the 320x240 16-bit surface every drawing routine
// writes. With a scale above 1 that is an off-screen 5-6-5 surface and the window
// is larger; null on failure. A later call, after SDL_Quit too, frees the
// off-screen surface it gave before.
SDL_Surface *platform_set_video_mode();

// Presents only these rectangles of the screen (SDL_UpdateRects), scaled into
// the window; the rest of the display keeps what it showed.
void platform_present_rects(SDL_Surface *surface, const SDL_Rect *rects, int count);

// Counts the video modes opened: a new one shows nothing of what was presented before.
extern int video_mode_generation;

// Shows or hides the mouse pointer: hidden on the handheld, kept on a desktop
// where the mouse stands in for the stylus.
void platform_hide_cursor();

// The joystick-0 button event the handheld reports for a press or release of `button`.
void make_joy_button_event(SDL_Event *event, int button, int pressed);

// Remembers a stylus press found in SDL's mouse button events until the next
// read of the mouse state, which then reports it held even if it is up again.
void platform_note_mouse_event(const SDL_Event *event);

// Turns a desktop key event into the joystick button event of the handheld's
// numbering that stands for it, in place. Returns 1 when the event was changed.
// Closing the window ends the program like the menu's "Exit".
int platform_translate_event(SDL_Event *event);

// Forgets which keys are held, as at start-up (every key up, every button free).
void platform_reset_keyboard();
