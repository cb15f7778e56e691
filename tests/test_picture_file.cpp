// Picture files are checked before they are decoded: a plain file whose PNG
// header declares at most 4096 pixels on each side.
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
#include "gfx/images.h"
#include "gfx/picture_file.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "picture_reset.h"
#include "test_support.h"

namespace {

// A grey picture of the given size, written with libpng.
void write_grey_png(const char *name, int width, int height)
{
    FILE *file = fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(width, 128);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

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

TEST_P(picture_header, size_is_checked_before_decoding)
{
    FILE *file = tmpfile();
    ASSERT_NE(file, nullptr);
    fwrite(GetParam().bytes.data(), 1, GetParam().bytes.size(), file);
    rewind(file);
    const int acceptable = picture_size_acceptable(file);
    fclose(file);
    EXPECT_EQ(acceptable, GetParam().acceptable);
}

INSTANTIATE_TEST_SUITE_P(
    pictures, picture_header,
    testing::Values(header_case{"320 x 240", png_header(320, 240), 1},
                    header_case{"4096 x 4096", png_header(4096, 4096), 1},
                    header_case{"4097 wide", png_header(4097, 1), 0},
                    header_case{"4097 high", png_header(1, 4097), 0},
                    header_case{"16000 x 16000", png_header(16000, 16000), 0},
                    header_case{"width with the top bit set", png_header(0x80000001ul, 1), 0},
                    header_case{"cut short after the signature", png_header(10, 10).substr(0, 12), 0},
                    header_case{"first chunk not IHDR", png_header(10, 10, "IDAT"), 0},
                    // SDL_image tells other formats by their content; those are its business
                    header_case{"BMP file", std::string("BM") + std::string(60, '\0'), 1},
                    header_case{"empty file", "", 1}));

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

TEST_P(picture_size, only_pictures_up_to_4096_a_side_are_loaded)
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
                         testing::Values(size_case{12, 12, true}, size_case{4096, 2, true},
                                         size_case{2, 4096, true}, size_case{4097, 1, false},
                                         size_case{1, 4097, false}));

TEST_F(picture_file, missing_file_folder_and_fifo_give_no_picture)
{
    EXPECT_EQ(load_picture("missing.png"), nullptr);
    ASSERT_EQ(mkdir("folder.png", 0755), 0);
    EXPECT_EQ(load_picture("folder.png"), nullptr);
    ASSERT_EQ(mkfifo("fifo.png", 0644), 0);
    EXPECT_EQ(check_in_a_child([] { return load_picture("fifo.png") == nullptr; }), "held");
}

// The game's own pictures go through the check: an oversized help picture is
// treated like a missing one (a black screen and no backdrop).
TEST_F(picture_file, oversized_help_picture_counts_as_missing)
{
    write_grey_png("help.png", 4097, 1);
    forget_pictures();
    clear_screen(map_rgb(255, 255, 255));
    draw_help_picture();
    EXPECT_EQ(text_backdrop, nullptr);
    EXPECT_EQ(*pixel_address(0, 0), map_rgb(0, 0, 0));
}

} // namespace
