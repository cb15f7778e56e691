#!/bin/sh
# Compiles every file of the game's own code (src/) as C++98, as the handheld
# kits' compilers (GCC 4.0 to 4.2) take it, under g++ and clang++: each .cpp,
# and each header alone, so that every one is checked and stands by itself.
# Any error or warning fails. long long is allowed: those compilers take it.
#   sh scripts/check-cxx98.sh [COMPILER...]     (default: g++ clang++)
set -e
cd "$(dirname "$0")/.."
compilers="${*:-g++ clang++}"
flags="-std=c++98 -pedantic-errors -Wno-long-long -Wall -Wextra -Werror -fsyntax-only -Isrc \
$(pkg-config --cflags sdl SDL_image SDL_mixer libpng) -DMANCALA_WINDOW_SCALE=1 -DMANCALA_HANDHELD=1"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for cxx in $compilers; do
    # shellcheck disable=SC2086
    find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
        CXX="$cxx" FLAGS="$flags" xargs -P "$(nproc)" -n 1 sh -c '
            case "$1" in
            *.h) printf "#include \"%s\"\n" "${1#src/}" | $CXX $FLAGS -x c++ - ;;
            *) $CXX $FLAGS "$1" ;;
            esac' check >"$log" 2>&1 || {
        cat "$log"
        echo "$cxx: the game's code is not C++98"
        exit 1
    }
    echo "$cxx: $(find src -name '*.cpp' -o -name '*.h' | wc -l) files of src/ are C++98"
done
