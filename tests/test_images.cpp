#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "gfx/game_view.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/position.h"
#include "picture_reset.h"
#include "test_support.h"

namespace {

struct rgb {
    uint8_t r, g, b;
};

// A picture file of any PNG layout; `bytes` holds the rows as libpng expects them.
void write_picture(const std::string &file, int w, int h, int colour_type, int depth,
                   const std::vector<uint8_t> &bytes, const std::vector<rgb> &palette = {})
{
    FILE *f = fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr) << file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, depth, colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (const rgb &c : palette)
        colours.push_back({c.r, c.g, c.b});
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), (int)colours.size());
    png_write_info(png, info);
    const size_t row = bytes.size() / h;
    for (int y = 0; y < h; ++y)
        png_write_row(png, bytes.data() + y * row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

// A square RGBA picture: `core` inside a centred square of side `inner`, `rim` around it.
void write_square(const std::string &file, int size, int inner, rgb core, rgb rim, bool rim_transparent)
{
    std::vector<uint8_t> bytes;
    const int from = (size - inner) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool in = x >= from && x < from + inner && y >= from && y < from + inner;
            const rgb c = in ? core : rim;
            bytes.insert(bytes.end(), {c.r, c.g, c.b, (uint8_t)(in || !rim_transparent ? 255 : 0)});
        }
    write_picture(file, size, size, PNG_COLOR_TYPE_RGB_ALPHA, 8, bytes);
}

void write_plain(const std::string &file, int w, int h, rgb c)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < w * h; ++i)
        bytes.insert(bytes.end(), {c.r, c.g, c.b});
    write_picture(file, w, h, PNG_COLOR_TYPE_RGB, 8, bytes);
}

// Colours whose 5-6-5 values are exact, so a blit keeps them unchanged.
rgb stone_colour(int n)
{
    return {(uint8_t)(8 * (n + 1)), (uint8_t)(4 * (60 - n)), (uint8_t)(8 * (20 + n))};
}
const rgb EMPTY_PIT = {96, 64, 32};
const rgb BOARD = {16, 32, 48};
const rgb DOWN_ARROW = {248, 0, 248};
const rgb UP_ARROW = {0, 252, 248};

uint16_t value_of(rgb c)
{
    return (uint16_t)map_rgb(c.r, c.g, c.b);
}

uint16_t at(int x, int y)
{
    return *pixel_address(x, y);
}

std::string stone_file(int n)
{
    char name[64];
    snprintf(name, sizeof name, "images/stone%02d-50x50.png", n);
    return name;
}

// Pictures 1 to 10 are a 20x20 square of their own colour on a transparent surround,
// so the empty pit (picture 0, opaque) shows around them.
void write_game_pictures()
{
    mkdir("images", 0755);
    write_square(stone_file(0), 50, 50, EMPTY_PIT, EMPTY_PIT, false);
    for (int n = 1; n <= 10; ++n)
        write_square(stone_file(n), 50, 20, stone_colour(n), {0, 0, 0}, true);
    write_square("images/down-12x12.png", 12, 12, DOWN_ARROW, DOWN_ARROW, false);
    write_square("images/up-12x12.png", 12, 12, UP_ARROW, UP_ARROW, false);
}

class Images : public testing::Test {
protected:
    void SetUp() override
    {
        install_fake_platform();
        if (!SDL_WasInit(SDL_INIT_VIDEO))
            screen = nullptr; // a fatal test's quit_program shut SDL down
        open_test_screen();
        select_font_6x10();
        forget_pictures();
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        folder = make_temp_dir(true);
        write_game_pictures();
        write_plain("board.png", 320, 240, BOARD);
        game_state.init_stones = 4;
        game_state.game_mode = MODE_HUMAN_CPU;
        game_state.frame_colour = 0;
        new_game();
        clear_screen(0x1234);
    }
    void TearDown() override
    {
        forget_pictures();
        EXPECT_EQ(chdir(home), 0);
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    char home[4096] = {};
    std::string folder;
};

bool font_bit(uint8_t code, int k, int r)
{
    return (font_6x10[code * 10 + r] >> (5 - k)) & 1;
}

// The text at (x, y) in `ink`: exactly the glyphs' set bits carry the ink colour.
testing::AssertionResult shows_text(int x, int y, const std::string &text, uint16_t ink)
{
    for (size_t i = 0; i < text.size(); ++i)
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < 6; ++k) {
                const int px = x + 6 * (int)i + k, py = y + r;
                if ((at(px, py) == ink) != font_bit((uint8_t)text[i], k, r))
                    return testing::AssertionFailure() << "'" << text << "' differs at glyph " << i
                                                       << " pixel (" << k << "," << r << ")";
            }
    return testing::AssertionSuccess();
}

bool row_band_has(int y, uint16_t ink)
{
    for (int r = 0; r < 10; ++r)
        for (int x = 0; x < 320; ++x)
            if (at(x, y + r) == ink)
                return true;
    return false;
}

