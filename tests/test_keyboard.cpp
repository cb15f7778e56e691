// The desktop keyboard standing in for the handheld's buttons, seen through the mask.
#include <gtest/gtest.h>

#include <SDL.h>

#include "input/input.h"
#include "platform/platform.h"
#include "test_support.h"

namespace {

// Queues made-up SDL key events and checks the button mask that poll() returns for them. push_key
// fills in type, state and key symbol and puts the event at the end of SDL's queue; a poll takes
// one event, so a test that queues several must poll once for each before the mask is final. A
// table covers press and release of single keys. The other tests cover what the table can't show:
// keys that share a button, a diagonal over an arrow, a repeated key-down, the stick, draining and
// the translation call by itself.
void push_key(SDLKey key, bool pressed)
{
    SDL_Event event{};
    event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

using KeyboardTest = input_test;

// A mask of 0 stands for a key that must act as no button at all.
struct key_case {
    SDLKey key;
    uint32_t mask;
    const char *key_name; // the key's constant as written in the table
};

// #key takes the argument as written, before macro expansion, so a failure names SDLK_KP8 rather
// than its number.
#define KEY(key, mask) key_case{key, mask, #key}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// key_case; otherwise a failing row prints as raw bytes.
void PrintTo(const key_case &c, std::ostream *os)
{
    *os << c.key_name << " gives 0x" << std::hex << c.mask;
}

class KeyMapTest : public KeyboardTest, public testing::WithParamInterface<key_case> {};

TEST_P(KeyMapTest, KeyActsAsItsButton)
{
    const key_case c = GetParam();
    push_key(c.key, true);
    // One poll for the one event queued. A numpad corner such as SDLK_KP7 sets two bits from a
    // single press, and its single release must clear both.
    EXPECT_EQ(poll(), c.mask) << SDL_GetKeyName(c.key);
    push_key(c.key, false);
    EXPECT_EQ(poll(), 0u) << SDL_GetKeyName(c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapTest,
    testing::Values(KEY(SDLK_UP, BTN_UP), KEY(SDLK_KP8, BTN_UP),
                    KEY(SDLK_DOWN, BTN_DOWN), KEY(SDLK_KP2, BTN_DOWN),
                    KEY(SDLK_LEFT, BTN_LEFT), KEY(SDLK_KP4, BTN_LEFT),
                    KEY(SDLK_RIGHT, BTN_RIGHT), KEY(SDLK_KP6, BTN_RIGHT),
                    KEY(SDLK_KP7, BTN_UP | BTN_LEFT), KEY(SDLK_KP9, BTN_UP | BTN_RIGHT),
                    KEY(SDLK_KP1, BTN_DOWN | BTN_LEFT),
                    KEY(SDLK_KP3, BTN_DOWN | BTN_RIGHT),
                    KEY(SDLK_RETURN, BTN_X), KEY(SDLK_KP_ENTER, BTN_X),
                    KEY(SDLK_x, BTN_X), KEY(SDLK_SPACE, BTN_B2),
                    KEY(SDLK_c, BTN_B2), KEY(SDLK_BACKSPACE, BTN_B0),
                    KEY(SDLK_z, BTN_B0), KEY(SDLK_v, BTN_B3),
                    KEY(SDLK_ESCAPE, BTN_MENU), KEY(SDLK_m, BTN_MENU),
                    KEY(SDLK_TAB, BTN_SELECT), KEY(SDLK_s, BTN_SELECT),
                    KEY(SDLK_PAGEUP, BTN_B4), KEY(SDLK_l, BTN_B4),
                    KEY(SDLK_PAGEDOWN, BTN_B5), KEY(SDLK_r, BTN_B5),
                    KEY(SDLK_PLUS, BTN_VOLUME_UP), KEY(SDLK_EQUALS, BTN_VOLUME_UP),
                    KEY(SDLK_KP_PLUS, BTN_VOLUME_UP), KEY(SDLK_MINUS, BTN_VOLUME_DOWN),
                    KEY(SDLK_KP_MINUS, BTN_VOLUME_DOWN), KEY(SDLK_w, BTN_WORTHS),
                    KEY(SDLK_a, 0), KEY(SDLK_KP5, 0), KEY(SDLK_F1, 0)));

TEST_F(KeyboardTest, TranslationIsInPlaceAndLeavesOtherEventsAlone)
{
    SDL_Event event{};
    // key.state stays zero here, which is SDL_RELEASED, yet the result must say SDL_PRESSED: the
    // state has to follow from the event type.
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_KP9;
    EXPECT_EQ(platform_translate_event(&event), 1);
    EXPECT_EQ(event.type, SDL_JOYBUTTONDOWN);
    EXPECT_EQ(event.jbutton.which, 0);
    // Button 16 is the up-right diagonal, so KP9 goes through the same expansion to BTN_UP |
    // BTN_RIGHT as the real button.
    EXPECT_EQ(event.jbutton.button, 16);
    EXPECT_EQ(event.jbutton.state, SDL_PRESSED);
    // SDL_Event is a union, so the translation has overwritten the key fields; a fresh event is
    // needed before filling them in again.
    event = SDL_Event{};
    event.type = SDL_KEYUP;
    event.key.keysym.sym = SDLK_KP9;
    EXPECT_EQ(platform_translate_event(&event), 1);
    EXPECT_EQ(event.type, SDL_JOYBUTTONUP);
    EXPECT_EQ(event.jbutton.button, 16);
    EXPECT_EQ(event.jbutton.state, SDL_RELEASED);

    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_EQ(platform_translate_event(&event), 0);
    EXPECT_EQ(event.type, SDL_MOUSEBUTTONDOWN);
}

TEST_F(KeyboardTest, ButtonStaysHeldWhileAnotherOfItsKeysIsDown)
{
    // Both keys map to BTN_X. The third poll takes the release of RETURN, which must not clear the
    // bit because x is down; only the fourth, the release of the last key, does.
    push_key(SDLK_RETURN, true);
    push_key(SDLK_x, true);
    push_key(SDLK_RETURN, false);
    push_key(SDLK_x, false);
    EXPECT_EQ(poll(), BTN_X);
    EXPECT_EQ(poll(), BTN_X);
    EXPECT_EQ(poll(), BTN_X); // X is still down
    EXPECT_EQ(poll(), 0u);
}

TEST_F(KeyboardTest, DiagonalKeyReleasedWhileArrowHeldLeavesTheArrow)
{
    push_key(SDLK_UP, true);
    push_key(SDLK_KP9, true);
    push_key(SDLK_KP9, false);
    // Takes the arrow's press; the diagonal arrives with the next poll. Its release then removes
    // RIGHT but not UP, which the arrow still holds.
    poll();
    EXPECT_EQ(poll(), BTN_UP | BTN_RIGHT);
    EXPECT_EQ(poll(), BTN_UP);
    push_key(SDLK_UP, false);
    EXPECT_EQ(poll(), 0u);
}

TEST_F(KeyboardTest, RepeatedKeyDownIsNotANewPressAndOneReleaseEndsIt)
{
    // Keys are held or not held, not counted: two downs followed by one up must end at 0.
    push_key(SDLK_SPACE, true);
    push_key(SDLK_SPACE, true); // what a window system's auto-repeat would send
    push_key(SDLK_SPACE, false);
    EXPECT_EQ(poll(), BTN_B2);
    EXPECT_EQ(poll(), BTN_B2);
    EXPECT_EQ(poll(), 0u);
}

TEST_F(KeyboardTest, KeyAndStickDriveTheSameButton)
{
    // No event is pushed for the stick; its position alone gives UP. After the key's release the
    // mask stays 0 with the stick still deflected, so an unchanged position doesn't press the
    // button again.
    fake.stick_y = -20000;
    EXPECT_EQ(poll(), BTN_UP);
    push_key(SDLK_UP, true);
    push_key(SDLK_UP, false);
    poll();
    EXPECT_EQ(poll(), 0u); // like a real button: either release clears the shared bit
    fake.stick_y = 0;
    EXPECT_EQ(poll(), 0u);
}

TEST_F(KeyboardTest, DrainWaitsForTheKeyRelease)
{
    push_key(SDLK_ESCAPE, true);
    ASSERT_EQ(poll(), BTN_MENU);
    // The drain has three events to take: a whole TAB tap, which is lost, and the release it waits
    // for. No poll of it comes up empty, so no pause is recorded.
    push_key(SDLK_TAB, true);
    push_key(SDLK_TAB, false);
    push_key(SDLK_ESCAPE, false);
    drain_input();
    EXPECT_EQ(poll(), 0u);
    EXPECT_TRUE(fake.pauses_us.empty());
}

TEST_F(KeyboardTest, WindowSystemKeyRepeatIsOff)
{
    // Starting from -1 makes sure the 0 was written by the call; in SDL a delay of 0 means that
    // repeat is disabled.
    int delay = -1, interval = -1;
    SDL_GetKeyRepeat(&delay, &interval);
    EXPECT_EQ(delay, 0);
}

} // namespace
