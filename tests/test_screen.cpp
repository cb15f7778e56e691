/*
 * Checks drawing on the 16-bit screen: how colours are packed, where a pixel lies in memory, and
 * what clearing, flipping and outlining a rectangle leave there. The fixture gives each test a
 * screen cleared to 0. The drawing tests read their results back through pixel_address, so they
 * rest on the address test holding.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "gfx/screen.h"
#include "test_support.h"

namespace {

class Screen : public testing::Test {
protected:
    void SetUp() override
    {
        // The clear comes last, as it writes the pixels of the screen just opened.
        install_fake_platform();
        open_test_screen();
        clear_screen(0);
    }
};

// w and h are distances between corners, not sizes: the outline spans w + 1 by h + 1 pixels, and 0
// is valid.
struct rect_case {
    int x, y, w, h;
    int pixels; // how many pixels the outline covers
};

void PrintTo(const rect_case &c, std::ostream *os)
{
    *os << "x " << c.x << " y " << c.y << " w " << c.w << " h " << c.h;
}

class RectOutline : public Screen, public testing::WithParamInterface<rect_case> {};

} // namespace

TEST_F(Screen, IsThe565LayoutOfTheHandheld)
{
    EXPECT_EQ(map_rgb(0, 0, 0), 0u);
    EXPECT_EQ(map_rgb(255, 255, 255), 0xFFFFu);
    EXPECT_EQ(map_rgb(255, 0, 0), 0xF800u);
    EXPECT_EQ(map_rgb(0, 255, 0), 0x07E0u);
    EXPECT_EQ(map_rgb(0, 0, 255), 0x001Fu);
}

TEST_F(Screen, PixelAddressCountsRowsOf320Pixels)
{
    uint16_t *base = (uint16_t *)screen->pixels;
    EXPECT_EQ(pixel_address(0, 0), base);
    EXPECT_EQ(pixel_address(319, 0), base + 319);
    EXPECT_EQ(pixel_address(0, 1), base + 320);
    // The last pixel: 239 * 320 + 319 is 76799, of 76800 in all.
    EXPECT_EQ(pixel_address(319, 239), base + 239 * 320 + 319);
}

TEST_F(Screen, ClearSetsEveryPixelToTheLow16BitsOfTheValue)
{
    clear_screen(0x5A5A);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            ASSERT_EQ(*pixel_address(x, y), 0x5A5A) << x << "," << y;
    // This value needs 17 bits; the top one must drop off.
    clear_screen(0x1ABCD);
    EXPECT_EQ(*pixel_address(0, 0), 0xABCD);
    EXPECT_EQ(*pixel_address(319, 239), 0xABCD);
}

TEST_F(Screen, FlipPresentsWithoutTouchingThePixels)
{
    clear_screen(0x1234);
    *pixel_address(7, 9) = 0xF800;
    flip_screen();
    EXPECT_EQ(*pixel_address(7, 9), 0xF800);
    EXPECT_EQ(*pixel_address(8, 9), 0x1234);
}

TEST_P(RectOutline, SetsExactlyTheOutlineWithBothCornersIncluded)
{
    const rect_case c = GetParam();
    clear_screen(0x0001);
    draw_rect(c.x, c.y, c.w, c.h, 0xFFE0);
    int drawn = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const bool inside = x >= c.x && x <= c.x + c.w && y >= c.y && y <= c.y + c.h;
            // True all along the four lines through the corners, even beyond them, so it counts
            // only together with inside.
            const bool edge = x == c.x || x == c.x + c.w || y == c.y || y == c.y + c.h;
            const uint16_t want = inside && edge ? 0xFFE0 : 0x0001;
            ASSERT_EQ(*pixel_address(x, y), want) << x << "," << y;
            drawn += *pixel_address(x, y) == 0xFFE0;
        }
    // Corners count once: 2 * 301 + 2 * 102 - 4 is 802 for the first case.
    EXPECT_EQ(drawn, c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Outlines, RectOutline,
                         testing::Values(rect_case{10, 55, 300, 101, 2 * 301 + 2 * 102 - 4}, // board frame
                                         rect_case{10, 56, 0, 100, 101}, // vertical line
                                         rect_case{3, 4, 25, 0, 26},     // horizontal line
                                         rect_case{7, 8, 0, 0, 1},       // single pixel
                                         rect_case{0, 0, 319, 239, 2 * 320 + 2 * 240 - 4},
                                         rect_case{100, 100, 1, 1, 4}));