// Centre of the pit in screen column c of the upper (row 0) or lower (row 1) row.
int pit_x(int c) { return 10 + 50 * c; }
int pit_y(int row) { return row == 0 ? 56 : 106; }

// What the screen tells of the game beyond the board: the latest move of each
// side, the side that made the latest one, and why the game ended.
struct story {
    int32_t last_pit[2];
    int32_t last_side;
    int32_t end_reason;
};

// The game in play stands as game_state shows it (board, stores, side to
// move, how it stands), ended for the story's reason, its line beginning
// there; then the story's latest moves are the game's.
void tell_story(const story &told)
{
    position p = start_position(0);
    for (int pit = 0; pit < 12; ++pit)
        p.pits[pit] = game_state.pits[pit];
    p.store[SOUTH] = game_state.store[SOUTH];
    p.store[NORTH] = game_state.store[NORTH];
    p.player = game_state.player;
    p.game_over = game_state.game_over;
    p.end_reason = told.end_reason;
    p.seen.clear();
    remember_position(p);
    const int32_t cursor[2] = {game_state.cursor[SOUTH], game_state.cursor[NORTH]};
    live_new_game_at(game_state.game_rules, game_state.init_stones, p);
    game_state.cursor[SOUTH] = cursor[SOUTH];
    game_state.cursor[NORTH] = cursor[NORTH];
    live_game &game = game_in_play();
    game.last_pit[SOUTH] = told.last_pit[SOUTH];
    game.last_pit[NORTH] = told.last_pit[NORTH];
    game.last_side = told.last_side;
}

} // namespace

TEST_F(Images, NewGameScreenShowsBoardFrameFourStonesInEveryPitAndBothArrows)
{
    draw_game();
    EXPECT_EQ(at(5, 5), value_of(BOARD));
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 6; ++c) {
            const int x = pit_x(c), y = pit_y(row);
            EXPECT_EQ(at(x + 25, y + 25), value_of(stone_colour(4))) << c << "," << row;
            EXPECT_EQ(at(x + 2, y + 2), value_of(EMPTY_PIT)) << c << "," << row;
            EXPECT_EQ(at(x + 49, y + 47), value_of(EMPTY_PIT)) << c << "," << row;
        }
    // The frame, its left edge restored over the first column of pits.
    for (int y = 55; y <= 156; ++y) {
        EXPECT_EQ(at(10, y), 0) << y;
        EXPECT_EQ(at(310, y), 0) << y;
    }
    EXPECT_EQ(at(160, 55), 0);
    EXPECT_EQ(at(300, 156), 0);
    // Both cursors in column 0.
    EXPECT_EQ(at(19, 44), value_of(DOWN_ARROW));
    EXPECT_EQ(at(30, 55), value_of(DOWN_ARROW));
    EXPECT_EQ(at(19, 157), value_of(UP_ARROW));
    EXPECT_EQ(at(30, 167), value_of(UP_ARROW));
    EXPECT_TRUE(shows_text(10, 10, "Human vs CPU", map_rgb(255, 255, 0)));
    EXPECT_TRUE(shows_text(10, 30, "South to play", map_rgb(0, 240, 240)));
    EXPECT_TRUE(shows_text(10, 180, "North 00 South 00", map_rgb(255, 255, 255)));
    EXPECT_FALSE(row_band_has(20, map_rgb(255, 255, 255)));
    EXPECT_FALSE(row_band_has(20, map_rgb(255, 255, 0)));
}

TEST_F(Images, EachPitShowsThePictureOfItsOwnCount)
{
    for (int p = 0; p < 12; ++p)
        game_state.pits[p] = p <= 10 ? p : 0;
    draw_board();
    for (int c = 0; c < 6; ++c) {
        const int south = c, north = 11 - c;
        const uint16_t south_want = south ? value_of(stone_colour(south)) : value_of(EMPTY_PIT);
        const uint16_t north_want = north <= 10 && north ? value_of(stone_colour(north)) : value_of(EMPTY_PIT);
        EXPECT_EQ(at(pit_x(c) + 25, pit_y(1) + 25), south_want) << "pit " << south;
        EXPECT_EQ(at(pit_x(c) + 25, pit_y(0) + 25), north_want) << "pit " << north;
    }
}

