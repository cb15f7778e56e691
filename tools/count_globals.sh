#!/bin/sh
# Counts the mutable globals of the game's two libraries: the objects in the
# .data and .bss sections of their object files (guard variables left out),
# and lists them by object file. Objects whose initial value holds an address
# sit in .data.rel and .data.rel.local: they are counted on a line of their own.
#     sh tools/count_globals.sh [BUILD folder]
build="${1:-build}"
list="${TMPDIR:-/tmp}/mancala_globals.$$"
for lib in "$build/libmancala_rules.a" "$build/libmancala_core.a"; do
    objdump -t "$lib"
done | awk '/file format/ { file = $1 }
    / O / && $NF !~ /^_ZGV/ && ($4 == ".data" || $4 == ".bss") { print file, $NF }
    / O / && $NF !~ /^_ZGV/ && ($4 == ".data.rel" || $4 == ".data.rel.local") { print file, $NF, "(relocated)" }' |
    c++filt | sed 's/\.cpp\.o://' | sort >"$list"
cat "$list"
echo "globals $(grep -vc 'relocated' "$list") in .data and .bss, $(grep -c 'relocated' "$list") more in .data.rel"
rm -f "$list"
