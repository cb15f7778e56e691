// The scripted player's hands: what a player does to the handheld, as steps
// that come due on the test's clock. Buttons are the handheld's joystick
// buttons (platform/joy_buttons.h), pushed as the events the handheld sends;
// the stylus is a state the test's mouse seam reads. The loop tests, the
// whole games, the undo games and the handheld session all play through it.
//
// Steps run in time order, those of the same time in the order they were
// given, when the test tells the script the time (at each poll of the game).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/joy_buttons.h"
#include "platform/platform.h"

// Pushes a press or release of a handheld button onto SDL's queue.
inline void push_joy_button(int button, bool pressed)
{
    SDL_Event event;
    make_joy_button_event(&event, button, pressed ? 1 : 0);
    SDL_PushEvent(&event);
}

class input_script {
public:
    // Where the stylus goes: the test's mouse seam (buttons as SDL reports them).
    std::function<void(uint8_t buttons, int x, int y)> set_stylus;

    void at(uint32_t ms, std::function<void()> step)
    {
        auto later = std::upper_bound(steps.begin(), steps.end(), ms,
                                      [](uint32_t t, const timed_step &s) { return t < s.first; });
        steps.insert(later, {ms, std::move(step)});
    }

    // A step ms after the time the script was last told.
    void after(uint32_t ms, std::function<void()> step) { at(now_ms + ms, std::move(step)); }

    void press(uint32_t ms, int button)
    {
        at(ms, [button] { push_joy_button(button, true); });
    }

    void release(uint32_t ms, int button)
    {
        at(ms, [button] { push_joy_button(button, false); });
    }

    // A short press: down at ms, up hold_ms later.
    void click(uint32_t ms, int button, uint32_t hold_ms = 30)
    {
        press(ms, button);
        release(ms + hold_ms, button);
    }

    // Button after button: each pressed at the first poll at least gap_ms
    // after the one before it (the first at from_ms) and held hold_ms, the way
    // a player waits for each press to show before the next, even when the
    // game was busy meanwhile. `done` runs as the last button goes down.
    void click_in_turn(uint32_t from_ms, std::vector<int> buttons, uint32_t gap_ms,
                       uint32_t hold_ms, std::function<void()> done = nullptr)
    {
        if (buttons.empty()) {
            if (done)
                done();
            return;
        }
        at(from_ms, [this, buttons, gap_ms, hold_ms, done]() mutable {
            const int button = buttons.front();
            buttons.erase(buttons.begin());
            push_joy_button(button, true);
            at(now_ms + hold_ms, [button] { push_joy_button(button, false); });
            if (!buttons.empty())
                click_in_turn(now_ms + gap_ms, std::move(buttons), gap_ms, hold_ms, done);
            else if (done)
                done();
        });
    }

    void stylus_at(uint32_t ms, int x, int y)
    {
        at(ms, [this, x, y] {
            last_x = x;
            last_y = y;
            set_stylus(SDL_BUTTON(1), x, y);
        });
    }

    void stylus_up(uint32_t ms)
    {
        at(ms, [this] { set_stylus(0, last_x, last_y); });
    }

    // Down and up again 50 ms later without moving: a tap.
    void tap(uint32_t ms, int x, int y)
    {
        stylus_at(ms, x, y);
        stylus_up(ms + 50);
    }

    // A quick stroke from one point to another, lifted 10 ms after it arrives.
    void swipe(uint32_t ms, int x0, int y0, int x1, int y1)
    {
        stylus_at(ms, x0, y0);
        stylus_at(ms + 50, x1, y1);
        stylus_up(ms + 60);
    }

    // Runs every step whose time has come; steps may add steps.
    void run_due(uint32_t ms)
    {
        now_ms = ms;
        while (!steps.empty() && steps.front().first <= ms) {
            auto step = std::move(steps.front().second);
            steps.erase(steps.begin());
            step();
        }
    }

    // Steps given and not yet run.
    size_t steps_left() const { return steps.size(); }

private:
    using timed_step = std::pair<uint32_t, std::function<void()>>;
    std::vector<timed_step> steps; // not yet run, in time order
    uint32_t now_ms = 0;
    int last_x = 0, last_y = 0;
};
