/*
 * Draws text with the 6x10 font onto a test screen and compares the resulting pixels with the font
 * table itself, then checks the string helpers that pad, shorten and wrap lines. The pixel tests
 * share two globals, the screen and text_backdrop, which the Text fixture resets around each test.
 * They start from a screen of one known colour, so a pixel that was never written can be told from
 * one painted black. The helper tests for padding, fitting, wrapping and UTF-8 pairs compare plain
 * values and use no fixture.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx/text.h"
#include "test_support.h"

namespace {

constexpr uint16_t UNTOUCHED = 0x1234; // what the screen holds before each test
constexpr uint16_t INK = 0xFFFF;

// A glyph takes ten bytes, one per row, and its leftmost column is bit 5, so k = 0 shifts by 5 and
// k = 5 by 0. Row 3 of 'A' (65) is byte 653.
bool font_bit(uint8_t code, int k, int r)
{
    return (font_6x10[code * 10 + r] >> (5 - k)) & 1;
}

// Whether the 6x10 cell at (x, y) shows glyph `code`: ink on set bits, `paper` elsewhere.
testing::AssertionResult cell_shows(int x, int y, uint8_t code, uint16_t paper)
{
    // Stops at the first wrong pixel. Set bits are compared with INK alone, so the text under test
    // must be drawn in INK.
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 6; ++k) {
            const uint16_t want = font_bit(code, k, r) ? INK : paper;
            if (*pixel_address(x + k, y + r) != want)
                return testing::AssertionFailure()
                       << "cell (" << x << "," << y << ") pixel (" << k << "," << r << ") is 0x"
                       << std::hex << *pixel_address(x + k, y + r) << ", not glyph 0x" << (int)code;
        }
    return testing::AssertionSuccess();
}

// A pixel painted with UNTOUCHED's own value would not be counted, so the tests draw in other
// colours.
int changed_pixels()
{
    int n = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            n += *pixel_address(x, y) != UNTOUCHED;
    return n;
}

// A truecolour picture whose red, green and blue bytes are x, y and x + y.
SDL_Surface *gradient_picture(int w, int h)
{
    const bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
    // The masks follow the byte order so that red is byte 0 in memory on either kind of machine,
    // which lets the loop below write the bytes directly.
    SDL_Surface *picture = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, little ? 0xFF : 0xFF0000,
                                                0xFF00, little ? 0xFF0000 : 0xFF, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by pitch, not 3 * w, because SDL may pad them.
            uint8_t *p = (uint8_t *)picture->pixels + y * picture->pitch + 3 * x;
            // The bytes wrap at 256: column 300 stores 44. Expected values for wide pictures need
            // the same masking.
            p[0] = (uint8_t)x;
            p[1] = (uint8_t)y;
            p[2] = (uint8_t)(x + y);
        }
    return picture;
}

class Text : public testing::Test {
protected:
    void SetUp() override
    {
        install_fake_platform();
        open_test_screen();
        select_font_6x10();
        text_backdrop = nullptr;
        clear_screen(UNTOUCHED);
    }
    // Whatever a test leaves in text_backdrop is freed here, so the test must not free it as well.
    // SDL_FreeSurface accepts null, and clearing the pointer keeps the next test from seeing a
    // freed picture.
    void TearDown() override
    {
        SDL_FreeSurface(text_backdrop);
        text_backdrop = nullptr;
    }
};

// One string and the glyph codes it should show, left to right. on_backdrop picks the drawing
// function and with it the expected paper: black, or the untouched screen.
struct walk_case {
    const char *name;
    std::string text;
    bool on_backdrop;
    std::vector<uint8_t> glyphs;
};

void PrintTo(const walk_case &c, std::ostream *os)
{
    *os << c.name;
}

class TextWalk : public Text, public testing::WithParamInterface<walk_case> {};

} // namespace

TEST_F(Text, EmptyTextChangesNoPixel)
{
    draw_text(10, 10, "", INK);
    draw_text_on_backdrop(10, 10, "", INK);
    EXPECT_EQ(changed_pixels(), 0);
}

TEST_F(Text, GlyphDrawsOnlyWhatItsFlagsAsk)
{
    draw_glyph(20, 30, INK, 0x0F0F, 'A', 1, 0);
    EXPECT_TRUE(cell_shows(20, 30, 'A', UNTOUCHED));
    // No clearing is needed first: with both flags set the 60 pixels of the cell are all written
    // again, set bits in ink and the rest in 0x0F0F.
    draw_glyph(20, 30, INK, 0x0F0F, 'A', 1, 1);
    EXPECT_TRUE(cell_shows(20, 30, 'A', 0x0F0F));
    clear_screen(UNTOUCHED);
    draw_glyph(20, 30, INK, 0x0F0F, 'A', 0, 0);
    EXPECT_EQ(changed_pixels(), 0);
}

TEST_F(Text, PlainTextKeepsTheBackgroundAndBackdropTextFillsWholeCells)
{
    draw_text(10, 20, "Ab", INK);
    EXPECT_TRUE(cell_shows(10, 20, 'A', UNTOUCHED));
    EXPECT_TRUE(cell_shows(16, 20, 'b', UNTOUCHED));

    clear_screen(UNTOUCHED);
    draw_text_on_backdrop(10, 20, "Ab", INK);
    // No backdrop picture: black cells, all 60 pixels of each written.
    EXPECT_TRUE(cell_shows(10, 20, 'A', 0));
    EXPECT_TRUE(cell_shows(16, 20, 'b', 0));
    EXPECT_EQ(changed_pixels(), 120);
}

TEST_P(TextWalk, DrawsTheseGlyphsAndNoMore)
{
    const walk_case c = GetParam();
    if (c.on_backdrop)
        draw_text_on_backdrop(40, 50, c.text.c_str(), INK);
    else
        draw_text(40, 50, c.text.c_str(), INK);
    const uint16_t paper = c.on_backdrop ? 0 : UNTOUCHED;
    for (size_t i = 0; i < c.glyphs.size(); ++i)
        EXPECT_TRUE(cell_shows(40 + 6 * (int)i, 50, c.glyphs[i], paper)) << "glyph " << i;
    // The cell just after the last expected glyph must be untouched, which catches a walk that
    // draws one glyph too many.
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(*pixel_address(40 + 6 * (int)c.glyphs.size() + k, 50 + r), UNTOUCHED);
}

// Backdrop text joins a C2 or C3 byte with the byte after it, while plain text draws one glyph per
// byte. The euro sign's E2 starts no such pair, so its three bytes appear singly, and a C2 or C3
// that ends the string is drawn as itself.
INSTANTIATE_TEST_SUITE_P(
    Utf8, TextWalk,
    testing::Values(walk_case{"eacute_pair", "\xC3\xA9", true, {0xE9}},
                    walk_case{"eacute_bytes_plain", "\xC3\xA9", false, {0xC3, 0xA9}},
                    walk_case{"degree_pair", "\xC2\xB0", true, {0xB0}},
                    walk_case{"euro_three_bytes", "\xE2\x82\xAC", true, {0xE2, 0x82, 0xAC}},
                    walk_case{"pair_not_continuation", "\xC3\x31", true, {0x71}},
                    walk_case{"lone_c3_last", "A\xC3", true, {'A', 0xC3}},
                    walk_case{"lone_c2_last", "A\xC2", true, {'A', 0xC2}},
                    walk_case{"mixed", "x\xC3\xA0y", true, {'x', 0xE0, 'y'}},
                    walk_case{"plain_ascii", "Go!", false, {'G', 'o', '!'}}));

// After C2 the second byte is the result; after C3 it is the second byte plus 0x40, so 0x80 gives
// 0xC0 and 0xBF gives 0xFF. The second byte need not be a continuation byte: 0x31 gives 0x71. Zero
// means no pair.
TEST(Utf8Pair, MapsC2AndC3PairsToLatin1AndAnythingElseToZero)
{
    EXPECT_EQ(utf8_pair_to_latin1(0xC2, 0xB0), 0xB0);
    EXPECT_EQ(utf8_pair_to_latin1(0xC2, 0x80), 0x80);
    EXPECT_EQ(utf8_pair_to_latin1(0xC3, 0x80), 0xC0);
    EXPECT_EQ(utf8_pair_to_latin1(0xC3, 0xBF), 0xFF);
    EXPECT_EQ(utf8_pair_to_latin1(0xC3, 0x31), 0x71);
    EXPECT_EQ(utf8_pair_to_latin1(0xE2, 0x82), 0);
    EXPECT_EQ(utf8_pair_to_latin1('A', 'B'), 0);
}

// 53 glyphs of 6 pixels cover x 0 to 317, the last one starting at 52 * 6 = 312.
TEST_F(Text, LineFromTheLeftEdgeHolds53Glyphs)
{
    const std::string line(53, '#');
    draw_text(0, 100, line.c_str(), INK);
    EXPECT_TRUE(cell_shows(312, 100, '#', UNTOUCHED));
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (y < 100 || y >= 110 || x >= 318) {
                // ASSERT ends the test at the first stray pixel instead of reporting thousands.
                ASSERT_EQ(*pixel_address(x, y), UNTOUCHED) << x << "," << y;
            }
}

// From x = 2 the 52nd glyph starts at 2 + 51 * 6 = 308 and the 53rd would start at 314. It goes
// instead to the starting column, ten pixels down, and is the only glyph there.
TEST_F(Text, GlyphThatWouldStartAt314GoesToTheNextLine)
{
    const std::string line(53, '#');
    draw_text_on_backdrop(2, 100, line.c_str(), INK);
    EXPECT_TRUE(cell_shows(308, 100, '#', 0));
    EXPECT_EQ(*pixel_address(314, 100), UNTOUCHED);
    EXPECT_TRUE(cell_shows(2, 110, '#', 0));
    EXPECT_EQ(*pixel_address(8, 110), UNTOUCHED);
}

// The next line would start at y = 240, so the walk ends after one row of 53 glyphs and the other
// 47 are dropped.
TEST_F(Text, WalkStopsWhenTheNextLineWouldLeaveTheScreen)
{
    const std::string text(100, '#');
    draw_text_on_backdrop(0, 230, text.c_str(), INK);
    EXPECT_TRUE(cell_shows(312, 230, '#', 0));
    EXPECT_EQ(changed_pixels(), 53 * 60);
}

TEST_F(Text, BackdropCellsShowThePictureBehindTheLetters)
{
    text_backdrop = gradient_picture(320, 240);
    draw_text_on_backdrop(100, 40, " A", INK);
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 12; ++k) {
            const int x = 100 + k, y = 40 + r;
            // The first cell is a space and must be pure picture; columns 6 to 11 belong to the
            // 'A'.
            const bool ink = k >= 6 && font_bit('A', k - 6, r);
            const uint32_t want = ink ? INK : map_rgb(x & 0xFF, y, (x + y) & 0xFF);
            ASSERT_EQ(*pixel_address(x, y), want) << x << "," << y;
        }
}

TEST_F(Text, BackdropSmallerThanTheScreenReadsBlackOutsideItself)
{
    text_backdrop = gradient_picture(100, 50);
    EXPECT_EQ(backdrop_pixel(99, 49), map_rgb(99, 49, 148));
    EXPECT_EQ(backdrop_pixel(100, 10), 0u);
    EXPECT_EQ(backdrop_pixel(10, 50), 0u);
    EXPECT_EQ(backdrop_pixel(319, 239), 0u);
    // The text straddles the picture's corner: only x 96 to 99 and y 45 to 49 lie inside it.
    // Spaces have no ink, so 0x0F0F must not appear.
    draw_text_on_backdrop(96, 45, "  ", 0x0F0F);
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 12; ++k) {
            const int x = 96 + k, y = 45 + r;
            const uint32_t want = x < 100 && y < 50 ? map_rgb(x, y, x + y) : 0;
            ASSERT_EQ(*pixel_address(x, y), want) << x << "," << y;
        }
}

TEST_F(Text, PalettedPictureBecomesReadableTruecolour)
{
    SDL_Surface *paletted = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 8, 0, 0, 0, 0);
    SDL_Color colours[2] = {{200, 100, 50, 0}, {10, 20, 30, 0}};
    SDL_SetColors(paletted, colours, 0, 2);
    // A checkerboard of palette entries 0 and 1: (319, 238) sums to 557, odd, so it shows the
    // second colour.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ((uint8_t *)paletted->pixels)[y * paletted->pitch + x] = (uint8_t)((x + y) & 1);
    text_backdrop = make_backdrop_readable(paletted);
    ASSERT_NE(text_backdrop, nullptr);
    EXPECT_EQ(text_backdrop->format->BytesPerPixel, 3);
    EXPECT_EQ(backdrop_pixel(0, 0), map_rgb(200, 100, 50));
    EXPECT_EQ(backdrop_pixel(1, 0), map_rgb(10, 20, 30));
    EXPECT_EQ(backdrop_pixel(319, 238), map_rgb(10, 20, 30));
}

TEST_F(Text, TruecolourPictureIsKeptAsItIs)
{
    SDL_Surface *picture = gradient_picture(320, 240);
    EXPECT_EQ(make_backdrop_readable(picture), picture);
    // The picture never went into text_backdrop, so TearDown will not free it.
    SDL_FreeSurface(picture);
    EXPECT_EQ(make_backdrop_readable(nullptr), nullptr);
}

TEST(PadText, PadsWithSpacesOrCutsToExactlyN)
{
    struct pad_case {
        const char *text;
        int n;
        const char *want;
    };
    const pad_case cases[] = {
        {"abc", 5, "abc  "}, {"abcdef", 3, "abc"}, {"", 2, "  "}, {"ab", 2, "ab"}, {"ab", 0, ""},
    };
    for (const pad_case &c : cases) {
        // pad_text is told only n, not the buffer's size, so a new case needs n below 16 to leave
        // room for the terminator.
        char buffer[16] = {};
        snprintf(buffer, sizeof buffer, "%s", c.text);
        pad_text(buffer, c.n);
        EXPECT_STREQ(buffer, c.want) << '"' << c.text << "\" to " << c.n;
    }
}

namespace {

struct fit_case {
    std::string text;
    int columns;
};

// A line longer than its place gives up its middle: its start and its end stay.
TEST(FitText, KeepsTheStartAndTheEndOfALineTooLong)
{
    // Covers a text shorter than its place, one that fits exactly, one a letter too long, and
    // places too narrow for dots, down to zero columns.
    const fit_case cases[] = {
        {"South played 1, 2", 50}, {"abcdefghij", 10}, {"abcdefghijk", 10},
        {"abcdef", 3},             {"abcdef", 0},
    };
    for (const fit_case &c : cases) {
        const std::string fitted = fit_text(c.text, c.columns);
        EXPECT_LE((int)fitted.size(), c.columns) << c.text;
        if (c.text.size() <= (size_t)c.columns) {
            EXPECT_EQ(fitted, c.text);
        }
    }
    const std::string long_turn = "North played 6, 5, 4, 3, 2, 1, 6, 5, 4, 3, 2, 1, 6, 5, 4, 3, 2, 1";
    const std::string fitted = fit_text(long_turn, 50);
    // 50 columns: 23 from the start, "...", 24 from the end.
    EXPECT_EQ(fitted, long_turn.substr(0, 23) + "..." + long_turn.substr(long_turn.size() - 24));
    // The dots leave 7 of the 10 columns; the odd one goes to the end, so 3 letters and 4.
    EXPECT_EQ(fit_text("abcdefghijk", 10), "abc...hijk");
    EXPECT_EQ(fit_text("abcdef", 3), "abc"); // no room for the dots
}

// Lines broken at the last space that fits, the next ones indented; a word
// longer than a line is cut.
TEST(WrapText, BreaksAtSpacesAndIndentsTheLinesAfter)
{
    using lines = std::vector<std::string>;
    // Empty text still gives one line, an empty one.
    EXPECT_EQ(wrap_text("", 10, 2), lines{""});
    EXPECT_EQ(wrap_text("one two", 10, 2), lines{"one two"});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(wrap_text("one two three", 10, 2), (lines{"one two", "  three"}));
    EXPECT_EQ(wrap_text("one two three four", 9, 2), (lines{"one two", "  three", "  four"}));
    // A gap of two spaces first, then a comma, then any space.
    EXPECT_EQ(wrap_text("v1 1-0-0  v3 0-0-1  vM 0-0-1", 20, 1), (lines{"v1 1-0-0  v3 0-0-1", " vM 0-0-1"}));
    // At 21 characters the text is one too long. It breaks at the double gap, although the later
    // single space would have filled the first line better.
    EXPECT_EQ(wrap_text("v1 1-0-0  v3 0-0-1 vM", 20, 1), (lines{"v1 1-0-0", " v3 0-0-1 vM"}));
    EXPECT_EQ(wrap_text("Level 1 v Human, North wins 43 - 17, Mancala 5", 40, 6),
              (lines{"Level 1 v Human, North wins 43 - 17,", "      Mancala 5"}));
    // The indent counts towards the width, so later lines hold 4 letters, not 5.
    EXPECT_EQ(wrap_text("abcdefghijkl", 5, 1), (lines{"abcde", " fghi", " jkl"}));
    for (const std::string &line : wrap_text("99999 Level 10 v Level 10, North wins 52 - 44, "
                                             "Kalah, empty capture 8",
                                             50, 6))
        EXPECT_LE(line.size(), 50u) << line;
}

} // namespace
