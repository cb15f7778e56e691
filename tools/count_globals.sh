#!/bin/sh
# Counts the mutable globals of the game's two libraries: the objects in the
# .data and .bss sections of their object files (guard variables left out),
# and lists them by object file.
#     sh tools/count_globals.sh [BUILD folder]
build="${1:-build}"
for lib in "$build/libmancala_rules.a" "$build/libmancala_core.a"; do
    objdump -t "$lib"
done | awk '/file format/ { file = $1 }
    / O / && ($4 == ".data" || $4 == ".bss") && $NF !~ /^_ZGV/ { print file, $NF }' |
    c++filt | sed 's/\.cpp\.o://' | sort >"${TMPDIR:-/tmp}/mancala_globals.$$"
cat "${TMPDIR:-/tmp}/mancala_globals.$$"
echo "globals $(wc -l <"${TMPDIR:-/tmp}/mancala_globals.$$")"
rm -f "${TMPDIR:-/tmp}/mancala_globals.$$"