namespace {

const rgb COUNT_RIM = {214, 170, 104}, COUNT_PLATE = {40, 24, 12}, COUNT_DIGITS = {255, 244, 200};

// A pit's cell as it should look, built here: the stack of pictures the count
// makes (picture 10 one pixel lower right for every ten above ten, then the
// rest), and past ten stones the count's plate in the lower part of the hollow.
struct expected_cell {
    static constexpr int SIZE = 64;
    uint16_t px[SIZE][SIZE];
    explicit expected_cell(uint16_t fill)
    {
        for (auto &row : px)
            for (uint16_t &p : row)
                p = fill;
    }
    void picture(int n, int at)
    {
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                const bool core = x >= 15 && x < 35 && y >= 15 && y < 35;
                if (n == 0)
                    px[at + y][at + x] = value_of(EMPTY_PIT);
                else if (core)
                    px[at + y][at + x] = value_of(stone_colour(n));
            }
    }
    void pit(int count, bool every_count = false)
    {
        int rest = count, shift = 0;
        while (rest > 10) {
            picture(10, shift++);
            rest -= 10;
        }
        picture(rest, shift);
        if (count <= 10 && !every_count)
            return;
        const std::string digits = std::to_string(count);
        const int ink = 6 * (int)digits.size() - 1;
        const int left = 25 - ink / 2, top = 37; // the digits' cells
        for (int y = top - 1; y <= top + 9; ++y)
            for (int x = left - 2; x <= left + ink + 1; ++x) {
                const bool rim = y == top - 1 || y == top + 9 || x == left - 2 || x == left + ink + 1;
                px[y][x] = value_of(rim ? COUNT_RIM : COUNT_PLATE);
            }
        for (size_t i = 0; i < digits.size(); ++i)
            for (int r = 0; r < 10; ++r)
                for (int k = 0; k < 6; ++k)
                    if (font_bit((uint8_t)digits[i], k, r))
                        px[top + r][left + 6 * (int)i + k] = value_of(COUNT_DIGITS);
    }
};

// A pit of `count` stones drawn at (100, 150) on a blank screen looks as built here.
void expect_pit_drawn(int count, bool every_count)
{
    const uint16_t none = 0x1234;
    clear_screen(none);
    draw_stones(100, 150, count);
    expected_cell want(none);
    want.pit(count, every_count);
    int wrong = 0;
    for (int y = 0; y < expected_cell::SIZE && wrong < 5; ++y)
        for (int x = 0; x < expected_cell::SIZE && wrong < 5; ++x)
            if (at(100 + x, 150 + y) != want.px[y][x]) {
                ADD_FAILURE() << count << " stones: pixel (+" << x << ",+" << y << ") is 0x" << std::hex
                              << at(100 + x, 150 + y) << ", not 0x" << want.px[y][x];
                ++wrong;
            }
}

} // namespace

// Above ten stones the pictures stack and can no longer be counted, so the count
// is written on a plate; ten or fewer look exactly as before.
TEST_F(Images, PitsStackPicturesAndAboveTenShowTheirCount)
{
    for (int count : {0, 1, 4, 10, 11, 13, 14, 16, 20, 25, 48, 99, 100}) {
        expect_pit_drawn(count, false);
    }
}

// With counts asked for, every pit writes its count on the plate, ten or fewer
// stones included; the pictures under it are the same.
TEST_F(Images, CountsOnWriteEveryPitsCount)
{
    game_view.show_counts = 1;
    for (int count : {0, 1, 4, 9, 10, 11, 25}) {
        expect_pit_drawn(count, true);
    }
    game_view.show_counts = 0;
}

// The screens with big pits, as the game draws them and as a screenshot saves them.
TEST_F(Images, BoardWithBigPitsShowsTheirCountsAndScreenshotsSaveThem)
{
    const int pits[12] = {11, 20, 48, 0, 3, 10, 13, 14, 16, 1, 25, 7};
    for (int p = 0; p < 12; ++p)
        game_state.pits[p] = pits[p];
    draw_game();
    for (int p = 0; p < 12; ++p) {
        const int x = pit_x(p < 6 ? p : 11 - p), y = pit_y(p < 6 ? 1 : 0);
        expected_cell want(0);
        want.pit(0);
        want.pit(pits[p]);
        for (int dy = 1; dy < 50; ++dy)
            for (int dx = 1; dx < 50; ++dx)
                ASSERT_EQ(at(x + dx, y + dy), want.px[dy][dx])
                    << "pit " << p << " of " << pits[p] << " at (+" << dx << ",+" << dy << ")";
    }

    ASSERT_EQ(mkdir("shots", 0755), 0);
    write_png("shots/big.png");
    SDL_Surface *saved = IMG_Load("shots/big.png");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->w, 320);
    ASSERT_EQ(saved->h, 240);
    ASSERT_EQ(saved->format->BytesPerPixel, 3);
    const SDL_PixelFormat *f = screen->format;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t *p = (uint8_t *)saved->pixels + y * saved->pitch + 3 * x;
            const uint16_t v = at(x, y);
            // Saved as the 5-6-5 values shifted up, the low bits zero.
            const int r = ((v & f->Rmask) >> f->Rshift) << 3, g = ((v & f->Gmask) >> f->Gshift) << 2,
                      b = ((v & f->Bmask) >> f->Bshift) << 3;
            ASSERT_TRUE(p[0] == r && p[1] == g && p[2] == b) << "pixel " << x << "," << y;
        }
    SDL_FreeSurface(saved);
}

