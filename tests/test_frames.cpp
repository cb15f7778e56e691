// The game draws its frames from pictures made ready once and hands the display
// only what changed. Both must be invisible: every frame of whole games equals,
// pixel for pixel, the frame drawn the plain way (SDL blitting the pictures as
// loaded, every frame presented whole), and the display, built only from the
// presented rectangles, equals it too.
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "gfx/images.h"
#include "gfx/picture_file.h"
#include "gfx/screen_picture.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "picture_reset.h"
#include "platform/platform.h"
#include "playthrough.h"
#include "rules/live_game.h"
#include "ui/help_viewer.h"

namespace {

// What the display shows: only the rectangles handed to it are copied in.
std::vector<uint16_t> display(SCREEN_WIDTH * SCREEN_HEIGHT);
int presents = 0;
int pixels_presented = 0;

struct frame_record {
    size_t screen_hash;  // the screen as drawn
    size_t display_hash; // the display after the rectangles were presented
};
std::vector<frame_record> frames;

size_t pixels_hash(const uint16_t *pixels, size_t count)
{
    return std::hash<std::string_view>()(std::string_view((const char *)pixels, count * 2));
}

void record_present(SDL_Surface *surface, const SDL_Rect *rects, int count)
{
    ++presents;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect &r = rects[i];
        pixels_presented += r.w * r.h;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                display[y * SCREEN_WIDTH + x] = *pixel_address(x, y);
    }
    platform_present_rects(surface, rects, count);
    const std::vector<uint16_t> now = screen_pixels();
    frames.push_back({pixels_hash(now.data(), now.size()), pixels_hash(display.data(), display.size())});
}

// The game's own pictures from the run folder, except that each full-screen
// one carries in its last pixel the colour by which the scripted players tell
// the screens apart.
void write_marked_picture(const char *name, const int colour[3])
{
    SDL_Surface *loaded = IMG_Load((std::string(MANCALA_RUN_DIR) + "/" + name).c_str());
    ASSERT_NE(loaded, nullptr) << name;
    SDL_UpperBlit(loaded, nullptr, screen, nullptr);
    SDL_FreeSurface(loaded);
    *pixel_address(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1) =
        (uint16_t)map_rgb(colour[0], colour[1], colour[2]);
    write_png(name);
}

void use_game_pictures()
{
    namespace fs = std::filesystem;
    for (const auto &entry : fs::directory_iterator(std::string(MANCALA_RUN_DIR) + "/images"))
        fs::copy_file(entry.path(), fs::path("images") / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    const backdrop_colours &c = test_backdrops();
    write_marked_picture("board.png", c.game);
    write_marked_picture("background.png", c.menu);
    write_marked_picture("help.png", c.help);
    fs::copy_file(MANCALA_SOURCE_DIR "/data/help.txt", "help.txt",
                  fs::copy_options::overwrite_existing);
}

class frames_test : public ui_test {
protected:
    void SetUp() override
    {
        ui_test::SetUp();
        use_game_pictures();
        forget_pictures();
        frames.clear();
        presents = 0;
        pixels_presented = 0;
        std::fill(display.begin(), display.end(), 0);
        platform.present = record_present;
        draw_as_loaded = false;
    }

    void TearDown() override
    {
        draw_as_loaded = false;
        forget_pictures();
        remove("help.txt");
        remove("mancala.cfg");
        ui_test::TearDown();
    }
};

// ---- whole games, drawn both ways ----

enum player_kind { KEYS, STYLUS, HOLDS };
using game_case = std::tuple<player_kind, int, int, int>; // kind, mode, rules, stones

std::unique_ptr<scripted_player> make_player(player_kind kind)
{
    switch (kind) {
    case KEYS: return std::make_unique<key_presser>();
    case STYLUS: return std::make_unique<stylus_tapper>();
    default: return std::make_unique<button_holder>();
    }
}

struct game_result {
    bool finished;
    std::vector<frame_record> frames;
};

game_result play_game(const game_case &c)
{
    const auto &[kind, mode, rules, stones] = c;
    const unsigned seed = 7 + kind + 3 * mode + 9 * rules + 180 * stones;
    srand(seed);
    auto who = make_player(kind);
    playthrough game(*who, game_setup{mode, rules, 1, stones, 0}, seed);
    game.run();
    return {game.watch.finished && game_state.game_over == GAME_OVER, frames};
}

// The plain drawing plays the same game in a copy of this process, which
// starts from exactly the same state, and writes down its frames.
game_result play_game_drawn_as_loaded(const game_case &c, const std::string &record)
{
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        draw_as_loaded = true;
        const game_result result = play_game(c);
        FILE *f = fopen(record.c_str(), "wb");
        const char finished = result.finished;
        const bool written = f && fwrite(&finished, 1, 1, f) == 1 &&
                             fwrite(result.frames.data(), sizeof(frame_record), result.frames.size(),
                                    f) == result.frames.size();
        if (f)
            fclose(f);
        _exit(written ? 0 : 1);
    }
    int status = 0;
    game_result result{false, {}};
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return result;
    FILE *f = fopen(record.c_str(), "rb");
    if (!f)
        return result;
    char finished = 0;
    frame_record frame;
    if (fread(&finished, 1, 1, f) == 1)
        while (fread(&frame, sizeof frame, 1, f) == 1)
            result.frames.push_back(frame);
    fclose(f);
    remove(record.c_str());
    result.finished = finished;
    return result;
}

