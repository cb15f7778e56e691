// The desktop's mouse as the stylus: only the left button counts, and a
// click that begins and ends between two polls still reaches the touch
// tracker as one held poll.
#include <gtest/gtest.h>

#include <SDL.h>

#include "input/input.h"
#include "platform/platform.h"
#include "test_support.h"
#include "platform/joy_buttons.h"

namespace {

void push_mouse_button(int button, bool pressed, int x, int y)
{
    SDL_Event event{};
    event.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.which = 0;
    event.button.button = (uint8_t)button;
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = (uint16_t)(x * WINDOW_SCALE);
    event.button.y = (uint16_t)(y * WINDOW_SCALE);
    SDL_PushEvent(&event);
}

struct click_case {
    const char *name;
    int button;
    bool behind_a_key; // a button event queued first, so the poll's own event is not the click
    uint16_t held_touch, lift_touch;
};

void PrintTo(const click_case &c, std::ostream *os)
{
    *os << c.name;
}

// The real mouse reader on SDL's dummy driver, whose mouse state never shows
// a button down: whatever is held comes from the queued button events.
class mouse_click : public input_test, public testing::WithParamInterface<click_case> {
protected:
    void SetUp() override
    {
        input_test::SetUp();
        platform_use_defaults();
        auto real_mouse_state = platform.mouse_state;
        install_fake_platform();
        platform.mouse_state = real_mouse_state;
    }
};

#ifdef MANCALA_HANDHELD
constexpr bool ANY_BUTTON_IS_THE_STYLUS = true; // the touch screen is all the handheld's mouse
#else
constexpr bool ANY_BUTTON_IS_THE_STYLUS = false;
#endif

TEST_P(mouse_click, click_between_two_polls)
{
    click_case c = GetParam();
    if (ANY_BUTTON_IS_THE_STYLUS) {
        c.held_touch = TOUCH_DOWN;
        c.lift_touch = TOUCH_UP | TOUCH_TAP;
    }
    input_sample sample;
    sample_input(&sample); // idle
    if (c.behind_a_key)
        push_button(JOY_SELECT, true);
    push_mouse_button(c.button, true, 100, 120);
    push_mouse_button(c.button, false, 100, 120);
    sample_input(&sample);
    EXPECT_EQ(sample.touch, c.held_touch);
    if (c.held_touch) {
        EXPECT_EQ(sample.touch_x, 100);
        EXPECT_EQ(sample.touch_y, 120);
    }
    sample_input(&sample);
    EXPECT_EQ(sample.touch, c.lift_touch);
    sample_input(&sample);
    EXPECT_EQ(sample.touch, 0);
}

INSTANTIATE_TEST_SUITE_P(
    mouse, mouse_click,
    testing::Values(
        click_case{"left", SDL_BUTTON_LEFT, false, TOUCH_DOWN, TOUCH_UP | TOUCH_TAP},
        click_case{"left_behind_a_key", SDL_BUTTON_LEFT, true, TOUCH_DOWN, TOUCH_UP | TOUCH_TAP},
        click_case{"right", SDL_BUTTON_RIGHT, false, 0, 0},
        click_case{"middle", SDL_BUTTON_MIDDLE, false, 0, 0},
        click_case{"wheel_up", SDL_BUTTON_WHEELUP, false, 0, 0},
        click_case{"wheel_down_behind_a_key", SDL_BUTTON_WHEELDOWN, true, 0, 0}),
    [](const testing::TestParamInfo<click_case> &info) { return std::string(info.param.name); });

// A click made while the game could not answer is absorbed with the rest.
TEST_F(mouse_click, click_absorbed_while_the_game_was_busy_is_no_tap)
{
    push_mouse_button(SDL_BUTTON_LEFT, true, 100, 120);
    push_mouse_button(SDL_BUTTON_LEFT, false, 100, 120);
    absorb_input();
    input_sample sample;
    for (int i = 0; i < 3; ++i) {
        sample_input(&sample);
        EXPECT_EQ(sample.touch & (TOUCH_TAP | SWIPE_UP | SWIPE_DOWN | SWIPE_LEFT | SWIPE_RIGHT), 0)
            << "poll " << i;
    }
}

} // namespace
