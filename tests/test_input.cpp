// The button mask: one event per poll, the button table, diagonals, the clock,
// and the waiting loops built on the poll.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "input/input.h"
#include "test_support.h"
#include "platform/joy_buttons.h"

namespace {

using InputTest = input_test;

struct button_case {
    int button;
    uint32_t bit;
};

void PrintTo(const button_case &c, std::ostream *os)
{
    *os << "joystick button " << c.button << " gives 0x" << std::hex << c.bit;
}

class ButtonTableTest : public InputTest, public testing::WithParamInterface<button_case> {};

TEST_P(ButtonTableTest, PressReportsItsBitAndReleaseClearsIt)
{
    const button_case c = GetParam();
    push_button(c.button, true);
    input_sample sample;
    EXPECT_EQ(sample_input(&sample), c.bit ? 1 : 0);
    EXPECT_EQ(sample.buttons, c.bit);
    push_button(c.button, false);
    EXPECT_EQ(poll(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonTableTest,
    testing::Values(button_case{0, BTN_B0}, button_case{1, BTN_X}, button_case{2, BTN_B2},
                    button_case{3, BTN_B3}, button_case{4, BTN_B4}, button_case{5, BTN_B5},
                    button_case{6, 0}, button_case{7, 0}, button_case{8, BTN_MENU},
                    button_case{9, BTN_SELECT}, button_case{10, BTN_B10},
                    button_case{11, BTN_UP}, button_case{12, BTN_DOWN},
                    button_case{13, BTN_LEFT}, button_case{14, BTN_RIGHT},
                    button_case{15, BTN_UP | BTN_LEFT}, button_case{16, BTN_UP | BTN_RIGHT},
                    button_case{17, BTN_DOWN | BTN_LEFT},
                    button_case{18, BTN_DOWN | BTN_RIGHT}, button_case{19, BTN_VOLUME_UP},
                    button_case{20, BTN_VOLUME_DOWN}, button_case{21, BTN_WORTHS},
                    button_case{22, 0},
                    button_case{31, 0}, button_case{255, 0}));

TEST_F(InputTest, IgnoredButtonsKeepThePreviousMask)
{
    push_button(JOY_X, true);
    ASSERT_EQ(poll(), BTN_X);
    for (int button : {6, 7, 22, 200}) {
        push_button(button, true);
        EXPECT_EQ(poll(), BTN_X) << "button " << button;
    }
}

TEST_F(InputTest, ReleaseOfAButtonNotHeldChangesNothing)
{
    push_button(JOY_SELECT, true);
    ASSERT_EQ(poll(), BTN_SELECT);
    push_button(JOY_X, false);
    EXPECT_EQ(poll(), BTN_SELECT);
}

TEST_F(InputTest, DiagonalMergesWithAHeldDirection)
{
    push_button(JOY_UP, true);
    push_button(JOY_UP_RIGHT, true);
    poll();
    EXPECT_EQ(poll(), BTN_UP | BTN_RIGHT);
    push_button(JOY_UP_RIGHT, false);
    EXPECT_EQ(poll(), BTN_UP);
}

TEST_F(InputTest, ExpansionNeverReportsRawOrHighBits)
{
    EXPECT_EQ(expand_diagonals(RAW_UP_LEFT | RAW_UP_RIGHT | RAW_DOWN_LEFT | RAW_DOWN_RIGHT),
              BTN_UP | BTN_DOWN | BTN_LEFT | BTN_RIGHT);
    EXPECT_EQ(expand_diagonals(0xffffffffu), 0xffffu); // up to the worths key's bit
}

TEST_F(InputTest, EachPollTakesOneQueuedEvent)
{
    push_button(JOY_B0, true);
    push_button(JOY_X, true);
    push_button(JOY_B0, false);
    EXPECT_EQ(poll(), BTN_B0);
    EXPECT_EQ(poll(), BTN_B0 | BTN_X);
    EXPECT_EQ(poll(), BTN_X);
    EXPECT_EQ(poll(), BTN_X); // queue empty: the last mask again
}

TEST_F(InputTest, NonButtonEventsAreConsumedWithoutEffect)
{
    push_button(JOY_B2, true);
    poll();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&motion);
    push_button(JOY_B2, false);
    EXPECT_EQ(poll(), BTN_B2); // took the motion event only
    EXPECT_EQ(poll(), 0u);
}

TEST_F(InputTest, IdlePollReportsLastMaskAtTheCurrentTime)
{
    push_button(JOY_MENU, true);
    poll();
    fake.now_ms = 600000; // ten minutes on
    input_sample sample;
    EXPECT_EQ(sample_input(&sample), 1);
    EXPECT_EQ(sample.buttons, BTN_MENU);
    EXPECT_EQ(sample.time_us, 600000000u);
}

TEST_F(InputTest, TimeWrapsAfterTwoToTheThirtyTwoMicroseconds)
{
    input_sample before, after;
    fake.now_ms = 4294967; // 4294967000 us, just short of 2^32
    sample_input(&before);
    fake.now_ms = 4294968;
    sample_input(&after);
    EXPECT_EQ(before.time_us, 4294967000u);
    EXPECT_EQ(after.time_us, 704u);
    EXPECT_EQ((uint32_t)(after.time_us - before.time_us), 1000u);
}

TEST_F(InputTest, SampleIsClearedAndTouchAloneReturnsZero)
{
    fake.mouse_buttons = 1;
    fake.mouse_x = 40;
    fake.mouse_y = 50;
    input_sample sample;
    sample.buttons = 0xdead;
    EXPECT_EQ(sample_input(&sample), 0);
    EXPECT_EQ(sample.buttons, 0u);
    EXPECT_EQ(sample.touch, TOUCH_DOWN);
    EXPECT_EQ(sample.touch_x, 40);
    EXPECT_EQ(sample.touch_y, 50);
}

// Scripts for the waiting loops: on_tick runs once per poll, before it.
int polls;
std::vector<void (*)()> script;

void run_script()
{
    if (polls < (int)script.size() && script[polls])
        script[polls]();
    ++polls;
    if (polls > 100)
        throw program_exit{-1}; // the loop should have ended long ago
}

TEST_F(InputTest, WaitInputIgnoresTouchAndReturnsTheFirstButtonSample)
{
    polls = 0;
    script = {[] { fake.mouse_buttons = 1; },
              nullptr,
              [] { fake.mouse_buttons = 0; }, // a tap ends here
              nullptr,
              [] { push_button(JOY_B2, true); }};
    fake.on_tick = run_script;
    fake.now_ms = 1000;
    fake.ms_per_tick_call = 10;
    input_sample sample;
    EXPECT_EQ(wait_input(&sample), 1);
    EXPECT_EQ(polls, 5);
    EXPECT_EQ(sample.buttons, BTN_B2);
    // Only the poll that found the stylus still down brought nothing new: one rest.
    EXPECT_EQ(fake.pauses_us, std::vector<uint32_t>{IDLE_PAUSE_US});
    EXPECT_EQ(sample.time_us, 1045000u);
}

TEST_F(InputTest, DrainInputWaitsForReleaseAndLosesATap)
{
    push_button(JOY_X, true);
    ASSERT_EQ(poll(), BTN_X);
    polls = 0;
    script = {[] { fake.mouse_buttons = 1; },
              nullptr,
              [] {
                  fake.mouse_buttons = 0; // lift: a tap in a drained sample
                  push_button(JOY_X, false);
              }};
    fake.on_tick = run_script;
    fake.ms_per_tick_call = 50;
    drain_input();
    EXPECT_EQ(polls, 3);
    fake.on_tick = nullptr;
    input_sample after;
    EXPECT_EQ(sample_input(&after), 0);
    EXPECT_EQ(after.touch, 0);
    // The second poll, the stylus still down and nothing queued, rested.
    EXPECT_EQ(fake.pauses_us, std::vector<uint32_t>{IDLE_PAUSE_US});
}

TEST_F(InputTest, DrainInputReturnsAtOnceWhenNothingIsHeld)
{
    polls = 0;
    script = {};
    fake.on_tick = run_script;
    drain_input();
    EXPECT_EQ(polls, 1);
}

// A poll with nothing queued and the stylus idle or still brings nothing new;
// an event, or the stylus coming, going or moving, does.
TEST_F(InputTest, QuietPollsAreThoseThatBringNothingNew)
{
    struct step {
        const char *what;
        void (*act)();
        int quiet;
    };
    const step steps[] = {
        {"nothing", [] {}, 1},
        {"a press queued", [] { push_button(JOY_X, true); }, 0},
        {"the press held", [] {}, 1},
        {"an ignored event queued", [] { push_button(7, true); }, 0},
        {"the stylus down", [] { fake.mouse_buttons = 1; }, 0},
        {"the stylus still", [] {}, 1},
        {"the stylus moved", [] { fake.mouse_x = 30; }, 0},
        {"the stylus lifted", [] { fake.mouse_buttons = 0; }, 0},
        {"the lift reported, now idle", [] {}, 0},
        {"idle", [] {}, 1},
    };
    for (const step &s : steps) {
        s.act();
        poll();
        EXPECT_EQ(poll_was_quiet(), s.quiet) << s.what;
        fake.pauses_us.clear();
        rest_if_quiet();
        EXPECT_EQ(fake.pauses_us, s.quiet ? std::vector<uint32_t>{IDLE_PAUSE_US}
                                          : std::vector<uint32_t>{})
            << s.what;
    }
}

// Waiting for a press, every empty poll rests through the platform's pause;
// the poll that brings the press returns at once.
TEST_F(InputTest, WaitInputRestsAfterEveryEmptyPoll)
{
    polls = 0;
    script.assign(20, nullptr);
    script[19] = [] { push_button(JOY_X, true); };
    fake.on_tick = run_script;
    fake.ms_per_tick_call = 1;
    input_sample sample;
    wait_input(&sample);
    EXPECT_EQ(polls, 20);
    EXPECT_EQ(fake.pauses_us, std::vector<uint32_t>(19, IDLE_PAUSE_US));
    EXPECT_EQ(sample.time_us, 19u * (1000 + IDLE_PAUSE_US));
}

// Held buttons at the time of absorbing stay silent until released; a new
// press acts again.
TEST_F(InputTest, AbsorbSilencesWhatIsHeldUntilItIsReleased)
{
    push_button(JOY_X, true);  // X, held on
    push_button(JOY_RIGHT, true); // right, pressed and released
    push_button(JOY_RIGHT, false);
    push_button(JOY_UP, true); // up, held on
    absorb_input();
    EXPECT_EQ(poll(), 0u);
    push_button(JOY_X, false);
    EXPECT_EQ(poll(), 0u);
    push_button(JOY_X, true); // pressed again: a new press
    EXPECT_EQ(poll(), BTN_X);
    push_button(JOY_UP, false);
    EXPECT_EQ(poll(), BTN_X);
    push_button(JOY_UP, true);
    EXPECT_EQ(poll(), BTN_X | BTN_UP);
}

// Absorbing stops at a MENU press: it and what follows reach the next polls.
TEST_F(InputTest, AbsorbKeepsAMenuPressAndWhatFollowsIt)
{
    push_button(JOY_X, true);
    push_button(JOY_X, false);
    push_button(JOY_MENU, true);
    push_button(JOY_MENU, false);
    push_button(JOY_DOWN, true);
    absorb_input();
    EXPECT_EQ(poll(), BTN_MENU);
    EXPECT_EQ(poll(), 0u);
    EXPECT_EQ(poll(), BTN_DOWN);
    absorb_input(); // nothing queued: the held DOWN is silenced
    EXPECT_EQ(poll(), 0u);
}

// Once the options are left, what was typed ahead behind MENU and not read
// yet is dropped, a key of it still held stays silent until it comes up, and
// what was pressed after the game became able to answer stays.
TEST_F(InputTest, DropTypedAheadLeavesOnlyLaterPresses)
{
    push_button(JOY_MENU, true);
    push_button(JOY_MENU, false);
    push_button(JOY_DOWN, true); // read in the options
    push_button(JOY_DOWN, false);
    push_button(JOY_X, true); // typed ahead, still unread when the options close
    push_button(JOY_X, false);
    push_button(JOY_LEFT, true); // typed ahead and still held
    absorb_input();
    EXPECT_EQ(poll(), BTN_MENU);
    EXPECT_EQ(poll(), 0u);
    EXPECT_EQ(poll(), BTN_DOWN);
    EXPECT_EQ(poll(), 0u);
    push_button(JOY_RIGHT, true); // pressed in the options
    push_button(JOY_RIGHT, false);
    drop_typed_ahead();
    EXPECT_EQ(poll(), BTN_RIGHT);
    EXPECT_EQ(poll(), 0u);
    EXPECT_EQ(poll(), 0u); // LEFT is held, silent
    push_button(JOY_LEFT, false);
    push_button(JOY_LEFT, true);
    EXPECT_EQ(poll(), 0u);
    EXPECT_EQ(poll(), BTN_LEFT); // a new press
}

// A stylus down when input is absorbed lifts without a tap or a swipe; the
// next press is a gesture again.
TEST_F(InputTest, AbsorbedStylusLiftsWithoutAGesture)
{
    fake.mouse_buttons = 1;
    fake.mouse_x = 100;
    fake.mouse_y = 100;
    absorb_input();
    input_sample sample;
    sample_input(&sample);
    EXPECT_EQ(sample.touch, TOUCH_DOWN);
    fake.mouse_buttons = 0;
    sample_input(&sample);
    EXPECT_EQ(sample.touch, TOUCH_UP);
    sample_input(&sample);
    EXPECT_EQ(sample.touch, 0);
    fake.mouse_buttons = 1;
    sample_input(&sample);
    fake.mouse_buttons = 0;
    sample_input(&sample);
    EXPECT_EQ(sample.touch, TOUCH_UP | TOUCH_TAP);
}

} // namespace
