// Taps and swipes: the tracker's limits, the single lift sample, and the
// tracker as sample_input drives it from the mouse and the clock.
#include <gtest/gtest.h>

#include "input/input.h"
#include "input/touch.h"
#include "test_support.h"

namespace {

struct gesture_case {
    int dx, dy;       // from the press to the last position seen down
    uint32_t ms;      // from the press to the lift
    uint16_t touch;   // reported in the lift sample
};

void PrintTo(const gesture_case &c, std::ostream *os)
{
    *os << "dx " << c.dx << " dy " << c.dy << " in " << c.ms << " ms gives 0x" << std::hex
        << c.touch;
}

class GestureTest : public testing::TestWithParam<gesture_case> {};

TEST_P(GestureTest, LiftIsClassifiedByMoveAndTime)
{
    const gesture_case c = GetParam();
    const uint32_t t0 = 5000000;
    touch_tracker t{};
    touch_step(&t, 0, 0, 0, t0 - 20000);
    touch_step(&t, 1, 100, 120, t0);
    ASSERT_EQ(t.touch_state, TOUCH_DOWN);
    touch_step(&t, 1, 100 + c.dx, 120 + c.dy, t0 + c.ms * 500);
    // The lift poll's mouse position plays no part: the move ends where the stylus was last seen.
    touch_step(&t, 0, 300, 10, t0 + c.ms * 1000);
    EXPECT_EQ(t.touch_state, c.touch) << "dx " << c.dx << " dy " << c.dy << " ms " << c.ms;
    EXPECT_EQ(t.touch_cur_x, 100 + c.dx);
    EXPECT_EQ(t.touch_cur_y, 120 + c.dy);
}

constexpr uint16_t LIFT = TOUCH_UP;
constexpr uint16_t TAP = TOUCH_UP | TOUCH_TAP;

INSTANTIATE_TEST_SUITE_P(
    Limits, GestureTest,
    testing::Values(gesture_case{5, -3, 250, TAP}, gesture_case{9, 9, 250, TAP},
                    gesture_case{-9, -9, 250, TAP}, gesture_case{10, 0, 250, LIFT},
                    gesture_case{0, -10, 250, LIFT}, gesture_case{0, 0, 399, TAP},
                    gesture_case{0, 0, 400, LIFT}, gesture_case{0, 0, 5000, LIFT},
                    gesture_case{25, 0, 500, LIFT}, gesture_case{-25, 25, 100, LIFT},
                    gesture_case{26, 0, 500, LIFT | SWIPE_RIGHT},
                    gesture_case{-26, 0, 500, LIFT | SWIPE_LEFT},
                    gesture_case{0, 26, 500, LIFT | SWIPE_DOWN},
                    gesture_case{0, -26, 500, LIFT | SWIPE_UP},
                    gesture_case{30, -30, 300, LIFT | SWIPE_RIGHT | SWIPE_UP},
                    gesture_case{-40, 40, 300, LIFT | SWIPE_LEFT | SWIPE_DOWN},
                    gesture_case{30, 20, 300, LIFT | SWIPE_RIGHT},
                    gesture_case{100, 0, 799, LIFT | SWIPE_RIGHT},
                    gesture_case{100, 0, 800, LIFT}));

TEST(TouchTracker, ElapsedTimeSurvivesTheClockWrap)
{
    touch_tracker t{};
    touch_step(&t, 1, 50, 50, 4294967000u); // 296 us before the wrap
    touch_step(&t, 0, 50, 50, 4294967000u + 250000u);
    EXPECT_EQ(t.touch_state, TAP);
}

class TouchSampleTest : public input_test {
protected:
    void SetUp() override
    {
        input_test::SetUp();
        fake.now_ms = 1000;
    }

    input_sample poll_at(uint32_t ms, uint8_t buttons, int x, int y)
    {
        fake.now_ms = ms;
        fake.mouse_buttons = buttons;
        fake.mouse_x = x;
        fake.mouse_y = y;
        input_sample sample;
        sample_input(&sample);
        return sample;
    }
};

TEST_F(TouchSampleTest, HeldReportsPositionThenLiftOnceThenIdle)
{
    input_sample s = poll_at(1000, 1, 60, 70);
    EXPECT_EQ(s.touch, TOUCH_DOWN);
    for (uint32_t ms = 2000; ms <= 62000; ms += 20000) {
        s = poll_at(ms, 1, 61, 68); // held a minute: still just down
        EXPECT_EQ(s.touch, TOUCH_DOWN);
        EXPECT_EQ(s.touch_x, 61);
        EXPECT_EQ(s.touch_y, 68);
    }
    s = poll_at(63000, 0, 200, 200);
    EXPECT_EQ(s.touch, TOUCH_UP);
    EXPECT_EQ(s.touch_x, 61);
    EXPECT_EQ(s.touch_y, 68);
    s = poll_at(63020, 0, 200, 200);
    EXPECT_EQ(s.touch, 0);
    EXPECT_EQ(s.touch_x, 0);
    EXPECT_EQ(s.touch_y, 0);
}

TEST_F(TouchSampleTest, TapThroughSampleInputUsesThePollClock)
{
    poll_at(1000, 1, 100, 100);
    poll_at(1100, 4, 105, 97); // any mouse button counts as the stylus
    input_sample s = poll_at(1250, 0, 0, 0);
    EXPECT_EQ(s.touch, TAP);
    EXPECT_EQ(s.touch_x, 105);
    EXPECT_EQ(s.touch_y, 97);
    EXPECT_EQ(s.buttons, 0u);
}

TEST_F(TouchSampleTest, PressAndLiftBetweenPollsIsNeverSeen)
{
    poll_at(1000, 0, 0, 0);
    // the stylus went down and up while nobody polled
    EXPECT_EQ(poll_at(1300, 0, 80, 80).touch, 0);
}

TEST_F(TouchSampleTest, QuickSecondTapIsMeasuredFromWhereItBegan)
{
    poll_at(1000, 1, 200, 150);
    ASSERT_EQ(poll_at(1100, 0, 0, 0).touch, TAP);
    // down again in the very next poll, while the lift is still the reported state
    EXPECT_EQ(poll_at(1120, 1, 202, 151).touch, TOUCH_DOWN);
    input_sample s = poll_at(1250, 0, 0, 0);
    EXPECT_EQ(s.touch, TAP);
    EXPECT_EQ(s.touch_x, 202);
    EXPECT_EQ(s.touch_y, 151);
}

TEST_F(TouchSampleTest, QuickSecondPressTimesFromItsOwnStart)
{
    poll_at(1000, 1, 40, 40);
    ASSERT_EQ(poll_at(1390, 0, 0, 0).touch, TAP);
    poll_at(1400, 1, 40, 40);
    // 390 ms since its own press, though 800 ms since the first one began
    EXPECT_EQ(poll_at(1790, 0, 0, 0).touch, TAP);
}

} // namespace
