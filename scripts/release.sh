#!/bin/sh
# Packs a build's run folder as the handheld's card wants it, into
# BUILD/mancala-handheld.zip; unzipped at the card's top, it gives
#
#   game/mancala.ini          the menu entry of the later models, whose menus
#                             read it from the card's game folder
#   game/mancala/mancala.gpe  the launcher: the GP2X's own menu lists .gpe files
#   game/mancala/mancala.png  the menu's icon (tools/make_pictures draws it)
#   game/mancala/readme.txt   the player's page, at most 80 columns
#   game/mancala/...          the program, its pictures, sounds, help text and
#                             endgame tables, the empty scr and records folders
#
# Only what the game ships is taken: settings, saves, records and screenshots
# left in the run folder by playing stay out. The handheld build
# (docs/handheld.md) makes a zip for a device; any build makes one to check
# the layout. Files are stamped with SOURCE_DATE_EPOCH (default 1 January
# 2000) and added in a fixed order, so the same run folder gives the same zip.
#   sh scripts/release.sh BUILD
set -e
top="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -eq 1 ] || { echo "usage: release.sh BUILD" >&2; exit 2; }
build="$(cd "$1" && pwd)"
run="$build/run"
zip="$build/mancala-handheld.zip"
[ -x "$run/mancala" ] || { echo "release.sh: no program in $run (build the run_folder target)" >&2; exit 1; }

stage="$build/release"
folder="$stage/game/mancala"
rm -rf "$stage" "$zip"
mkdir -p "$folder/images" "$folder/sounds" "$folder/scr" "$folder/records"

# The run folder's own files, by name: nothing a player's session left there.
cp "$run/mancala" "$run/help.txt" "$folder/"
for picture in splash board background help mancala; do
    cp "$run/$picture.png" "$folder/"
done
cp "$run"/images/*.png "$folder/images/"
cp "$run"/sounds/*.wav "$folder/sounds/"
cp "$run"/*_endgame.bin "$folder/"

cp "$top/data/mancala.ini" "$stage/game/mancala.ini"
cp "$top/data/mancala.gpe" "$folder/mancala.gpe"
# The card's page takes the help's list of buttons, so they are written once.
awk -v help="$run/help.txt" '
    $0 == "@BUTTONS@" {
        while ((getline line < help) > 0) {
            if (line == "BUTTONS") inside = 1
            else if (inside && line == "") break
            if (inside) print line
        }
        next
    }
    { print }' "$top/data/card_readme.txt" >"$folder/readme.txt"
chmod 755 "$folder/mancala" "$folder/mancala.gpe"

stamp="${SOURCE_DATE_EPOCH:-946684800}"
find "$stage" -exec touch -h -d "@$stamp" {} +
(cd "$stage" && find game | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip")
echo "$zip: $(unzip -Z1 "$zip" | wc -l) entries"
