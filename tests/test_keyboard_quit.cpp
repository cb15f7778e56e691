// Closing the desktop window ends the program like the menu's "Exit".
// Its own program: ending shuts SDL down.
#include <gtest/gtest.h>

#include <SDL.h>

#include "input/input.h"
#include "test_support.h"

TEST(KeyboardQuit, ClosingTheWindowQuitsWithStatusZero)
{
    install_fake_platform();
    open_test_screen();
    flush_events();
    push_button(1, true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    input_sample sample;
    EXPECT_EQ(sample_input(&sample), 1); // the button comes first, in queue order
    try {
        sample_input(&sample);
        ADD_FAILURE() << "the quit event did not end the program";
    } catch (const program_exit &e) {
        EXPECT_EQ(e.status, 0);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u); // through quit_program, which shuts SDL down
}
