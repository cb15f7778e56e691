#include <gtest/gtest.h>

#include <cstdlib>

#include "test_support.h"

int main(int argc, char **argv)
{
    // Headless: SDL's dummy video driver, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Sound, where a test opens it, goes nowhere unless the test records it.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    remove_temp_dirs_when_done();
    return RUN_ALL_TESTS();
}