TEST_F(Images, ArrowsStandAboveAndBelowTheirCursorColumns)
{
    game_state.cursor[NORTH] = 0;
    game_state.cursor[SOUTH] = 5;
    draw_board();
    EXPECT_EQ(at(19, 44), value_of(DOWN_ARROW));
    EXPECT_EQ(at(30, 55), value_of(DOWN_ARROW));
    EXPECT_EQ(at(18, 44), value_of(BOARD));
    EXPECT_EQ(at(19, 43), value_of(BOARD));
    EXPECT_EQ(at(269, 156), value_of(UP_ARROW));
    EXPECT_EQ(at(280, 167), value_of(UP_ARROW));
    EXPECT_EQ(at(281, 167), value_of(BOARD));
    EXPECT_EQ(at(280, 168), value_of(BOARD));
    EXPECT_EQ(at(19, 157), value_of(BOARD)); // no arrow left behind in column 0
}

namespace {

const rgb MARKER_LIGHT = {150, 235, 255}, MARKER_DARK = {24, 40, 56};

// What the two rings just inside a pit cell show: the marker's light outer and
// dark inner frame, or the empty pit picture around the stones.
testing::AssertionResult rings_show(int cell_x, int cell_y, bool marked)
{
    for (int ring = 1; ring <= 2; ++ring) {
        const uint16_t want = !marked ? value_of(EMPTY_PIT) : value_of(ring == 1 ? MARKER_LIGHT : MARKER_DARK);
        for (int i = ring; i <= 49 - ring; ++i) {
            const int points[4][2] = {{i, ring}, {i, 49 - ring}, {ring, i}, {49 - ring, i}};
            for (const auto &pt : points)
                if (at(cell_x + pt[0], cell_y + pt[1]) != want)
                    return testing::AssertionFailure()
                           << "cell (" << cell_x << "," << cell_y << ") ring " << ring << " at (+" << pt[0]
                           << ",+" << pt[1] << ") is 0x" << std::hex << at(cell_x + pt[0], cell_y + pt[1]);
        }
    }
    return testing::AssertionSuccess();
}

} // namespace

// The pit last played by the side waiting for its turn is framed; with the
// cursor of either side in that column the arrows stay whole.
TEST_F(Images, LastMoveOfTheWaitingSideIsFramed)
{
    for (int mover : {SOUTH, NORTH})
        for (int pit = 0; pit < 12; ++pit) {
            const int waiting = 1 - mover;
            const int column = pit < 6 ? pit : 11 - pit;
            game_state.player = mover;
            game_state.cursor[NORTH] = game_state.cursor[SOUTH] = column;
            story told = {{-1, -1}, waiting, END_NONE};
            told.last_pit[waiting] = pit;
            told.last_pit[mover] = (pit + 3) % 12; // the mover's own last move is not framed
            tell_story(told);
            clear_screen(0x1234);
            draw_board();
            for (int c = 0; c < 6; ++c)
                for (int row = 0; row < 2; ++row) {
                    const bool marked = c == column && row == (pit < 6 ? 1 : 0);
                    EXPECT_TRUE(rings_show(pit_x(c), pit_y(row), marked)) << "pit " << pit << ", mover " << mover;
                }
            // The arrows stand above and below the column, untouched.
            const int ax = 50 * column + 19;
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x) {
                    ASSERT_EQ(at(ax + x, 44 + y), value_of(DOWN_ARROW)) << "pit " << pit;
                    ASSERT_EQ(at(ax + x, 156 + y), value_of(UP_ARROW)) << "pit " << pit;
                }
            EXPECT_EQ(at(10, 56 + 50), 0) << "the frame's left edge stays";
        }
}

