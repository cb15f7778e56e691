# Cross build for the handheld: a little-endian ARM926EJ-S (ARMv5TE, no floating
# point unit) running Linux with the GNU C library, EABI. It asks nothing of the
# compiler that GCC 4.0, the oldest of the handheld kits' compilers, lacks.
#
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm926ejs-linux-gnueabi.cmake \
#         -DMANCALA_SYSROOT=/path/to/sysroot -DMANCALA_HANDHELD=ON -DMANCALA_CXX98=ON
#
# MANCALA_SYSROOT       the target's root file system with the development files of
#                       SDL 1.2, SDL_image, SDL_mixer and libpng (and GoogleTest for
#                       the tests): the one scripts/test-arm.sh assembles from
#                       Debian's armel packages, or a kit's. Required.
# MANCALA_CROSS_PREFIX  prefix of the cross compiler's programs; arm-linux-gnueabi-
#                       (Debian's g++-arm-linux-gnueabi) by default, or a kit's
#                       (/opt/kit/bin/arm-linux- for /opt/kit/bin/arm-linux-g++).
# MANCALA_EMULATOR      runs a target program on the build machine (the picture
#                       generator and the tests); qemu-arm with this processor and
#                       the sysroot by default.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

# try_compile runs this file again in a project of its own; pass the settings on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MANCALA_SYSROOT MANCALA_CROSS_PREFIX MANCALA_EMULATOR)

if(NOT MANCALA_SYSROOT)
  message(FATAL_ERROR "Set MANCALA_SYSROOT to the target's root file system")
endif()
get_filename_component(MANCALA_SYSROOT "${MANCALA_SYSROOT}" ABSOLUTE)
if(NOT DEFINED MANCALA_CROSS_PREFIX)
  set(MANCALA_CROSS_PREFIX arm-linux-gnueabi-)
endif()

set(CMAKE_C_COMPILER ${MANCALA_CROSS_PREFIX}gcc)
set(CMAKE_CXX_COMPILER ${MANCALA_CROSS_PREFIX}g++)
set(CMAKE_SYSROOT ${MANCALA_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

# What the compiler offers depends on its version ("4.2.4" from an old one, "12"
# from a new one).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpversion
  OUTPUT_VARIABLE MANCALA_CROSS_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)

# ARMv5TE code in ARM state, tuned for the ARM926EJ-S, floating point in software
# (-mfloat-abi came with GCC 4.0). ARM state is every compiler's default before
# GCC 4.4, which may be configured for Thumb: only from there is it asked for.
set(MANCALA_CPU_FLAGS "-mcpu=arm926ej-s -mfloat-abi=soft")
if(MANCALA_CROSS_VERSION VERSION_GREATER_EQUAL 4.4)
  string(APPEND MANCALA_CPU_FLAGS " -marm")
endif()
set(CMAKE_C_FLAGS_INIT "${MANCALA_CPU_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${MANCALA_CPU_FLAGS}")
# The device has the C library and SDL, not necessarily this compiler's C++
# runtime: it goes into the program where the compiler can put it there
# (-static-libstdc++ came with GCC 4.5; -static-libgcc is older than the kits).
# rpath-link lets the linker follow the sysroot's libraries to the libraries
# they need in turn.
set(MANCALA_LINK_FLAGS "-static-libgcc")
if(MANCALA_CROSS_VERSION VERSION_GREATER_EQUAL 4.5)
  string(APPEND MANCALA_LINK_FLAGS " -static-libstdc++")
endif()
foreach(dir lib/arm-linux-gnueabi usr/lib/arm-linux-gnueabi usr/lib/arm-linux-gnueabi/pulseaudio lib usr/lib)
  if(IS_DIRECTORY ${MANCALA_SYSROOT}/${dir})
    string(APPEND MANCALA_LINK_FLAGS " -Wl,-rpath-link,${MANCALA_SYSROOT}/${dir}")
  endif()
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${MANCALA_LINK_FLAGS}")

# Headers, libraries and packages from the sysroot only; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH ${MANCALA_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${MANCALA_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
  "${MANCALA_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${MANCALA_SYSROOT}/usr/lib/pkgconfig:${MANCALA_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

if(NOT DEFINED MANCALA_EMULATOR)
  set(MANCALA_EMULATOR qemu-arm -cpu arm926 -L ${MANCALA_SYSROOT})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${MANCALA_EMULATOR})
