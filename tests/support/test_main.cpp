#include <gtest/gtest.h>

#include <cstdlib>

#include "rules/live_game.h"
#include "test_support.h"

int main(int argc, char **argv)
{
    // Headless: SDL's dummy video driver, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Sound, where a test opens it, goes nowhere unless the test records it.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The game the tests play, as the program attaches its own at start-up.
    static live_game game;
    attach_live_game(game);
    testing::InitGoogleTest(&argc, argv);
    remove_temp_dirs_when_done();
    return RUN_ALL_TESTS();
}