TEST_F(Images, NoFrameBeforeTheFirstMoveAndNoneAfterANewGame)
{
    draw_board();
    for (int c = 0; c < 6; ++c)
        for (int row = 0; row < 2; ++row)
            EXPECT_TRUE(rings_show(pit_x(c), pit_y(row), false));
    game_state.player = SOUTH;
    tell_story({{2, 8}, NORTH, END_NONE});
    draw_board();
    EXPECT_TRUE(rings_show(pit_x(3), pit_y(0), true));
    new_game();
    draw_game();
    for (int c = 0; c < 6; ++c)
        for (int row = 0; row < 2; ++row)
            EXPECT_TRUE(rings_show(pit_x(c), pit_y(row), false));
    for (int y = 190; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(at(x, y), value_of(BOARD)) << "nothing under the score line, " << x << "," << y;
}

namespace {

const rgb YELLOW = {255, 255, 0}, WHITE = {255, 255, 255}, CYAN = {0, 240, 240};
const rgb GREY = {208, 208, 208}; // the last move and how the game ended

// One line of the status area: where it starts, what it says, in which colour.
struct text_line {
    int x, y;
    const char *text;
    rgb colour;
};

// The screen as the status lines should leave it, drawn here without the code
// under test: the plain board picture with each line's glyph pixels in its colour.
struct expected_screen {
    std::vector<uint16_t> px = std::vector<uint16_t>(320 * 240);
    explicit expected_screen(uint16_t fill) { std::fill(px.begin(), px.end(), fill); }
    void write(const text_line &line)
    {
        const uint16_t ink = value_of(line.colour);
        for (int i = 0; line.text[i]; ++i)
            for (int r = 0; r < 10; ++r)
                for (int k = 0; k < 6; ++k)
                    if (font_bit((uint8_t)line.text[i], k, r))
                        px[(line.y + r) * 320 + line.x + 6 * i + k] = ink;
    }
};

// Rows above the down arrow and below the up arrow hold nothing but status lines.
bool in_status_area(int y)
{
    return y < 44 || y >= 168;
}

struct status_case {
    const char *name;
    int mode, player, over, north_store, south_store;
    story told;
    std::vector<text_line> lines; // every line the status area shows
};

void PrintTo(const status_case &c, std::ostream *os)
{
    *os << c.name;
}

class Status : public Images, public testing::WithParamInterface<status_case> {};

const story NO_STORY = {{-1, -1}, -1, END_NONE};

} // namespace

TEST_P(Status, LinesFollowTheGame)
{
    const status_case c = GetParam();
    game_state.game_mode = c.mode;
    game_state.player = c.player;
    game_state.game_over = c.over;
    game_state.store[NORTH] = c.north_store;
    game_state.store[SOUTH] = c.south_store;
    tell_story(c.told);
    draw_game();
    std::vector<uint16_t> seen(320 * 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            seen[y * 320 + x] = at(x, y);

    expected_screen want(value_of(BOARD));
    for (const text_line &line : c.lines)
        want.write(line);
    int wrong = 0;
    for (int y = 0; y < 240 && wrong < 10; ++y)
        for (int x = 0; x < 320 && wrong < 10; ++x)
            if (in_status_area(y) && seen[y * 320 + x] != want.px[y * 320 + x]) {
                ADD_FAILURE() << "pixel (" << x << "," << y << ") is 0x" << std::hex << seen[y * 320 + x]
                              << ", not 0x" << want.px[y * 320 + x];
                ++wrong;
            }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Status,
    testing::Values(
        status_case{"human_to_move", 0, SOUTH, GAME_PLAYING, 0, 0, NO_STORY,
                    {{10, 10, "Human vs CPU", YELLOW}, {10, 30, "South to play", CYAN},
                     {10, 180, "North 00 South 00", WHITE}}},
        status_case{"cpu_to_move_after_south_played", 0, NORTH, GAME_PLAYING, 3, 12, {{2, -1}, SOUTH, END_NONE},
                    {{10, 10, "Human vs CPU", YELLOW}, {10, 20, "CPU Thinking", WHITE},
                     {10, 30, "North to play", WHITE}, {10, 180, "North 03 South 12", WHITE},
                     {10, 194, "South played C", GREY}}},
        // Pits are lettered in sowing order: NORTH's pit 6, the rightmost, is a.
        status_case{"north_played_rightmost", 1, SOUTH, GAME_PLAYING, 24, 24, {{0, 6}, NORTH, END_NONE},
                    {{10, 10, "Human vs Human", YELLOW}, {10, 30, "South to play", CYAN},
                     {10, 180, "North 24 South 24", WHITE}, {10, 194, "North played a", GREY}}},
        status_case{"north_played_leftmost", 1, SOUTH, GAME_PLAYING, 0, 0, {{5, 11}, NORTH, END_NONE},
                    {{10, 10, "Human vs Human", YELLOW}, {10, 30, "South to play", CYAN},
                     {10, 180, "North 00 South 00", WHITE}, {10, 194, "North played f", GREY}}},
        status_case{"cpu_vs_cpu", 2, SOUTH, GAME_PLAYING, 0, 7, NO_STORY,
                    {{10, 10, "CPU vs CPU", YELLOW}, {10, 20, "CPU Thinking", WHITE},
                     {10, 30, "South to play", CYAN}, {10, 180, "North 00 South 07", WHITE}}},
        status_case{"unknown_mode", 7, SOUTH, GAME_PLAYING, 0, 0, NO_STORY,
                    {{10, 10, "CPU vs CPU", YELLOW}, {10, 30, "South to play", CYAN},
                     {10, 180, "North 00 South 00", WHITE}}},
        status_case{"over_north_wins", 2, NORTH, GAME_OVER, 30, 18, {{5, 7}, NORTH, END_NO_MOVE},
                    {{10, 10, "CPU vs CPU", YELLOW}, {10, 20, "GAME OVER !", YELLOW},
                     {10, 30, "North to play", WHITE}, {10, 180, "North 30 South 18", WHITE},
                     {10, 194, "North played b", GREY}, {10, 206, "North wins 30 - 18", YELLOW},
                     {10, 218, "North cannot feed South", GREY}}},
        status_case{"over_south_wins_after_resigning", 0, SOUTH, GAME_OVER, 20, 28, {{4, 9}, SOUTH, END_RESIGNED},
                    {{10, 10, "Human vs CPU", YELLOW}, {10, 20, "GAME OVER !", YELLOW},
                     {10, 30, "South to play", CYAN}, {10, 180, "North 20 South 28", WHITE},
                     {10, 194, "South played E", GREY}, {10, 206, "South wins 28 - 20", YELLOW},
                     {10, 218, "Ended by resignation", GREY}}},
        status_case{"draw_by_repetition", 1, NORTH, GAME_OVER, 24, 24, {{3, 8}, NORTH, END_REPETITION},
                    {{10, 10, "Human vs Human", YELLOW}, {10, 20, "GAME OVER !", YELLOW},
                     {10, 30, "North to play", WHITE}, {10, 180, "North 24 South 24", WHITE},
                     {10, 194, "North played c", GREY}, {10, 206, "Draw 24 - 24", YELLOW},
                     {10, 218, "Ended by repetition", GREY}}},
        // Resigned but not yet counted: no result until the final count.
        status_case{"resigned", 0, SOUTH, GAME_RESIGNED, 5, 6, {{-1, -1}, -1, END_RESIGNED},
                    {{10, 10, "Human vs CPU", YELLOW}, {10, 20, "GAME OVER !", YELLOW},
                     {10, 30, "South to play", CYAN}, {10, 180, "North 05 South 06", WHITE}}}));

// The whole latest turn, what it captured and whether it earned another turn,
// and why a game without a legal move ended: each on its own row.
TEST_F(Images, EventLinesTellTheTurnAndTheEnd)
{
    // NORTH played its pit 10 (screen column 1, "e"), went again, then pit 7
    // ("b"), which captured 5.
    game_state.player = SOUTH;
    tell_story({{-1, 7}, NORTH, END_NONE});
    turn_note &latest_turn = game_in_play().latest_turn;
    latest_turn = turn_note{NORTH, {move_note{10, 0, 1, 0}, move_note{7, 5, 0, 0}}, 0, 3};
    draw_game();
    EXPECT_TRUE(shows_text(10, 194, "North played e, b", map_rgb(208, 208, 208)));
    EXPECT_TRUE(shows_text(10, 230, "Extra turn for North. North captures 5", map_rgb(208, 208, 208)));

    // SOUTH's first move, from its pit 2 ("C"), ended in its store: SOUTH moves again.
    tell_story({{2, -1}, SOUTH, END_NONE});
    latest_turn = turn_note{SOUTH, {move_note{2, 0, 1, 0}}, 0, 1};
    clear_screen(0x1234);
    draw_game();
    EXPECT_TRUE(shows_text(10, 194, "South played C", map_rgb(208, 208, 208)));
    EXPECT_TRUE(shows_text(10, 230, "Extra turn for South", map_rgb(208, 208, 208)));

    // A turn the screen did not follow (taken back, say): the move alone.
    const turn_note not_followed = {NORTH, {move_note{9, 3, 0, 0}}, 0, 5};
    latest_turn = not_followed;
    clear_screen(0x1234);
    draw_game();
    EXPECT_TRUE(shows_text(10, 194, "South played C", map_rgb(208, 208, 208)));
    EXPECT_FALSE(row_band_has(230, map_rgb(208, 208, 208)));

    // Counted with SOUTH to move and an empty row.
    for (int pit = 0; pit < 6; ++pit)
        game_state.pits[pit] = 0;
    game_state.game_over = GAME_OVER;
    tell_story({{2, -1}, SOUTH, END_NO_MOVE});
    latest_turn = not_followed;
    clear_screen(0x1234);
    draw_game();
    EXPECT_TRUE(shows_text(10, 218, "South has no stones", map_rgb(208, 208, 208)));
    clear_turn(latest_turn);
}

TEST_F(Images, MissingBoardPictureGivesABlackScreenAndIsNotLookedForAgain)
{
    remove("board.png");
    draw_game();
    EXPECT_EQ(at(5, 5), 0);
    EXPECT_EQ(at(319, 239), 0);
    EXPECT_EQ(at(35, 81), value_of(stone_colour(4)));
    EXPECT_EQ(at(19, 44), value_of(DOWN_ARROW));
    EXPECT_TRUE(shows_text(10, 180, "North 00 South 00", map_rgb(255, 255, 255)));
    write_plain("board.png", 320, 240, BOARD);
    draw_game();
    EXPECT_EQ(at(5, 5), 0);
}

TEST_F(Images, PicturesAreLoadedOnceAndKept)
{
    draw_game();
    remove("board.png");
    for (int n = 0; n <= 10; ++n)
        remove(stone_file(n).c_str());
    remove("images/up-12x12.png");
    remove("images/down-12x12.png");
    clear_screen(0x1234);
    draw_game();
    EXPECT_EQ(at(5, 5), value_of(BOARD));
    EXPECT_EQ(at(35, 81), value_of(stone_colour(4)));
    EXPECT_EQ(at(19, 157), value_of(UP_ARROW));
}

TEST_F(Images, FullScreenPicturesAndTheTextBackdrop)
{
    write_plain("splash.png", 320, 240, {200, 0, 0});
    write_plain("help.png", 320, 240, {0, 200, 0});
    draw_splash();
    EXPECT_EQ(at(160, 120), map_rgb(200, 0, 0));
    EXPECT_EQ(text_backdrop, nullptr);
    draw_help_picture();
    EXPECT_EQ(at(160, 120), map_rgb(0, 200, 0));
    ASSERT_NE(text_backdrop, nullptr);
    EXPECT_EQ(backdrop_pixel(3, 3), map_rgb(0, 200, 0));
    // No background picture: black screen, and backdrop text goes on black cells.
    draw_background_picture();
    EXPECT_EQ(at(160, 120), 0);
    EXPECT_EQ(text_backdrop, nullptr);
    draw_help_picture();
    EXPECT_NE(text_backdrop, nullptr);
}

namespace {

struct backdrop_case {
    const char *name;
    int colour_type, depth;
    std::vector<uint8_t> pixel; // bytes of one pixel (or palette index)
    std::vector<rgb> palette;
    rgb seen;
};

void PrintTo(const backdrop_case &c, std::ostream *os)
{
    *os << c.name;
}

class OddBackdrop : public Images, public testing::WithParamInterface<backdrop_case> {};

} // namespace

TEST_P(OddBackdrop, IsConvertedOnceWhenLoadedAndReadsRight)
{
    const backdrop_case c = GetParam();
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 320 * 240; ++i)
        bytes.insert(bytes.end(), c.pixel.begin(), c.pixel.end());
    write_picture("background.png", 320, 240, c.colour_type, c.depth, bytes, c.palette);
    draw_background_picture();
    ASSERT_NE(text_backdrop, nullptr);
    EXPECT_GE(text_backdrop->format->BytesPerPixel, 3);
    EXPECT_EQ(at(200, 200), map_rgb(c.seen.r, c.seen.g, c.seen.b));
    draw_text_on_backdrop(314 - 6, 230, "  ", 0xFFFF);
    for (int y = 230; y < 240; ++y)
        for (int x = 308; x < 320; ++x)
            ASSERT_EQ(at(x, y), map_rgb(c.seen.r, c.seen.g, c.seen.b)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, OddBackdrop,
    testing::Values(
        backdrop_case{"paletted", PNG_COLOR_TYPE_PALETTE, 8, {1}, {{0, 0, 0}, {40, 80, 120}}, {40, 80, 120}},
        backdrop_case{"grey", PNG_COLOR_TYPE_GRAY, 8, {96}, {}, {96, 96, 96}},
        backdrop_case{"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {160, 255}, {}, {160, 160, 160}},
        backdrop_case{"sixteen_bit", PNG_COLOR_TYPE_RGB, 16, {24, 0, 72, 0, 200, 0}, {}, {24, 72, 200}},
        backdrop_case{"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, {24, 72, 200, 255}, {}, {24, 72, 200}}));

TEST_F(Images, SmallBackdropPictureReadsBlackOutsideItself)
{
    write_plain("help.png", 100, 50, {40, 80, 120});
    draw_help_picture();
    draw_text_on_backdrop(96, 45, "  ", 0xFFFF);
    for (int y = 45; y < 55; ++y)
        for (int x = 96; x < 108; ++x) {
            const uint32_t want = x < 100 && y < 50 ? map_rgb(40, 80, 120) : 0;
            ASSERT_EQ(at(x, y), want) << x << "," << y;
        }
}

namespace {

struct fatal_case {
    const char *name;
    std::vector<std::string> missing;
    std::string message;
};

void PrintTo(const fatal_case &c, std::ostream *os)
{
    *os << c.name;
}

class MissingPicture : public Images, public testing::WithParamInterface<fatal_case> {};

} // namespace

TEST_P(MissingPicture, EndsTheProgramWithStatusOneAndAMessage)
{
    const fatal_case c = GetParam();
    for (const std::string &file : c.missing)
        remove(file.c_str());
    testing::internal::CaptureStderr();
    int status = -1;
    try {
        draw_game();
    } catch (const program_exit &e) {
        status = e.status;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Fatal, MissingPicture,
    testing::Values(
        fatal_case{"stone03", {"images/stone03-50x50.png"}, "unable to load ./images/stone03-50x50.png\n"},
        fatal_case{"first_missing_stone_only", {"images/stone07-50x50.png", "images/stone02-50x50.png"},
                   "unable to load ./images/stone02-50x50.png\n"},
        fatal_case{"stone10", {"images/stone10-50x50.png"}, "unable to load ./images/stone10-50x50.png\n"},
        fatal_case{"down_arrow", {"images/down-12x12.png"}, "unable to load up/down arrows png\n"},
        fatal_case{"up_arrow", {"images/up-12x12.png"}, "unable to load up/down arrows png\n"},
        fatal_case{"both_arrows", {"images/up-12x12.png", "images/down-12x12.png"},
                   "unable to load up/down arrows png\n"}));

// ---- the picture files the game ships, as the generator draws them ----------------

namespace {

// A picture of the run folder, which the build fills with the generator's pictures.
SDL_Surface *run_picture(const std::string &name)
{
    SDL_Surface *loaded = IMG_Load((std::string(MANCALA_RUN_DIR) + "/" + name).c_str());
    if (!loaded)
        return nullptr;
    SDL_Surface *rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32,
                                             SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xFF : 0xFF000000,
                                             SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xFF00 : 0xFF0000,
                                             SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xFF0000 : 0xFF00,
                                             SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xFF000000 : 0xFF);
    SDL_SetAlpha(loaded, 0, 255); // copy the alpha channel as it is, no blending
    SDL_BlitSurface(loaded, nullptr, rgba, nullptr);
    SDL_FreeSurface(loaded);
    return rgba;
}

// Red, green, blue and alpha bytes of a picture from run_picture.
const uint8_t *bytes_at(SDL_Surface *picture, int x, int y)
{
    return (const uint8_t *)picture->pixels + y * picture->pitch + 4 * x;
}

double step(SDL_Surface *picture, int x0, int y0, int x1, int y1)
{
    const uint8_t *a = bytes_at(picture, x0, y0), *b = bytes_at(picture, x1, y1);
    return (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3.0;
}

} // namespace

// The empty pit is laid side by side in both rows, so its wood must run on from
// its right edge into its left edge and from its bottom into its top. Its four
// outer pixels all round are plain wood, outside the hollow.
TEST(PictureFiles, PitWoodRunsOnAcrossTileEdges)
{
    SDL_Surface *pit = run_picture("images/stone00-50x50.png");
    ASSERT_NE(pit, nullptr) << "the run folder's pictures are missing: build the run_folder target";
    double across_columns = 0, near_columns = 0, across_rows = 0, near_rows = 0;
    for (int i = 0; i < 50; ++i) {
        across_columns += step(pit, 49, i, 0, i) / 50;
        across_rows += step(pit, i, 49, i, 0) / 50;
        for (int k : {0, 1, 2, 46, 47, 48}) {
            near_columns += step(pit, k, i, k + 1, i) / 300;
            near_rows += step(pit, i, k, i, k + 1) / 300;
        }
    }
    EXPECT_LT(across_columns, 2 * near_columns) << "step across the tile edge against steps beside it";
    EXPECT_LT(across_rows, 2 * near_rows) << "step across the tile edge against steps beside it";
    SDL_FreeSurface(pit);
}

namespace {

// The colours of the stones in a pit picture: each stone is shaded by scaling its
// own colour, so most of its pixels keep its hue; a hue counts when at least 20
// opaque, not too dark pixels show it.
std::set<int> stone_hues(SDL_Surface *picture)
{
    static const double palette[][3] = {
        {0.88, 0.85, 0.78}, {0.45, 0.58, 0.70}, {0.74, 0.52, 0.38}, {0.52, 0.66, 0.50}, {0.82, 0.74, 0.52}};
    int seen[5] = {};
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const uint8_t *p = bytes_at(picture, x, y);
            const double sum = p[0] + p[1] + p[2];
            if (p[3] != 255 || sum < 150)
                continue;
            for (int c = 0; c < 5; ++c) {
                const double *q = palette[c];
                const double qsum = q[0] + q[1] + q[2];
                const double dr = p[0] / sum - q[0] / qsum, dg = p[1] / sum - q[1] / qsum;
                if (dr * dr + dg * dg < 0.006 * 0.006)
                    ++seen[c];
            }
        }
    std::set<int> hues;
    for (int c = 0; c < 5; ++c)
        if (seen[c] >= 20)
            hues.insert(c);
    return hues;
}

} // namespace

// Sowing one more stone into a pit adds a stone: the stones already there keep
// their colours, so every colour of picture n is still in picture n + 1.
TEST(PictureFiles, StonesKeepTheirColoursAsStonesAreAdded)
{
    std::set<int> before;
    for (int n = 1; n <= 10; ++n) {
        char name[64];
        snprintf(name, sizeof name, "images/stone%02d-50x50.png", n);
        SDL_Surface *picture = run_picture(name);
        ASSERT_NE(picture, nullptr) << name << ": build the run_folder target";
        const std::set<int> hues = stone_hues(picture);
        SDL_FreeSurface(picture);
        EXPECT_GE(hues.size(), std::min<size_t>(n, 5) - 1) << name << " shows too few colours to tell";
        for (int hue : before)
            EXPECT_TRUE(hues.count(hue)) << name << " lost colour " << hue << " of picture " << n - 1;
        before = hues;
    }
}
