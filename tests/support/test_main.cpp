#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    // Headless: SDL's dummy video driver, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
