#include <gtest/gtest.h>

#include <vector>

#include "gfx/text.h"

namespace {

const uint8_t *glyph(int code)
{
    return font_6x10 + code * 10;
}

bool pixel(int code, int column, int row)
{
    return (glyph(code)[row] >> (5 - column)) & 1;
}

struct known_glyph {
    int code;
    std::vector<uint8_t> rows;
};

void PrintTo(const known_glyph &g, std::ostream *os)
{
    *os << "glyph 0x" << std::hex << g.code;
}

class KnownGlyph : public testing::TestWithParam<known_glyph> {};

} // namespace

TEST_P(KnownGlyph, HasTheGivenRows)
{
    const known_glyph g = GetParam();
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(glyph(g.code)[r], g.rows[r]) << "glyph 0x" << std::hex << g.code << " row " << r;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KnownGlyph,
    testing::Values(known_glyph{0x00, {0x00, 0x2A, 0x00, 0x22, 0x00, 0x22, 0x00, 0x2A, 0x00, 0x00}},
                    known_glyph{0x02, {0x2A, 0x15, 0x2A, 0x15, 0x2A, 0x15, 0x2A, 0x15, 0x2A, 0x15}},
                    known_glyph{0x31, {0x00, 0x08, 0x18, 0x28, 0x08, 0x08, 0x08, 0x3E, 0x00, 0x00}},
                    known_glyph{0x41, {0x00, 0x08, 0x14, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x00, 0x00}},
                    known_glyph{0x5F, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3E, 0x00}},
                    known_glyph{0x67, {0x00, 0x00, 0x00, 0x1E, 0x22, 0x22, 0x1E, 0x02, 0x22, 0x1C}},
                    known_glyph{0xB0, {0x00, 0x08, 0x14, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
                    known_glyph{0xC3, {0x12, 0x2C, 0x1C, 0x22, 0x22, 0x3E, 0x22, 0x22, 0x00, 0x00}},
                    known_glyph{0xE9, {0x04, 0x08, 0x00, 0x1C, 0x22, 0x3E, 0x20, 0x1C, 0x00, 0x00}}));

TEST(Font, RowsUseOnlyTheSixLowBits)
{
    for (int i = 0; i < 256 * 10; ++i)
        ASSERT_EQ(font_6x10[i] & 0xC0, 0) << "byte " << i;
}

TEST(Font, SpaceDelAndC1ControlsAreBlankAndPrintablesAreNot)
{
    std::vector<int> blank = {0x20, 0x7F};
    for (int c = 0x80; c <= 0xA0; ++c)
        blank.push_back(c);
    for (int c : blank)
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(glyph(c)[r], 0) << std::hex << c;
    for (int c = 0; c < 256; ++c) {
        if (c == 0x20 || (c >= 0x7F && c <= 0xA0))
            continue;
        int ink = 0;
        for (int r = 0; r < 10; ++r)
            ink |= glyph(c)[r];
        EXPECT_NE(ink, 0) << "glyph 0x" << std::hex << c << " is empty";
    }
}

TEST(Font, CapitalsAndDigitsStandOnRowsOneToSevenInColumnsZeroToFour)
{
    std::vector<int> codes;
    for (int c = 'A'; c <= 'Z'; ++c)
        codes.push_back(c);
    for (int c = '0'; c <= '9'; ++c)
        codes.push_back(c);
    for (int c : codes) {
        EXPECT_EQ(glyph(c)[0] | glyph(c)[9], 0) << (char)c;
        if (c != 'Q') { // only the tail of Q dips below the baseline
            EXPECT_EQ(glyph(c)[8], 0) << (char)c;
        }
        EXPECT_NE(glyph(c)[7], 0) << (char)c << " has no baseline";
        for (int r = 0; r < 10; ++r)
            EXPECT_FALSE(pixel(c, 5, r)) << (char)c;
    }
    for (int c = 'a'; c <= 'z'; ++c)
        for (int r = 0; r < 10; ++r)
            EXPECT_FALSE(pixel(c, 5, r)) << (char)c;
}

TEST(Font, DescendersReachRowNine)
{
    for (char c : {'g', 'j', 'p', 'q', 'y'})
        EXPECT_NE(glyph((uint8_t)c)[9], 0) << c;
    for (char c : {'a', 'e', 'x', 'z'})
        EXPECT_EQ(glyph((uint8_t)c)[8] | glyph((uint8_t)c)[9], 0) << c;
}

TEST(Font, DecScanLinesFillRowsZeroTwoFiveSevenNine)
{
    const int rows[] = {0, 2, 5, 7, 9};
    for (int i = 0; i < 5; ++i)
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(glyph(0x10 + i)[r], r == rows[i] ? 0x3F : 0x00) << "scan line " << i;
}

TEST(Font, DecBoxPiecesMeetAtColumnTwoRowFive)
{
    // code, reaches up, down, left, right
    struct piece {
        int code;
        bool up, down, left, right;
    };
    const piece pieces[] = {
        {0x0B, true, false, true, false},  {0x0C, false, true, true, false},
        {0x0D, false, true, false, true},  {0x0E, true, false, false, true},
        {0x0F, true, true, true, true},    {0x15, true, true, false, true},
        {0x16, true, true, true, false},   {0x17, true, false, true, true},
        {0x18, false, true, true, true},   {0x19, true, true, false, false},
    };
    for (const piece &p : pieces) {
        EXPECT_TRUE(pixel(p.code, 2, 5)) << std::hex << p.code;
        EXPECT_EQ(pixel(p.code, 2, 0), p.up) << std::hex << p.code;
        EXPECT_EQ(pixel(p.code, 2, 9), p.down) << std::hex << p.code;
        EXPECT_EQ(pixel(p.code, 0, 5), p.left) << std::hex << p.code;
        EXPECT_EQ(pixel(p.code, 5, 5), p.right) << std::hex << p.code;
    }
}

TEST(Font, SelectingTheFontMakesItCurrent)
{
    select_font_6x10();
    EXPECT_EQ(font_glyphs, font_6x10);
    EXPECT_EQ(font_width, 6);
    EXPECT_EQ(font_height, 10);
}
