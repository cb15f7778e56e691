// The handheld's play, headless and scripted: the real program's start, the
// splash, the options, a move of SOUTH answered by the computer, a screenshot
// saved from the options and the way out through "Exit". The buttons are
// joystick events of the handheld's numbering, time is a clock that only the
// game's own polls and pauses move, and the screen is SDL's dummy driver, so
// the same session runs unchanged on the build machine and under an emulator.
//
// The screenshot must show, pixel for pixel, the game screen that the game's
// own code draws for that play. With --compare it must also equal a screenshot
// of this session saved elsewhere (the build machine's, for a cross build);
// --save keeps a copy of it.
//
// Usage: handheld_session RUN_FOLDER [--save OUT.png] [--compare REFERENCE.png]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_loop.h"
#include "app/startup.h"
#include "cpu/cpu_turn.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "input_script.h"
#include "platform/joy_buttons.h"
#include "platform/platform.h"
#include "rules/game_state.h"
#include "rules/live_game.h"

namespace fs = std::filesystem;

namespace {

// Presses this far apart, well past the 200 ms in which the game ignores a
// button pressed again; each is released after HOLD_MS.
constexpr uint32_t GAP_MS = 400;
constexpr uint32_t HOLD_MS = 50;
// Past this much play time the session has gone wrong.
constexpr uint64_t LIMIT_MS = 600000;

const std::vector<int> script = {
    JOY_X,                                                        // ends the splash
    JOY_X,                                                        // "Back to game"
    JOY_RIGHT, JOY_X,                                             // SOUTH plays column 1
    JOY_MENU, JOY_UP, JOY_UP, JOY_UP, JOY_UP, JOY_X,              // "Save Screenshot"
    JOY_MENU, JOY_DOWN, JOY_DOWN, JOY_DOWN, JOY_DOWN, JOY_DOWN, JOY_DOWN, JOY_X, // "Exit"
    JOY_X,                                                        // confirms
};

uint64_t now_us;
input_script player;
bool script_done;

std::string save_to, compare_with;
fs::path work;

[[noreturn]] void finish(int status)
{
    if (chdir("/") == 0 && !work.empty())
        fs::remove_all(work);
    exit(status);
}

// The game reads the clock only when it polls its input, which is when the
// script's next step may come.
uint32_t session_ticks_ms()
{
    now_us += 10000;
    if (now_us / 1000 > LIMIT_MS) {
        fprintf(stderr, "the session did not end: %s\n",
                script_done ? "every press made" : "presses left");
        finish(1);
    }
    player.run_due((uint32_t)(now_us / 1000));
    return (uint32_t)(now_us / 1000);
}

void session_pause_us(uint32_t us)
{
    now_us += us;
}

void centred_stick(int16_t *x, int16_t *y)
{
    *x = 0;
    *y = 0;
}

uint8_t stylus_up(int *x, int *y)
{
    *x = 0;
    *y = 0;
    return 0;
}

void no_launcher() {}

void read_rgb(const SDL_Surface *picture, int x, int y, uint8_t rgb[3])
{
    const uint8_t *p = (const uint8_t *)picture->pixels + y * picture->pitch +
                       x * picture->format->BytesPerPixel;
    uint32_t value = 0;
    for (int i = 0; i < picture->format->BytesPerPixel; ++i)
        value |= (uint32_t)p[i] << (8 * i);
    SDL_GetRGB(value, picture->format, &rgb[0], &rgb[1], &rgb[2]);
}

// Counts the pixels where the picture differs from `want` (x, y, rgb), naming the first few.
template <typename Want> int count_differences(const SDL_Surface *picture, const char *what, Want want)
{
    int differing = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            uint8_t got[3], expected[3];
            read_rgb(picture, x, y, got);
            want(x, y, expected);
            if (got[0] == expected[0] && got[1] == expected[1] && got[2] == expected[2])
                continue;
            if (differing++ < 5)
                fprintf(stderr, "pixel (%d, %d): screenshot (%d, %d, %d), %s (%d, %d, %d)\n", x, y,
                        got[0], got[1], got[2], what, expected[0], expected[1], expected[2]);
        }
    }
    return differing;
}

