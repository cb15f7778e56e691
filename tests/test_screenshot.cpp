/*
 * Saves the screen as PNG files and checks them by reading them back with libpng. The fixture
 * works in a temporary folder through relative scr/ paths, and game_state.screenshot_no, shared
 * with the code being tested, picks the next file name. Besides the picture's format and the
 * numbering, the tests make saves fail or put something in their way, then check what is left on
 * disk and that a later save works.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "rules/game_state.h"
#include "child_process.h"
#include "test_support.h"

namespace {

struct png_file {
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour_type = 0, interlace = 0;
    std::vector<std::vector<uint8_t>> rows;
};

// Reads with libpng; false when libpng gave up (it longjmps back here).
bool read_png_from(FILE *f, png_file *result)
{
    // The null handlers leave libpng its own error handling, which ends in a longjmp.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first and non-zero when libpng jumps back, so it has to stand before the
    // first call that reads the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_get_IHDR(png, info, &result->width, &result->height, &result->depth,
                 &result->colour_type, &result->interlace, nullptr, nullptr);
    // The row size is known only once png_read_info has run: 320 pixels of three bytes make 960.
    result->rows.assign(result->height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
    for (auto &row : result->rows)
        png_read_row(png, row.data(), nullptr);
    // Reads on to the closing chunk, so a file cut short after its last row counts as broken too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// A missing file and a broken one give the same result: ok false and no rows, with nothing kept of
// a half-read picture.
png_file read_png(const std::string &name)
{
    png_file result;
    FILE *f = fopen(name.c_str(), "rb");
    if (!f)
        return result;
    result.ok = read_png_from(f, &result);
    fclose(f);
    if (!result.ok)
        return png_file{};
    return result;
}

// stat follows links, so a symbolic link exists here only if its target does.
bool exists(const std::string &name)
{
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

void write_text(const std::string &name, const std::string &text)
{
    FILE *f = fopen(name.c_str(), "w");
    // A failed ASSERT returns from the function without a value, which is why this one is void.
    ASSERT_NE(f, nullptr);
    fputs(text.c_str(), f);
    fclose(f);
}

// A missing file gives a text of its own, so that it differs from an empty one in a comparison.
std::string read_text(const std::string &name)
{
    std::string text;
    FILE *f = fopen(name.c_str(), "r");
    if (!f)
        return "(missing)";
    // c is an int so that EOF stays distinct from the byte 0xFF.
    for (int c; (c = fgetc(f)) != EOF;)
        text += (char)c;
    fclose(f);
    return text;
}

std::string shot(int n)
{
    return "scr/screenshot_" + std::to_string(n) + ".png";
}

// Every pixel different, so the picture does not compress away to nothing.
void fill_with_noise()
{
    // The fixed start makes the same picture on every run.
    uint32_t state = 12345;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // The product wraps at 32 bits. The pixel takes the upper half, since the low bits of
            // such a sequence repeat after a few steps.
            state = state * 1103515245u + 12345u;
            *pixel_address(x, y) = (uint16_t)(state >> 16);
        }
}

class Screenshot : public testing::Test {
protected:
    void SetUp() override
    {
        install_fake_platform();
        open_test_screen();
        // Must be read before the move to the temporary folder, as TearDown goes back to it.
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        dir = make_temp_dir(true);
        mkdir("scr", 0755);
        // game_state outlives a test; without this the file names would depend on which tests ran
        // before.
        game_state.screenshot_no = 0;
        clear_screen(0);
    }
    void TearDown() override
    {
        // Leaves the folder before removing it. If that fails, the ASSERT returns and the folder
        // stays.
        ASSERT_EQ(chdir(old_dir), 0);
        std::filesystem::remove_all(dir);
    }
    char old_dir[4096];
    std::string dir;
};

} // namespace

TEST_F(Screenshot, FileIs320x240EightBitRgbWithScreenRowsTopToBottom)
{
    fill_with_noise();
    *pixel_address(0, 0) = 0xFFFF;
    *pixel_address(1, 0) = 0;
    *pixel_address(2, 0) = (uint16_t)map_rgb(255, 0, 0);
    *pixel_address(319, 239) = (uint16_t)map_rgb(0, 255, 0);
    write_png("scr/any.png");
    const png_file f = read_png("scr/any.png");
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.width, 320u);
    EXPECT_EQ(f.height, 240u);
    EXPECT_EQ(f.depth, 8);
    EXPECT_EQ(f.colour_type, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(f.interlace, PNG_INTERLACE_NONE);
    // Full fields fall short of 255: red and blue give 31 << 3 = 248, green 63 << 2 = 252.
    const std::vector<uint8_t> white = {248, 252, 248}, black = {0, 0, 0}, red = {248, 0, 0},
                               green = {0, 252, 0};
    EXPECT_EQ(std::vector<uint8_t>(f.rows[0].begin(), f.rows[0].begin() + 3), white);
    EXPECT_EQ(std::vector<uint8_t>(f.rows[0].begin() + 3, f.rows[0].begin() + 6), black);
    EXPECT_EQ(std::vector<uint8_t>(f.rows[0].begin() + 6, f.rows[0].begin() + 9), red);
    // The last three bytes of the last row are pixel (319, 239), which would land elsewhere if
    // rows were upside down.
    EXPECT_EQ(std::vector<uint8_t>(f.rows[239].end() - 3, f.rows[239].end()), green);
    // Every pixel: 5-6-5 fields shifted up, low bits left at zero.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint16_t p = *pixel_address(x, y);
            ASSERT_EQ(f.rows[y][3 * x], (p >> 11) << 3) << x << "," << y;
            ASSERT_EQ(f.rows[y][3 * x + 1], ((p >> 5) & 0x3F) << 2) << x << "," << y;
            ASSERT_EQ(f.rows[y][3 * x + 2], (p & 0x1F) << 3) << x << "," << y;
        }
}

TEST_F(Screenshot, ElevenShotsWriteFilesZeroToNineThenZeroAgain)
{
    // Each shot carries its number in the red field of the first pixel, so a file read back tells
    // which shot wrote it.
    for (int n = 0; n < 10; ++n) {
        *pixel_address(0, 0) = (uint16_t)(n << 11);
        take_screenshot();
        ASSERT_TRUE(exists(shot(n))) << n;
        EXPECT_EQ(game_state.screenshot_no, (n + 1) % 10);
    }
    EXPECT_FALSE(exists(shot(10)));
    *pixel_address(0, 0) = 0xFFFF;
    take_screenshot();
    EXPECT_EQ(game_state.screenshot_no, 1);
    // The eleventh shot has replaced number 0, whose red was 0, while number 9 keeps its 9 << 3 =
    // 72.
    EXPECT_EQ(read_png(shot(0)).rows[0][0], 248);
    EXPECT_EQ(read_png(shot(9)).rows[0][0], 9 << 3);
}

TEST_F(Screenshot, WithoutTheFolderNothingIsWrittenButTheNumberMovesOn)
{
    rmdir("scr");
    // Starting from 9 shows that the number also wraps to 0 after a failed save.
    game_state.screenshot_no = 9;
    take_screenshot();
    EXPECT_EQ(game_state.screenshot_no, 0);
    // The save must not make the folder itself.
    EXPECT_FALSE(exists("scr"));
    mkdir("scr", 0755);
    take_screenshot();
    EXPECT_TRUE(exists(shot(0)));
    EXPECT_EQ(game_state.screenshot_no, 1);
}

// Noise makes libpng fail while writing rows; a plain screen fails only at the
// final flush. Either way the failure is reported, the screenshot saved before
// under that number stays whole, nothing is printed (the options screen tells
// the player) and the next save works again.
struct full_card_case {
    const char *what;
    bool noise;
    // The limit handed to limit_file_size while the save runs.
    unsigned long room;
};

void PrintTo(const full_card_case &c, std::ostream *os)
{
    *os << c.what;
}

class ScreenshotOnAFullCard : public Screenshot,
                              public testing::WithParamInterface<full_card_case> {};

TEST_P(ScreenshotOnAFullCard, FailsQuietlyAndKeepsTheOldScreenshot)
{
    const std::string old_content = "the screenshot saved before";
    // Written before the limit is set, so that the old file is whole.
    write_text(shot(0), old_content);
    if (GetParam().noise)
        fill_with_noise();
    testing::internal::CaptureStderr();
    limit_file_size(GetParam().room);
    const int written = take_screenshot();
    // Lifted before the checks, as the second save below needs the room.
    unlimit_file_size();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, 0);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(read_text(shot(0)), old_content);
    EXPECT_FALSE(exists(shot(0) + ".new"));
    // The failed save used up number 0, so this one goes to number 1 and leaves the old file
    // alone.
    EXPECT_EQ(take_screenshot(), 1);
    EXPECT_TRUE(read_png(shot(1)).ok);
}

// The noise has 16 varying bits a pixel, some 150,000 bytes, and passes 20000 long before the last
// row. A plain screen packs so small that only a tiny limit stops it.
INSTANTIATE_TEST_SUITE_P(Screenshot, ScreenshotOnAFullCard,
                         testing::Values(full_card_case{"noise fails in the rows", true, 20000},
                                         full_card_case{"plain fails at the flush", false, 100}));

// Something planted in scr/ under the screenshot's name or its temporary name
// is replaced by the new screenshot: a FIFO is never opened (that would wait for
// a reader for good) and a symbolic link is not followed into the file it names.
struct planted_case {
    const char *what;
    const char *name;
    // True plants a FIFO, false a symbolic link to victim.txt.
    bool fifo;
};

void PrintTo(const planted_case &c, std::ostream *os)
{
    *os << c.what;
}

class ScreenshotOverAPlantedFile : public Screenshot,
                                   public testing::WithParamInterface<planted_case> {};

const char VICTIM_CONTENT[] = "an unrelated file";

// In a child process, as a FIFO could make the save wait for good.
bool save_replaces_the_planted_file()
{
    // Reports by its return value, since a failure noted in the child's memory would not reach the
    // parent's test results.
    if (take_screenshot() != 1)
        return false;
    struct stat info;
    // The order matters. lstat looks at the name itself, so a link left in place fails here, where
    // stat would see the regular file behind it. read_png opens the file only once it is known to
    // be regular, as opening a FIFO to read would wait for a writer.
    return lstat(shot(0).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           read_png(shot(0)).ok && !exists(shot(0) + ".new") &&
           read_text("victim.txt") == VICTIM_CONTENT;
}

TEST_P(ScreenshotOverAPlantedFile, IsReplacedNotOpenedOrFollowed)
{
    write_text("victim.txt", VICTIM_CONTENT);
    const std::string planted = "scr/" + std::string(GetParam().name);
    // A link's target is looked up from the folder the link stands in, hence the ../ to get out of
    // scr/.
    if (GetParam().fifo)
        ASSERT_EQ(mkfifo(planted.c_str(), 0644), 0);
    else
        ASSERT_EQ(symlink("../victim.txt", planted.c_str()), 0);
    EXPECT_EQ(check_in_a_child(save_replaces_the_planted_file), "held");
    EXPECT_EQ(read_text("victim.txt"), VICTIM_CONTENT);
}

INSTANTIATE_TEST_SUITE_P(
    Screenshot, ScreenshotOverAPlantedFile,
    testing::Values(planted_case{"FIFO under the name", "screenshot_0.png", true},
                    planted_case{"link under the name", "screenshot_0.png", false},
                    planted_case{"FIFO under the temporary name", "screenshot_0.png.new", true},
                    planted_case{"link under the temporary name", "screenshot_0.png.new", false}));

TEST_F(Screenshot, TakeScreenshotTellsWhetherTheFileWasWritten)
{
    EXPECT_EQ(take_screenshot(), 1);
    EXPECT_TRUE(read_png(shot(0)).ok);
    rmdir("scr.away");
    // The folder now holds a screenshot, so rmdir would refuse it; renaming takes it out of the
    // way.
    ASSERT_EQ(rename("scr", "scr.away"), 0);
    EXPECT_EQ(take_screenshot(), 0);
    // Two calls, one of them failed, and both moved the number on.
    EXPECT_EQ(game_state.screenshot_no, 2);
    ASSERT_EQ(rename("scr.away", "scr"), 0);
}

TEST_F(Screenshot, WriteThatRunsOutOfRoomLeavesNoPartialFile)
{
    fill_with_noise();
    limit_file_size(20000);
    write_png("scr/big.png");
    unlimit_file_size();
    // Neither the final name nor the temporary one may be left behind.
    EXPECT_FALSE(exists("scr/big.png"));
    EXPECT_FALSE(exists("scr/big.png.new"));
    // The same picture saves once there is room, so the failure left nothing that blocks the name.
    write_png("scr/big.png");
    EXPECT_TRUE(read_png("scr/big.png").ok);
}
