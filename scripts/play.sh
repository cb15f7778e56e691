#!/bin/sh
# Installs what is missing, builds the game and starts it in its run folder.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target run_folder
cd build/run
exec ./mancala