// The way out of the game: SDL has been shut down and the screenshot is on disk.
void session_leave(int status)
{
    if (status != 0) {
        fprintf(stderr, "the game ended with status %d\n", status);
        finish(1);
    }
    if (!script_done) {
        fprintf(stderr, "the game ended before the script did\n");
        finish(1);
    }
    SDL_Surface *shot = IMG_Load("scr/screenshot_0.png");
    if (!shot || shot->w != SCREEN_WIDTH || shot->h != SCREEN_HEIGHT) {
        fprintf(stderr, "no 320x240 screenshot: %s\n", shot ? "wrong size" : IMG_GetError());
        finish(1);
    }
    if (!save_to.empty())
        fs::copy_file("scr/screenshot_0.png", save_to, fs::copy_options::overwrite_existing);

    // The same play drawn by the game's own code, from the same start and the
    // same coin tosses of the search.
    platform.ticks_ms = [] { return (uint32_t)(now_us / 1000); };
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !(screen = platform_set_video_mode())) {
        fprintf(stderr, "cannot open a screen: %s\n", SDL_GetError());
        finish(1);
    }
    srand(1);
    remove("mancala.sav"); // the session's game kept: the same play is drawn from a new game
    set_defaults();
    cursor_right();
    human_move();
    while (cpu_to_move() && cpu_turn()) {
    }
    draw_game();
    const SDL_PixelFormat *format = screen->format;
    int differing = count_differences(shot, "game screen", [format](int x, int y, uint8_t rgb[3]) {
        const uint16_t p = *pixel_address(x, y);
        rgb[0] = (uint8_t)(((p & format->Rmask) >> format->Rshift) << 3);
        rgb[1] = (uint8_t)(((p & format->Gmask) >> format->Gshift) << 2);
        rgb[2] = (uint8_t)(((p & format->Bmask) >> format->Bshift) << 3);
    });
    printf("pits:");
    for (int pit : game_state.pits)
        printf(" %d", pit);
    printf("; %d of %d pixels differ from the game screen\n", differing,
           SCREEN_WIDTH * SCREEN_HEIGHT);

    if (!compare_with.empty()) {
        SDL_Surface *reference = IMG_Load(compare_with.c_str());
        if (!reference || reference->w != SCREEN_WIDTH || reference->h != SCREEN_HEIGHT) {
            fprintf(stderr, "no 320x240 picture in %s\n", compare_with.c_str());
            finish(1);
        }
        const int from_reference = count_differences(
            shot, "reference", [reference](int x, int y, uint8_t rgb[3]) { read_rgb(reference, x, y, rgb); });
        printf("%d of %d pixels differ from %s\n", from_reference, SCREEN_WIDTH * SCREEN_HEIGHT,
               compare_with.c_str());
        differing += from_reference;
    }
    finish(differing ? 1 : 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s RUN_FOLDER [--save OUT.png] [--compare REFERENCE.png]\n", argv[0]);
        return 2;
    }
    const fs::path run_folder = fs::absolute(argv[1]);
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--save") {
            save_to = fs::absolute(argv[i + 1]).string();
        } else if (option == "--compare") {
            compare_with = fs::absolute(argv[i + 1]).string();
        } else {
            fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }

    // A fresh copy of the run folder's pictures, sounds and help text: no
    // saved settings, no screenshots yet.
    char work_template[] = "/tmp/mancala-session-XXXXXX";
    if (!mkdtemp(work_template)) {
        perror("mkdtemp");
        return 2;
    }
    work = work_template;
    for (const char *part : {"images", "splash.png", "board.png", "help.png", "background.png", "help.txt",
                             "sounds"})
        fs::copy(run_folder / part, work / part, fs::copy_options::recursive);
    fs::create_directory(work / "scr");
    if (chdir(work.c_str()) != 0) {
        perror(work.c_str());
        finish(2);
    }

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1); // the moves sound, into nowhere
    player.set_stylus = [](uint8_t, int, int) {}; // the session uses buttons only
    player.click_in_turn(GAP_MS, script, GAP_MS, HOLD_MS, [] { script_done = true; });
    platform.ticks_ms = session_ticks_ms;
    platform.pause_us = session_pause_us;
    platform.read_stick = centred_stick;
    platform.mouse_state = stylus_up;
    platform.leave = session_leave;
    platform.start_launcher = no_launcher;
    start_program(); // leaves only through session_leave
    return 1;
}
