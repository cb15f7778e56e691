// Picture files are checked before they are decoded: a plain PNG file whose
// header declares at most a screenful of pixels, which libpng reads through
// without an error. Anything else counts as a missing picture, silently.
#include <gtest/gtest.h>

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "child_process.h"
#include "file_bytes.h"
#include "gfx/images.h"
#include "gfx/picture_file.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "picture_reset.h"
#include "grey_png.h"
#include "test_support.h"

namespace {

void put_be32(unsigned char *bytes, unsigned long value)
{
    bytes[0] = (unsigned char)(value >> 24);
    bytes[1] = (unsigned char)(value >> 16);
    bytes[2] = (unsigned char)(value >> 8);
    bytes[3] = (unsigned char)value;
}

// The first 24 bytes of a PNG file: signature, IHDR length and type, width, height.
std::string png_header(unsigned long width, unsigned long height, const char *type = "IHDR")
{
    unsigned char bytes[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    put_be32(bytes + 8, 13);
    memcpy(bytes + 12, type, 4);
    put_be32(bytes + 16, width);
    put_be32(bytes + 20, height);
    return std::string((const char *)bytes, sizeof bytes);
}

struct header_case {
    const char *what;
    std::string bytes;
    int acceptable;
};

void PrintTo(const header_case &c, std::ostream *os)
{
    *os << c.what;
}

class picture_header : public testing::TestWithParam<header_case> {};

// The 15 bytes that made SDL_image's GIF reader spin for good.
const std::string ENDLESS_GIF("GIF89a\x10\x00\x10\x00\x00\x00\x00!\xfe", 15);

// A whole 1x1 GIF picture, which SDL_image would load if asked to guess.
const std::string TINY_GIF("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                           "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                           "\x00\x02\x02D\x01\x00;",
                           43);

// The start of a JPEG file whose frame header declares 16000 x 16000 pixels:
// decoding it would take 768 MB.
const std::string HUGE_JPEG("\xff\xd8\xff\xc0\x00\x0b\x08\x3e\x80\x3e\x80\x01\x01\x11\x00", 15);

TEST_P(picture_header, is_checked_before_decoding)
{
    FILE *file = tmpfile();
    ASSERT_NE(file, nullptr);
    fwrite(GetParam().bytes.data(), 1, GetParam().bytes.size(), file);
    rewind(file);
    const int acceptable = picture_header_acceptable(file);
    fclose(file);
    EXPECT_EQ(acceptable, GetParam().acceptable);
}

std::string with_ihdr_length(std::string header, unsigned long length)
{
    put_be32((unsigned char *)&header[8], length);
    return header;
}

INSTANTIATE_TEST_SUITE_P(
    pictures, picture_header,
    testing::Values(header_case{"320 x 240, a screenful", png_header(320, 240), 1},
                    header_case{"1 x 1", png_header(1, 1), 1},
                    header_case{"76800 x 1, a screenful in one row", png_header(76800, 1), 1},
                    header_case{"321 x 240", png_header(321, 240), 0},
                    header_case{"1 x 76801", png_header(1, 76801), 0},
                    header_case{"4096 x 4096", png_header(4096, 4096), 0},
                    header_case{"16000 x 16000", png_header(16000, 16000), 0},
                    header_case{"65536 x 65536, a product past 32 bits", png_header(65536, 65536), 0},
                    header_case{"width with the top bit set", png_header(0x80000001ul, 1), 0},
                    header_case{"no width", png_header(0, 10), 0},
                    header_case{"no height", png_header(10, 0), 0},
                    header_case{"cut short after the signature", png_header(10, 10).substr(0, 12), 0},
                    header_case{"cut short in the height", png_header(10, 10).substr(0, 23), 0},
                    header_case{"first chunk not IHDR", png_header(10, 10, "IDAT"), 0},
                    header_case{"IHDR of the wrong length", with_ihdr_length(png_header(10, 10), 14), 0},
                    header_case{"GIF file", ENDLESS_GIF, 0},
                    header_case{"JPEG file of 16000 x 16000", HUGE_JPEG, 0},
                    header_case{"BMP file", std::string("BM") + std::string(60, '\0'), 0},
                    header_case{"empty file", "", 0}));

class picture_file : public testing::Test {
protected:
    void SetUp() override
    {
        install_fake_platform();
        open_test_screen();
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        dir = make_temp_dir(true);
    }
    void TearDown() override
    {
        forget_pictures();
        ASSERT_EQ(chdir(old_dir), 0);
        std::filesystem::remove_all(dir);
    }
    char old_dir[4096];
    std::string dir;
};

struct size_case {
    int width, height;
    bool loads;
};

void PrintTo(const size_case &c, std::ostream *os)
{
    *os << c.width << " x " << c.height;
}

class picture_size : public picture_file, public testing::WithParamInterface<size_case> {};

TEST_P(picture_size, only_pictures_within_a_screenful_of_pixels_are_loaded)
{
    write_grey_png("picture.png", GetParam().width, GetParam().height);
    SDL_Surface *picture = load_picture("picture.png");
    EXPECT_EQ(picture != nullptr, GetParam().loads);
    if (picture) {
        EXPECT_EQ(picture->w, GetParam().width);
        EXPECT_EQ(picture->h, GetParam().height);
    }
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(pictures, picture_size,
                         testing::Values(size_case{12, 12, true}, size_case{320, 240, true},
                                         size_case{4096, 2, true}, size_case{321, 240, false},
                                         size_case{240, 321, false}, size_case{4096, 19, false}));

TEST_F(picture_file, missing_file_folder_and_fifo_give_no_picture)
{
    EXPECT_EQ(load_picture("missing.png"), nullptr);
    ASSERT_EQ(mkdir("folder.png", 0755), 0);
    EXPECT_EQ(load_picture("folder.png"), nullptr);
    ASSERT_EQ(mkfifo("fifo.png", 0644), 0);
    EXPECT_EQ(check_in_a_child([] { return load_picture("fifo.png") == nullptr; }), "held");
}

// The game's own pictures go through the check: a help picture beyond a
// screenful is treated like a missing one (a black screen and no backdrop).
TEST_F(picture_file, oversized_help_picture_counts_as_missing)
{
    write_grey_png("help.png", 321, 240);
    forget_pictures();
    clear_screen(map_rgb(255, 255, 255));
    draw_help_picture();
    EXPECT_EQ(text_backdrop, nullptr);
    EXPECT_EQ(*pixel_address(0, 0), map_rgb(0, 0, 0));
}



struct not_png_case {
    const char *what;
    const std::string *bytes;
};

void PrintTo(const not_png_case &c, std::ostream *os)
{
    *os << c.what;
}

const not_png_case not_png_cases[] = {
    {"GIF that made the reader spin", &ENDLESS_GIF},
    {"whole GIF picture", &TINY_GIF},
    {"JPEG of 16000 x 16000", &HUGE_JPEG},
};

class not_png : public picture_file, public testing::WithParamInterface<not_png_case> {};

// The splash picture in another format is a missing splash: a black screen,
// and the game goes on. Run in a child, as the GIF once made the loader spin.
TEST_P(not_png, as_the_splash_picture_gives_a_black_screen)
{
    ASSERT_TRUE(write_bytes("splash.png", *GetParam().bytes));
    EXPECT_EQ(check_in_a_child([] {
        clear_screen(map_rgb(255, 255, 255));
        draw_splash();
        return *pixel_address(0, 0) == map_rgb(0, 0, 0) &&
               *pixel_address(319, 239) == map_rgb(0, 0, 0);
    }), "held");
}

// A stone picture in another format is a missing stone picture: the program
// ends with status 1 and names the file.
TEST_P(not_png, as_a_stone_picture_ends_the_program)
{
    ASSERT_EQ(mkdir("images", 0755), 0);
    ASSERT_TRUE(write_bytes("images/stone00-50x50.png", *GetParam().bytes));
    EXPECT_EQ(check_in_a_child([] {
        FILE *message = freopen("message.txt", "w", stderr);
        try {
            draw_stones(10, 56, 4);
        } catch (const program_exit &e) {
            return message && fflush(stderr) == 0 && e.status == 1 &&
                   read_bytes("message.txt") == "unable to load ./images/stone00-50x50.png\n";
        }
        return false;
    }), "held");
}

INSTANTIATE_TEST_SUITE_P(pictures, not_png, testing::ValuesIn(not_png_cases));

// A broken PNG file is a missing picture, and libpng's complaint about it
// never reaches the error stream.
struct broken_case {
    const char *what;
    void (*spoil)(std::string *bytes);
};

void PrintTo(const broken_case &c, std::ostream *os)
{
    *os << c.what;
}

// Where the IDAT chunk of a file written by write_grey_png starts: it follows
// the signature and the 25-byte IHDR chunk.
constexpr size_t IDAT_AT = 8 + 25;

// The CRC-32 of PNG chunks, bit by bit.
unsigned long crc32_of(const unsigned char *bytes, size_t length)
{
    unsigned long crc = 0xfffffffful;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320ul & (0ul - (crc & 1)));
    }
    return crc ^ 0xfffffffful;
}

void fix_idat_crc(std::string *bytes)
{
    const unsigned char *idat = (const unsigned char *)bytes->data() + IDAT_AT;
    const unsigned long length = ((unsigned long)idat[0] << 24) | ((unsigned long)idat[1] << 16) |
                                 ((unsigned long)idat[2] << 8) | idat[3];
    const unsigned long crc = crc32_of(idat + 4, length + 4);
    put_be32((unsigned char *)&(*bytes)[IDAT_AT + 8 + length], crc);
}

const broken_case broken_cases[] = {
    {"IHDR with a wrong CRC", [](std::string *b) { (*b)[29] ^= 1; }},
    {"IDAT with a wrong CRC", [](std::string *b) { (*b)[IDAT_AT + 10] ^= 0x55; }},
    {"IDAT with broken data but the right CRC",
     [](std::string *b) {
         (*b)[IDAT_AT + 8] ^= 0x0f; // the zlib header
         fix_idat_crc(b);
     }},
    {"cut short in the image data", [](std::string *b) { b->resize(IDAT_AT + 20); }},
};

class broken_png : public picture_file, public testing::WithParamInterface<broken_case> {};

TEST_P(broken_png, gives_no_picture_and_prints_nothing)
{
    write_grey_png("whole.png", 40, 30);
    std::string bytes = read_bytes("whole.png");
    ASSERT_EQ(bytes.substr(IDAT_AT + 4, 4), "IDAT");
    GetParam().spoil(&bytes);
    ASSERT_TRUE(write_bytes("broken.png", bytes));
    testing::internal::CaptureStderr();
    SDL_Surface *picture = load_picture("broken.png");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(picture, nullptr);
    EXPECT_EQ(printed, "");
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(pictures, broken_png, testing::ValuesIn(broken_cases));

} // namespace