class whole_games : public frames_test, public testing::WithParamInterface<game_case> {};

TEST_P(whole_games, every_frame_and_every_display_equal_the_plain_drawing)
{
    const std::string record = make_temp_dir(false) + "/frames";
    const game_result plain = play_game_drawn_as_loaded(GetParam(), record);
    ASSERT_TRUE(plain.finished) << "the game drawn the plain way did not reach its end";
    const game_result fast = play_game(GetParam());
    ASSERT_TRUE(fast.finished);

    ASSERT_EQ(fast.frames.size(), plain.frames.size()) << "the two games went different ways";
    ASSERT_GT(fast.frames.size(), 50u);
    for (size_t i = 0; i < fast.frames.size(); ++i) {
        // The plain way presents every frame whole, so its display is its screen.
        ASSERT_EQ(plain.frames[i].display_hash, plain.frames[i].screen_hash) << "frame " << i;
        ASSERT_EQ(fast.frames[i].screen_hash, plain.frames[i].screen_hash)
            << "frame " << i << " of " << fast.frames.size() << " is drawn differently";
        ASSERT_EQ(fast.frames[i].display_hash, plain.frames[i].screen_hash)
            << "frame " << i << " of " << fast.frames.size()
            << " left pixels off the display that changed";
    }
    // Most frames change little: far less than a whole screen a frame reaches the display.
    EXPECT_LT(pixels_presented, (int)fast.frames.size() * SCREEN_WIDTH * SCREEN_HEIGHT / 4);
}

