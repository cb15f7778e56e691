// The analog stick as virtual buttons 11 to 18: thresholds, the order of the
// queued changes, and how they reach the button mask.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "input/input.h"
#include "input/stick.h"
#include "platform/platform.h"
#include "test_support.h"

// Found by argument lookup, so beside the record rather than in the anonymous namespace.
bool operator==(const stick_change &a, const stick_change &b)
{
    return a.button == b.button && a.pressed == b.pressed;
}

void PrintTo(const stick_change &c, std::ostream *os)
{
    *os << "{" << c.button << (c.pressed ? " down}" : " up}");
}

namespace {

struct zone_case {
    int16_t x, y;
    uint32_t dirs;
};

void PrintTo(const zone_case &c, std::ostream *os)
{
    *os << "x " << c.x << " y " << c.y << " gives 0x" << std::hex << c.dirs;
}

class StickZoneTest : public testing::TestWithParam<zone_case> {};

TEST_P(StickZoneTest, PositionGivesItsDirections)
{
    const zone_case c = GetParam();
    EXPECT_EQ(stick_directions(c.x, c.y), c.dirs) << "x " << c.x << " y " << c.y;
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, StickZoneTest,
    testing::Values(zone_case{0, 0, 0}, zone_case{16384, 0, 0},
                    zone_case{16385, 0, STICK_RIGHT}, zone_case{-16384, 0, 0},
                    zone_case{-16385, 0, STICK_LEFT}, zone_case{0, -16385, STICK_UP},
                    zone_case{0, 16385, STICK_DOWN}, zone_case{32767, 0, STICK_RIGHT},
                    zone_case{-32768, -32768, STICK_LEFT | STICK_UP | STICK_UP_LEFT},
                    zone_case{11585, -11585, 0}, zone_case{11586, -11586, STICK_UP_RIGHT},
                    zone_case{11586, -11585, 0}, zone_case{12000, -12000, STICK_UP_RIGHT},
                    zone_case{12000, 12000, STICK_DOWN_RIGHT},
                    zone_case{-12000, 12000, STICK_DOWN_LEFT},
                    zone_case{-12000, -12000, STICK_UP_LEFT},
                    zone_case{20000, -20000, STICK_RIGHT | STICK_UP | STICK_UP_RIGHT},
                    zone_case{20000, 5000, STICK_RIGHT}));

std::vector<stick_change> changes(uint32_t before, uint32_t after)
{
    stick_change out[STICK_DIRECTIONS];
    const int n = stick_changes(before, after, out);
    return std::vector<stick_change>(out, out + n);
}

TEST(StickChanges, AllEightInTheirFixedOrder)
{
    EXPECT_EQ(changes(0, 0xff), (std::vector<stick_change>{{13, 1}, {14, 1}, {11, 1}, {12, 1},
                                                            {16, 1}, {18, 1}, {17, 1}, {15, 1}}));
    EXPECT_TRUE(changes(STICK_UP, STICK_UP).empty());
    EXPECT_EQ(changes(STICK_UP | STICK_UP_RIGHT, STICK_RIGHT | STICK_UP_RIGHT),
              (std::vector<stick_change>{{14, 1}, {11, 0}}));
}

// The events the stick step queued, in order, taken straight off SDL's queue.
std::vector<stick_change> queued()
{
    std::vector<stick_change> got;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        EXPECT_TRUE(event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP);
        EXPECT_EQ(event.jbutton.which, 0);
        EXPECT_EQ(event.jbutton.state, event.type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED);
        got.push_back({event.jbutton.button, event.type == SDL_JOYBUTTONDOWN});
    }
    return got;
}

class StickStepTest : public input_test {
protected:
    void hold(int16_t x, int16_t y)
    {
        fake.stick_x = x;
        fake.stick_y = y;
    }
};

TEST_F(StickStepTest, CornerAndBackQueueChangesInOrder)
{
    hold(20000, -20000);
    stick_step();
    EXPECT_EQ(queued(), (std::vector<stick_change>{{14, 1}, {11, 1}, {16, 1}}));
    stick_step(); // held still: nothing more
    EXPECT_TRUE(queued().empty());
    hold(0, 0);
    stick_step();
    EXPECT_EQ(queued(), (std::vector<stick_change>{{14, 0}, {11, 0}, {16, 0}}));
}

TEST_F(StickStepTest, PushJoyButtonBuildsTheHandheldsEvent)
{
    push_joy_button(12, 1);
    push_joy_button(3, 0);
    EXPECT_EQ(queued(), (std::vector<stick_change>{{12, 1}, {3, 0}}));
}

TEST_F(StickStepTest, ChangesReachTheMaskOnePollAtATime)
{
    hold(20000, -20000);
    EXPECT_EQ(poll(), BTN_RIGHT);
    EXPECT_EQ(poll(), BTN_RIGHT | BTN_UP);
    EXPECT_EQ(poll(), BTN_RIGHT | BTN_UP);
    EXPECT_EQ(poll(), BTN_RIGHT | BTN_UP); // queue empty now
    hold(0, 0);
    EXPECT_EQ(poll(), BTN_UP | BTN_RIGHT); // right released, up-right still holds it
    EXPECT_EQ(poll(), BTN_UP | BTN_RIGHT);
    EXPECT_EQ(poll(), 0u);
}

TEST_F(StickStepTest, DiagonalZoneAloneReportsTwoDirections)
{
    hold(12000, -12000);
    EXPECT_EQ(poll(), BTN_UP | BTN_RIGHT);
}

TEST_F(StickStepTest, StickAndButtonShareTheHeldBit)
{
    push_button(11, true);
    EXPECT_EQ(poll(), BTN_UP);
    hold(0, -20000); // the press of 11 queues behind nothing: taken at once
    EXPECT_EQ(poll(), BTN_UP);
    hold(0, 0);
    EXPECT_EQ(poll(), 0u); // releasing the stick clears the button's bit too
}

TEST_F(StickStepTest, QueuedBehindRealButtons)
{
    push_button(1, true);
    hold(-20000, 0);
    EXPECT_EQ(poll(), BTN_X);
    EXPECT_EQ(poll(), BTN_X | BTN_LEFT);
}

// SDL's queue holds a fixed number of events; fill it up with other events.
void fill_queue()
{
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    while (SDL_PushEvent(&event) == 0) {
    }
}

// A change that the full queue refused is offered again by the next step,
// so no direction stays held (or unheld) behind the game's back.
TEST_F(StickStepTest, ChangeRefusedByAFullQueueIsQueuedLater)
{
    fill_queue();
    hold(20000, 0);
    stick_step(); // refused: the queue is full
    flush_events();
    stick_step();
    EXPECT_EQ(queued(), (std::vector<stick_change>{{14, 1}}));
    fill_queue();
    hold(0, 0);
    stick_step(); // the release refused as well
    flush_events();
    stick_step();
    EXPECT_EQ(queued(), (std::vector<stick_change>{{14, 0}}));
    stick_step(); // centred and known to be: nothing more
    EXPECT_TRUE(queued().empty());
}

TEST_F(StickStepTest, PushJoyButtonTellsWhetherTheEventWasQueued)
{
    EXPECT_EQ(push_joy_button(12, 1), 1);
    fill_queue();
    EXPECT_EQ(push_joy_button(12, 0), 0);
    flush_events();
}

TEST_F(StickStepTest, WithoutAJoystickTheStickIsCentredAndPushesNothing)
{
    platform_use_defaults(); // the real reader; no joystick is open in tests
    stick_step();
    EXPECT_TRUE(queued().empty());
    int16_t x = 1, y = 1;
    platform.read_stick(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

} // namespace
