#!/bin/sh
# The card's zip as scripts/release.sh makes it from a run folder: its layout,
# its menu entry, icon and readme, nothing a player left in the run folder,
# and its launcher, run the way a menu runs it, starting the program in its
# own folder with no arguments.
#   card_release.sh SOURCE_DIR RUN_DIR
set -eu
source_dir="$1"
run_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A build folder of our own whose run folder is a copy of the real one, with
# what a player's sessions leave behind.
mkdir -p "$work/build"
cp -R "$run_dir" "$work/build/run"
echo "mancala_mode=0" >"$work/build/run/mancala.cfg"
echo "version=2" >"$work/build/run/mancala.sav"
echo '[Event "?"]' >"$work/build/run/records/game_1.txt"
echo png >"$work/build/run/scr/screenshot_0.png"
sh "$source_dir/scripts/release.sh" "$work/build" >/dev/null
zip="$work/build/mancala-handheld.zip"
[ -f "$zip" ] || fail "no zip written"

# Every entry, and nothing else: the folders, the menu's files, and the
# game's files by the names it reads them.
{
    printf '%s\n' game/ game/mancala.ini game/mancala/ game/mancala/mancala \
        game/mancala/mancala.gpe game/mancala/mancala.png game/mancala/readme.txt \
        game/mancala/help.txt game/mancala/splash.png game/mancala/board.png \
        game/mancala/background.png game/mancala/help.png game/mancala/images/ \
        game/mancala/images/up-12x12.png game/mancala/images/down-12x12.png \
        game/mancala/sounds/ game/mancala/scr/ game/mancala/records/ \
        game/mancala/awari_endgame.bin game/mancala/oware_endgame.bin
    n=0
    while [ $n -le 10 ]; do
        printf 'game/mancala/images/stone%02d-50x50.png\n' $n
        n=$((n + 1))
    done
    (cd "$run_dir/sounds" && ls) | sed 's|^|game/mancala/sounds/|'
} | LC_ALL=C sort >"$work/expected"
unzip -Z1 "$zip" | LC_ALL=C sort >"$work/actual"
diff "$work/expected" "$work/actual" || fail "the zip's entries differ (- expected, + found)"

mkdir "$work/card"
(cd "$work/card" && unzip -q "$zip")
game="$work/card/game/mancala"

printf '[info]\nname="Mancala"\npath="/mancala/mancala.gpe"\nicon="/mancala/mancala.png"\n' >"$work/ini"
cmp "$work/ini" "$work/card/game/mancala.ini" || fail "mancala.ini is not the menu entry"

# The icon: a PNG whose header says 32 x 32.
signature="$(od -An -tx1 -N8 "$game/mancala.png" | tr -d ' \n')"
[ "$signature" = 89504e470d0a1a0a ] || fail "mancala.png is not a PNG"
size="$(od -An -tu1 -j16 -N8 "$game/mancala.png" | tr -s ' ' | sed 's/^ //')"
[ "$size" = "0 0 0 32 0 0 0 32" ] || fail "mancala.png is not 32 x 32 ($size)"

# The readme: plain ASCII text of at most 80 columns, with the help's buttons.
LC_ALL=C grep -q '[^ -~]' "$game/readme.txt" && fail "readme.txt is not plain ASCII text"
widest="$(awk '{ if (length($0) > w) w = length($0) } END { print w + 0 }' "$game/readme.txt")"
[ "$widest" -le 80 ] || fail "readme.txt has a line of $widest columns"
grep -q '@' "$game/readme.txt" && fail "readme.txt kept a placeholder"
sed -n '/^BUTTONS$/,/^$/p' "$run_dir/help.txt" | sed '/^$/d' >"$work/buttons"
[ "$(wc -l <"$work/buttons")" -gt 3 ] || fail "the help has no list of buttons"
while IFS= read -r line; do
    grep -qxF -- "$line" "$game/readme.txt" || fail "readme.txt lacks the help's line: $line"
done <"$work/buttons"
for file in mancala.cfg mancala.sav records/game_N.txt scr/screenshot_N.png; do
    grep -qF "$file" "$game/readme.txt" || fail "readme.txt does not name $file"
done

# The launcher, run as a menu runs it: from the menu's own folder, by its
# path on the card. A stand-in program notes where and how it was started,
# then hands back to a stand-in menu as the game does when it ends.
cat >"$game/mancala" <<STANDIN
#!/bin/sh
{ pwd; echo "\$#"; } >"$work/program-started"
cd "$work/menu"
exec sh ./gp2xmenu back
STANDIN
chmod 755 "$game/mancala"
mkdir "$work/menu"
cat >"$work/menu/gp2xmenu" <<MENU
#!/bin/sh
[ "\${1:-}" = back ] && { pwd >"$work/menu-back"; exit 0; }
exec "$game/mancala.gpe"
MENU
(cd "$work/menu" && sh ./gp2xmenu)
[ -f "$work/program-started" ] || fail "the launcher did not start the program"
printf '%s\n0\n' "$(cd "$game" && pwd)" >"$work/started"
cmp -s "$work/started" "$work/program-started" ||
    fail "the program was not started in its folder with no arguments: $(cat "$work/program-started")"
[ "$(cat "$work/menu-back")" = "$(cd "$work/menu" && pwd)" ] || fail "the menu did not come back"

# The GP2X's own menu may start it through the shell; and from its own folder
# by a bare name.
rm -f "$work/program-started"
(cd / && sh "$game/mancala.gpe")
cmp -s "$work/started" "$work/program-started" || fail "sh PATH/mancala.gpe did not start it in its folder"
rm -f "$work/program-started"
(cd "$game" && sh mancala.gpe)
cmp -s "$work/started" "$work/program-started" || fail "sh mancala.gpe did not start it in its folder"
echo "the card's zip: $(wc -l <"$work/actual") entries as expected, launcher starts the program in its folder"
