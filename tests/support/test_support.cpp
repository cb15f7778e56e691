/*
 * Swaps the game's platform hooks for functions that read from and record into one global, `fake`,
 * so a test drives time, stick, mouse and exit by setting its fields. The input fixture puts the
 * fakes in first, then opens the screen, and only then empties the event queue, which needs SDL
 * running. A second shared record, behind made_dirs(), lists the temporary folders, and a gtest
 * listener deletes them as tests and the program end. The remaining helpers write grey PNGs, cap
 * file sizes and replay rand sequences from a seed.
 */
#include "test_support.h"
#include "grey_png.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "gfx/screen.h"
#include "input_script.h"
#include "input/input.h"
#include "platform/platform.h"

fake_platform_state fake;

namespace {

uint32_t fake_ticks_ms()
{
    // The hook runs before the clock is read, so a time it sets is returned by this same call. The
    // step is added after the read: from 100 with a step of 5, successive calls return 100, then
    // 105.
    if (fake.on_tick)
        fake.on_tick();
    uint32_t now = fake.now_ms;
    fake.now_ms += fake.ms_per_tick_call;
    return now;
}

void fake_pause_us(uint32_t us)
{
    fake.pauses_us.push_back(us);
    // Whole milliseconds only: a pause of 1500 us moves the clock by 1 and one of 900 us not at
    // all, while pauses_us keeps the exact figure.
    fake.now_ms += us / 1000;
}

void fake_read_stick(int16_t *x, int16_t *y)
{
    *x = fake.stick_x;
    *y = fake.stick_y;
}

uint8_t fake_mouse_state(int *x, int *y)
{
    *x = fake.mouse_x;
    *y = fake.mouse_y;
    return fake.mouse_buttons;
}

void fake_leave(int status)
{
    throw program_exit{status};
}

void fake_start_launcher()
{
    ++fake.launcher_starts;
}

// Nothing waits for the disk in a test.
int fake_sync_file(int)
{
    ++fake.file_syncs;
    return 0;
}

} // namespace

void install_fake_platform()
{
    fake = fake_platform_state{};
    platform = {fake_ticks_ms,    fake_pause_us, fake_read_stick,
                fake_mouse_state, fake_leave,    fake_start_launcher,
                platform_present_rects, fake_sync_file};
}

void open_test_screen()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        screen = nullptr; // a screen from before an SDL_Quit is gone
    }
    if (!screen)
        screen = platform_set_video_mode();
    ASSERT_NE(screen, nullptr) << SDL_GetError();
}

void push_button(int button, bool pressed)
{
    push_joy_button(button, pressed);
}

void flush_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

namespace {

struct temp_dirs {
    std::string start_dir;             // the working directory at program start
    std::vector<std::string> for_test; // removed when the running test ends
    std::vector<std::string> for_run;  // removed when the program ends
    bool in_test = false;
};

temp_dirs &made_dirs()
{
    static temp_dirs dirs;
    return dirs;
}

void remove_dirs(std::vector<std::string> *dirs)
{
    char here[4096];
    const std::string cwd = getcwd(here, sizeof here) ? here : "";
    for (const std::string &dir : *dirs) {
        // The added slash keeps a folder from matching a longer sibling name: "/tmp/ab" is not
        // inside "/tmp/a". The process steps out before the delete so that its working directory
        // still exists afterwards.
        if (cwd == dir || cwd.rfind(dir + "/", 0) == 0) {
            if (chdir(made_dirs().start_dir.c_str()) != 0 && chdir("/") != 0)
                ADD_FAILURE() << "cannot leave " << dir;
        }
        // With an error_code, remove_all reports a failure instead of throwing out of the
        // listener.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    dirs->clear();
}

// gtest calls OnTestStart before the fixture's SetUp, so folders made there belong to the test;
// those made in a suite-wide set-up come earlier and last until the program ends.
class temp_dir_remover : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { made_dirs().in_test = true; }
    void OnTestEnd(const testing::TestInfo &) override
    {
        made_dirs().in_test = false;
        remove_dirs(&made_dirs().for_test);
    }
    void OnTestProgramEnd(const testing::UnitTest &) override
    {
        remove_dirs(&made_dirs().for_test);
        remove_dirs(&made_dirs().for_run);
    }
};

} // namespace

void write_grey_png(const std::string &name, int width, int height, uint8_t grey)
{
    FILE *file = fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr) << name;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // At 8 bits of grey a pixel is one byte, so a single row of `width` bytes serves for every
    // line of the picture.
    std::vector<png_byte> row(width, grey);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
}

namespace {
rlimit file_size_before;
}

void limit_file_size(unsigned long bytes)
{
    signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of ending the test
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &file_size_before), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets unlimit_file_size
    // raise the soft one again without privileges.
    rlimit small = file_size_before;
    small.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
}

void unlimit_file_size()
{
    setrlimit(RLIMIT_FSIZE, &file_size_before);
    signal(SIGXFSZ, SIG_DFL);
}

void remove_temp_dirs_when_done()
{
    char here[4096];
    made_dirs().start_dir = getcwd(here, sizeof here) ? here : "/";
    // gtest takes ownership of the listener, so nothing here deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new temp_dir_remover);
}

std::string make_temp_dir(bool enter, bool lasting)
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array; `made` points
    // into it.
    char path[] = "/tmp/mancala-test-XXXXXX";
    const char *made = mkdtemp(path);
    EXPECT_NE(made, nullptr);
    if (!made)
        return "";
    temp_dirs &dirs = made_dirs();
    (dirs.in_test && !lasting ? dirs.for_test : dirs.for_run).push_back(made);
    if (enter) {
        EXPECT_EQ(chdir(made), 0);
    }
    return made;
}

void input_test::SetUp()
{
    install_fake_platform();
    open_test_screen();
    flush_events();
    reset_input();
}

void input_test::TearDown()
{
    flush_events();
    platform_use_defaults();
}

uint32_t input_test::poll()
{
    input_sample sample;
    sample_input(&sample);
    return sample.buttons;
}

unsigned seed_for_tosses(int tosses, int parity)
{
    // There is no upper bound on the search, and each further toss roughly halves the seeds that
    // fit, so `tosses` should stay small. The generator is left advanced: the caller has to call
    // srand with the result to get the tosses.
    for (unsigned seed = 1;; ++seed) {
        srand(seed);
        bool fits = true;
        for (int i = 0; i < tosses && fits; ++i)
            fits = (rand() & 1) == parity;
        if (fits)
            return seed;
    }
}

bool rand_calls_since(unsigned seed, int calls_made)
{
    // Takes the next value, then replays from the seed: with calls_made 2, two results are dropped
    // and the third must equal it. The check itself reseeds and advances the generator.
    const int next = rand();
    srand(seed);
    for (int i = 0; i < calls_made; ++i)
        rand();
    return rand() == next;
}
