#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "input/input.h"
#include "platform/platform.h"
#include "picture_reset.h"
#include "test_support.h"
#include "platform/joy_buttons.h"

namespace {

struct child_result {
    int status;         // exit status, or -1 when the child did not exit normally
    std::string output; // what it wrote to its standard error and to `marker_fd`
};

int marker_fd = -1;

// Runs `body` in a child process whose standard error (and `marker_fd`) feed a
// pipe, so that exits, exit handlers and closed streams stay out of the test program.
child_result run_in_child(void (*body)())
{
    int pipe_fds[2];
    EXPECT_EQ(pipe(pipe_fds), 0);
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fds[0]);
        dup2(pipe_fds[1], 2);
        marker_fd = pipe_fds[1];
        body();
        _exit(99); // the body was meant to end the process
    }
    close(pipe_fds[1]);
    child_result result{-1, ""};
    char buffer[256];
    ssize_t got;
    while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, (size_t)got);
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

void write_marker()
{
    const char text[] = "launcher started\n";
    write(marker_fd, text, sizeof text - 1);
}

class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        make_temp_dir(true); // no splash picture: the splash is drawn black
        install_fake_platform();
        open_test_screen();
        forget_pictures();
        reset_input();
        flush_events();
        fake.on_tick = [] { ++polls; };
        polls = 0;
    }
    void TearDown() override { platform_use_defaults(); }
    static int polls;
};

int Splash::polls;

} // namespace

TEST_F(Splash, WithoutInputWaitsFiftyPollsAHundredMillisecondsApart)
{
    show_splash();
    EXPECT_EQ(polls, 50);
    EXPECT_EQ(fake.pauses_us, std::vector<uint32_t>(50, 100000));
}

struct splash_button {
    int button;
    bool ends;
};

void PrintTo(const splash_button &b, std::ostream *out)
{
    *out << "button " << b.button;
}

class SplashButton : public Splash, public ::testing::WithParamInterface<splash_button> {};

TEST_P(SplashButton, OnlyXAndSelectEndTheWaitAtOnce)
{
    push_button(GetParam().button, true);
    show_splash();
    if (GetParam().ends) {
        EXPECT_EQ(polls, 1);
        EXPECT_TRUE(fake.pauses_us.empty());
    } else {
        EXPECT_EQ(polls, 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, SplashButton,
                         ::testing::Values(splash_button{1, true},   // X
                                           splash_button{9, true},   // SELECT
                                           splash_button{2, false},  // B2
                                           splash_button{8, false},  // MENU
                                           splash_button{11, false}  // up
                                           ));

TEST_F(Splash, IsDrawnOnTheScreen)
{
    clear_screen(0xFFFF);
    push_button(JOY_X, true);
    show_splash();
    // Without a splash picture the screen is cleared to black.
    EXPECT_EQ(*pixel_address(0, 0), 0);
    EXPECT_EQ(*pixel_address(319, 239), 0);
}

TEST(QuitProgram, ShutsSdlDownAndLeavesWithTheStatus)
{
    install_fake_platform();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    try {
        quit_program(3);
        FAIL() << "quit_program returned";
    } catch (const program_exit &exit) {
        EXPECT_EQ(exit.status, 3);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    platform_use_defaults();
}

TEST(ExitHandler, MissingStonePictureEndsWithStatusOneThroughTheLauncher)
{
    make_temp_dir(true); // no pictures at all; made here, so this test removes it
    child_result result = run_in_child([] {
        atexit(return_to_launcher);
        platform.start_launcher = write_marker;
        SDL_Init(SDL_INIT_VIDEO);
        screen = platform_set_video_mode();
        draw_stones(10, 56, 4);
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "unable to load ./images/stone00-50x50.png\nlauncher started\n");
}

TEST(ExitHandler, ClosesTheStandardStreamsBeforeStartingTheLauncher)
{
    child_result result = run_in_child([] {
        platform.start_launcher = [] {
            // Both streams are closed: writing to them must fail.
            bool closed = fputs("x", stdout) == EOF || fflush(stdout) == EOF;
            closed = closed && (fputs("x", stderr) == EOF || fflush(stderr) == EOF);
            write_marker();
            _exit(closed ? 0 : 2);
        };
        return_to_launcher();
    });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "launcher started\n");
}

TEST(ExitHandler, WithoutTheHandheldMenuTheProcessEndsWithItsStatus)
{
    // On a desktop there is no /usr/gp2x: the real hand-back fails and the status stands.
    if (access("/usr/gp2x/gp2xmenu", X_OK) == 0)
        GTEST_SKIP() << "this machine has the handheld's menu program";
    child_result result = run_in_child([] {
        char before[4096];
        getcwd(before, sizeof before);
        platform_use_defaults();
        platform.start_launcher();
        char after[4096];
        getcwd(after, sizeof after);
        _exit(std::string(before) == after ? 5 : 6);
    });
    EXPECT_EQ(result.status, 5);
}

TEST(StartProgram, FailedInitialisationSaysSoAndEndsWithStatusOne)
{
    child_result result = run_in_child([] {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        platform_use_defaults();
        start_program();
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output.rfind("unable to initialise SDL: ", 0), 0u) << result.output;
}

TEST(InitSystem, OpensTheScreenAndShowsTheSplash)
{
    make_temp_dir(true); // no pictures; made here, so this test removes it
    child_result result = run_in_child([] {
        install_fake_platform();
        reset_input();
        const int ok = init_system();
        // Each condition that does not hold is named on the pipe.
        std::string failed;
        const auto check = [&failed](bool holds, const char *what) {
            if (!holds)
                failed += std::string(what) + "\n";
        };
        check(ok == 1, "init_system returned 1");
        check(screen && screen->w == 320 && screen->h == 240, "a 320x240 screen");
        check(screen && screen->format->BitsPerPixel == 16, "16 bits a pixel");
        check(fake.pauses_us.size() == 50, "50 splash polls with their pauses");
        check(SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY) == SDL_IGNORE, "mouse motion ignored");
        check(SDL_EventState(SDL_JOYAXISMOTION, SDL_QUERY) == SDL_IGNORE, "stick motion ignored");
        check(SDL_EventState(SDL_JOYBUTTONDOWN, SDL_QUERY) == SDL_ENABLE, "joystick buttons on");
        write(marker_fd, failed.data(), failed.size());
        _exit(failed.empty() ? 0 : 4);
    });
    EXPECT_EQ(result.output, "") << "conditions that failed";
    EXPECT_EQ(result.status, 0);
}
