// Drives the game's modal loops headless: the scripted player's input
// (support/input_script.h) given the fake clock's time at every poll, an
// observer called at every poll, and a deadline at which the clock throws so
// that a loop that never returns ends.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "input/input.h"
#include "input_script.h"
#include "platform/joy_buttons.h"
#include "platform/platform.h"
#include "rules/game_state.h"
#include "test_pictures.h"
#include "test_support.h"
#include "ui/help_viewer.h"
#include "ui/options_menu.h"

constexpr uint32_t POLL_MS = 10; // the fake clock moves this much at every poll

// Thrown by the clock once the script's time is up.
struct script_stop {};

struct ui_script_state {
    input_script input; // the player's hands, given the time at every poll
    uint32_t stop_ms = UINT32_MAX;
    std::function<void()> on_poll; // sees the game as the loop left it before this poll
};

inline ui_script_state ui_script;

inline void script_tick()
{
    if (ui_script.on_poll)
        ui_script.on_poll();
    ui_script.input.run_due(fake.now_ms);
    if (fake.now_ms >= ui_script.stop_ms)
        throw script_stop{};
}

// The script's steps, at times on the fake clock.
inline void at(uint32_t ms, std::function<void()> step)
{
    ui_script.input.at(ms, std::move(step));
}

inline void press(uint32_t ms, int button)
{
    ui_script.input.press(ms, button);
}

inline void release(uint32_t ms, int button)
{
    ui_script.input.release(ms, button);
}

inline void click(uint32_t ms, int button, uint32_t hold_ms = 30)
{
    ui_script.input.click(ms, button, hold_ms);
}

inline void stylus_at(uint32_t ms, int x, int y)
{
    ui_script.input.stylus_at(ms, x, y);
}

inline void stylus_up(uint32_t ms)
{
    ui_script.input.stylus_up(ms);
}

inline void tap(uint32_t ms, int x, int y)
{
    ui_script.input.tap(ms, x, y);
}

inline void swipe(uint32_t ms, int x0, int y0, int x1, int y1)
{
    ui_script.input.swipe(ms, x0, y0, x1, y1);
}

// The stylus of the fake platform, where the script puts it.
inline void fake_stylus(uint8_t buttons, int x, int y)
{
    fake.mouse_buttons = buttons;
    fake.mouse_x = x;
    fake.mouse_y = y;
}

inline void stop_at(uint32_t ms)
{
    ui_script.stop_ms = ms;
}

// Runs a loop until it returns or the script's deadline throws.
template <typename Loop> void run_until_stopped(Loop loop)
{
    try {
        loop();
    } catch (const script_stop &) {
    }
}

// A copy of the screen's pixels, to compare what was shown with what is expected.
inline std::vector<uint16_t> screen_pixels()
{
    std::vector<uint16_t> pixels;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            pixels.push_back(*pixel_address(x, y));
    return pixels;
}

// A folder holding every picture the game reads, with a "scr" folder for
// screenshots; the working directory of every test.
inline const std::string &picture_folder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    folder = make_temp_dir(true, true); // kept for every test of the program
    write_test_pictures();
    return folder;
}

// A fresh temporary folder, now the working one, laid out as the program's run
// folder: the pictures of picture_folder() and an empty records folder.
inline void make_run_folder()
{
    const std::string pictures = picture_folder();
    const std::string folder = make_temp_dir(true);
    ASSERT_FALSE(folder.empty());
    std::filesystem::copy(pictures + "/images", "images", std::filesystem::copy_options::recursive);
    for (const char *picture : {"board.png", "background.png", "help.png"})
        std::filesystem::copy_file(pictures + "/" + picture, picture);
    ASSERT_TRUE(std::filesystem::create_directory("records"));
}

// Fresh defaults, fake time that moves POLL_MS per poll, no input held, and
// the script above in charge of the clock.
class ui_test : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_fake_platform();
        open_test_screen();
        select_font_6x10();
        picture_folder();
    }

    void SetUp() override
    {
        install_fake_platform();
        ASSERT_EQ(chdir(picture_folder().c_str()), 0);
        remove("mancala.cfg");
        remove("help.txt");
        remove("mancala.sav"); // each test plays its own game, not one an earlier test kept
        ui_script = ui_script_state{};
        ui_script.input.set_stylus = fake_stylus;
        fake.ms_per_tick_call = POLL_MS;
        fake.on_tick = script_tick;
        flush_events();
        reset_input();
        set_defaults();
        need_redraw = 1;
        forget_help_text();
    }

    void TearDown() override
    {
        fake.on_tick = nullptr;
        remove("mancala.sav");
        flush_events();
        reset_input();
        forget_help_text();
    }
};
