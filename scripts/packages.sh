# The Debian packages that the scripts install, each named once (sourced).

# The libraries the game and its tests build against: installed for this
# machine by install-deps.sh, and for armel into the handheld's sysroot by
# test-arm.sh.
libraries="libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libpng-dev libgtest-dev"

# The rest of what builds and tests on this machine: compilers, clang's fuzzer
# runtime, GoogleTest's sources, the X server and key presser of the window
# tests, the font file the font table is checked against, valgrind for the
# benchmarks, zip and unzip for the card's release and its test, and python3
# for the check of the include graph.
tools="cmake g++ clang libclang-rt-dev pkg-config googletest xvfb xdotool xfonts-base valgrind zip unzip python3"

# What the cross build for the handheld adds: the cross compiler and the
# emulator that runs what it builds.
cross_tools="g++-arm-linux-gnueabi qemu-user"