std::string case_name(const testing::TestParamInfo<game_case> &info)
{
    static const char *kinds[] = {"keys", "stylus", "holds"};
    static const char *modes[] = {"HumanCpu", "HumanHuman", "CpuCpu"};
    const auto &[kind, mode, rules, stones] = info.param;
    std::ostringstream name;
    name << kinds[kind] << "_" << modes[mode] << "_" << (rules ? "Mancala" : "Awari") << "_"
         << stones << "stones";
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(
    games, whole_games,
    testing::Values(game_case{KEYS, MODE_HUMAN_CPU, RULES_AWARI, 8},
                    game_case{STYLUS, MODE_HUMAN_HUMAN, RULES_MANCALA, 8},
                    game_case{HOLDS, MODE_HUMAN_CPU, RULES_MANCALA, 4},
                    game_case{KEYS, MODE_CPU_CPU, RULES_AWARI, 6}),
    case_name);

// ---- single screens ----

std::vector<uint16_t> drawn_as_loaded(void (*draw)())
{
    draw_as_loaded = true;
    draw();
    std::vector<uint16_t> pixels = screen_pixels();
    draw_as_loaded = false;
    return pixels;
}

void boards_equal_the_plain_drawing();

// Pit pictures translucent all over, every alpha from 0 to 255 among their
// pixels: each one shows what lies under it, also the pit it is stacked on,
// the neighbour's overflowing pile and the frame.
void write_veiled_pit_pictures()
{
    for (int n = 0; n <= 10; ++n) {
        char file[64];
        snprintf(file, sizeof file, "./images/stone%02d-50x50.png", n);
        FILE *f = fopen(file, "wb");
        ASSERT_NE(f, nullptr);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_set_IHDR(png, info, 50, 50, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < 50; ++y) {
            uint8_t row[50 * 4];
            for (int x = 0; x < 50; ++x) {
                row[4 * x] = (uint8_t)(x * 5 + n * 20);
                row[4 * x + 1] = (uint8_t)(y * 5);
                row[4 * x + 2] = (uint8_t)(x * y + n * 7);
                row[4 * x + 3] = (uint8_t)((x * 7 + y * 3 + n * 11) % 256);
            }
            png_write_row(png, row);
        }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        fclose(f);
    }
    forget_pictures();
}

// Boards with piles of every size in every pit, each drawn over whatever the
// board before left, the frame in changing colours: the fast drawing
// remembers blends by what lies under them.
TEST_F(frames_test, boards_with_piles_of_every_size_equal_the_plain_drawing)
{
    boards_equal_the_plain_drawing();
}

TEST_F(frames_test, boards_of_translucent_pit_pictures_equal_the_plain_drawing)
{
    write_veiled_pit_pictures();
    boards_equal_the_plain_drawing();
}

void boards_equal_the_plain_drawing()
{
    std::mt19937 rng(20);
    std::uniform_int_distribution<int> count(0, 48), column(0, 5);
    for (int board = 0; board < 120; ++board) {
        for (int pit = 0; pit < 12; ++pit)
            game_state.pits[pit] = board < 49 ? (board + 7 * pit) % 49 : count(rng);
        game_state.cursor[NORTH] = column(rng);
        game_state.cursor[SOUTH] = column(rng);
        game_state.player = board % 2 ? NORTH : SOUTH;
        game_in_play().last_side = board % 3 == 0 ? -1 : game_state.player;
        game_in_play().last_pit[SOUTH] = column(rng);
        game_in_play().last_pit[NORTH] = 6 + column(rng);
        game_state.frame_colour = board % 4 ? (int32_t)(rng() & 0xFFFF) : 0;
        draw_game();
        const std::vector<uint16_t> fast = screen_pixels();
        const std::vector<uint16_t> plain = drawn_as_loaded(draw_game);
        ASSERT_EQ(fast, plain) << "board " << board;
    }
}

void draw_help_page()
{
    draw_help_picture();
    for (int r = 0; r < 24; ++r)
        draw_text_on_backdrop(0, 10 * r, "The quick brown fox jumps over the lazy dog. \xc3\xa9\xc2\xb0 12345",
                              map_rgb(0, 255, 255));
}

void draw_menu_over_splash()
{
    draw_splash();
    draw_background_picture();
    draw_text_on_backdrop(10, 15, "Game mode       : Human vs CPU", map_rgb(0, 255, 255));
}

TEST_F(frames_test, backdrop_text_and_full_screen_pictures_equal_the_plain_drawing)
{
    for (void (*draw)() : {draw_help_page, draw_menu_over_splash}) {
        draw();
        const std::vector<uint16_t> fast = screen_pixels();
        EXPECT_EQ(fast, drawn_as_loaded(draw));
    }
}

// The pit pictures and arrows are blended by the game itself only where that
// gives SDL's pixels; that it does for the game's own pictures is what makes
// a new blend cheap. Opaque pictures are converted once and copied.
TEST_F(frames_test, the_games_pictures_are_made_ready_without_falling_back_on_sdls_blit)
{
    const std::pair<const char *, picture_way> cases[] = {
        {"./images/stone00-50x50.png", PICTURE_BLENDED}, {"./images/stone07-50x50.png", PICTURE_BLENDED},
        {"./images/stone10-50x50.png", PICTURE_BLENDED}, {"./images/up-12x12.png", PICTURE_BLENDED},
        {"./board.png", PICTURE_COPIED},                 {"./help.png", PICTURE_COPIED}};
    for (const auto &[file, way] : cases) {
        screen_picture picture{};
        set_picture_source(picture, load_picture(file));
        ASSERT_NE(picture.source, nullptr) << file;
        draw_picture(picture, 3, 4, picture.source->w, picture.source->h);
        const picture_way chosen = picture.way;
        EXPECT_EQ(chosen, way) << file;
        SDL_FreeSurface(picture.source);
    }
}

// ---- presenting ----

TEST_F(frames_test, a_frame_presents_the_tiles_that_changed_and_nothing_else)
{
    clear_screen(map_rgb(0, 0, 0));
    flip_screen();
    const std::vector<uint16_t> black = screen_pixels();
    ASSERT_EQ(display, black);

    // Nothing changed: nothing reaches the display.
    presents = pixels_presented = 0;
    flip_screen();
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(pixels_presented, 0);

    // Scattered single pixels, at tile corners and edges too: each one's 16 x 8
    // tile is presented, and the display equals the screen.
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::pair<int, int>> changed;
        const int n = 1 + round % 7;
        for (int i = 0; i < n; ++i) {
            int x = std::uniform_int_distribution<int>(0, SCREEN_WIDTH - 1)(rng);
            int y = std::uniform_int_distribution<int>(0, SCREEN_HEIGHT - 1)(rng);
            if (round % 5 == 0) { // the screen's corners
                x = i % 2 ? SCREEN_WIDTH - 1 : 0;
                y = i % 4 >= 2 ? SCREEN_HEIGHT - 1 : 0;
            }
            *pixel_address(x, y) = (uint16_t)(*pixel_address(x, y) + 1 + round);
            changed.push_back({x, y});
        }
        pixels_presented = 0;
        flip_screen();
        ASSERT_EQ(display, screen_pixels()) << "round " << round;
        // Distinct tiles hit, each 16 x 8 pixels.
        std::vector<std::pair<int, int>> tiles;
        for (auto [x, y] : changed)
            tiles.push_back({x / 16, y / 8});
        std::sort(tiles.begin(), tiles.end());
        tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
        EXPECT_EQ(pixels_presented, (int)tiles.size() * 16 * 8) << "round " << round;
    }
}

TEST_F(frames_test, a_new_video_mode_gets_the_whole_screen)
{
    draw_game();
    flip_screen();
    ++video_mode_generation; // as opening the screen again does
    pixels_presented = 0;
    flip_screen();
    EXPECT_EQ(pixels_presented, SCREEN_WIDTH * SCREEN_HEIGHT);
    EXPECT_EQ(display, screen_pixels());
}

} // namespace
