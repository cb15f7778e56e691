/*
 * Checks how the settings are parsed, brought into range, loaded from mancala.cfg and saved back
 * to it. The parsing tests put known values into the game's global settings, feed text to
 * read_config through an unnamed temporary file and compare what the globals then hold. The tests
 * of save_config and load_config work in a fresh working folder, because the file is found by a
 * relative name, and look at its exact bytes, the folder's entries and the permission bits. The
 * globals outlive a test, so put_defaults brings them back to a known state. Reads that could go
 * on for very long run in a child process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/startup.h"
#include "rules/game_state.h"
#include "child_process.h"
#include "test_support.h"
#include "platform/sound.h"
#include "gfx/game_view.h"
#include "ui/config.h"

namespace {

// Holds just the four design settings, so one comparison covers them; sound, counts, speed and
// side are checked through their own globals.
struct settings {
    int mode, rules, level, stones;
    bool operator==(const settings &o) const
    {
        return mode == o.mode && rules == o.rules && level == o.level && stones == o.stones;
    }
};

// GoogleTest prints a value through this operator when a comparison fails, so the message shows
// named numbers and not raw bytes.
std::ostream &operator<<(std::ostream &out, const settings &s)
{
    return out << "{mode " << s.mode << ", rules " << s.rules << ", level " << s.level
               << ", stones " << s.stones << "}";
}

// Sets all eight kept settings. They are process-wide, so a value left by one test would otherwise
// reach the next save or load.
void put_defaults()
{
    game_state.game_mode = MODE_HUMAN_CPU;
    game_state.game_rules = RULES_AWARI;
    game_state.level = 1;
    game_state.init_stones = 4;
    sound_volume = 3;
    game_view.show_counts = 0;
    game_view.speed = SPEED_NORMAL;
    human_side = SOUTH;
}

settings current()
{
    return {game_state.game_mode, game_state.game_rules, game_state.level, game_state.init_stones};
}

// Parses `text` as if it were the settings file and returns the four settings afterwards. The
// globals are set to `start` first, so a line that is ignored shows as an unchanged value:
// "mancala_level 3" from the usual start gives level 1 again.
settings read_text(const std::string &text, settings start = {0, 0, 1, 4})
{
    game_state.game_mode = start.mode;
    game_state.game_rules = start.rules;
    game_state.level = start.level;
    game_state.init_stones = start.stones;
    // This file has no name in the working folder and vanishes when closed, so parsing never
    // touches a real mancala.cfg.
    FILE *file = tmpfile();
    fwrite(text.data(), 1, text.size(), file);
    // Going back to the start is also what C requires between writing to a stream and reading from
    // it.
    rewind(file);
    read_config(file);
    fclose(file);
    return current();
}

// Returns the exact bytes, with line ends untouched. A file that cannot be opened gives an empty
// string, which fails a comparison with any expected text that is not empty.
std::string file_text(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The file of the default settings: the design's four lines, then sound, counts, speed and variant.
const char DEFAULT_FILE[] =
    "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n"
    "mancala_sound=3\nmancala_counts=0\nmancala_speed=0\nmancala_side=0\nmancala_variant=0\n";

// Gives a test its own empty working folder and removes it afterwards, so entries can be counted
// exactly and no real settings file is read or overwritten.
class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before make_temp_dir, which leaves the process inside the new folder; TearDown
        // needs the old path to get back.
        getcwd(old_dir, sizeof old_dir);
        dir = make_temp_dir(true);
    }
    void TearDown() override
    {
        // The process leaves the folder before it is deleted, so the next test does not start in a
        // folder that is gone.
        chdir(old_dir);
        // With -f, rm also succeeds when the folder no longer exists, as after the test that
        // removes it itself, and asks nothing about read-only files.
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    char old_dir[4096];
    std::string dir;
};

} // namespace

// One text to parse and the four settings it must give when read from mode 0, rules 0, level 1,
// stones 4.
struct parse_case {
    const char *what;
    const char *text;
    settings expected;
};

// GoogleTest finds this by the argument's type, so it has to stand in the same namespace as
// parse_case; it names a failing case by its description.
void PrintTo(const parse_case &c, std::ostream *out)
{
    *out << c.what;
}

class ConfigParse : public ::testing::TestWithParam<parse_case> {};

TEST_P(ConfigParse, ReadsSettings)
{
    EXPECT_EQ(read_text(GetParam().text), GetParam().expected) << GetParam().what;
}

// Cases that expect {0, 0, 1, 4} show that nothing changed, or that the result is the same as the
// start: "-0" reads as 0, and level 0 is brought up to 1. The case without digits first sets the
// rules to 1, so that the 0 read from "zz" can be seen.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigParse,
    ::testing::Values(
        parse_case{"empty file keeps the defaults", "", {0, 0, 1, 4}},
        parse_case{"all four keys", "mancala_game_mode=1\nmancala_game_rules=1\nmancala_level=7\nmancala_init_stones=6\n", {1, 1, 7, 6}},
        parse_case{"key in capitals", "MANCALA_LEVEL=3\n", {0, 0, 3, 4}},
        parse_case{"blank before = spoils the key", "mancala_level =3\n", {0, 0, 1, 4}},
        parse_case{"blank after = is skipped", "mancala_level= 3\n", {0, 0, 3, 4}},
        parse_case{"letters after the digits", "mancala_level=3abc\n", {0, 0, 3, 4}},
        parse_case{"value without digits reads 0", "mancala_game_rules=1\nmancala_game_rules=zz\n", {0, 0, 1, 4}},
        parse_case{"comment line", "#mancala_level=3\n", {0, 0, 1, 4}},
        parse_case{"blank then # is no comment, key matches nothing", " #mancala_level=3\n", {0, 0, 1, 4}},
        parse_case{"line without =", "mancala_level 3\n", {0, 0, 1, 4}},
        parse_case{"CR LF line ends", "mancala_level=5\r\nmancala_init_stones=7\r\n", {0, 0, 5, 7}},
        parse_case{"CR inside a line cuts it", "mancala_level=5\rxx\n", {0, 0, 5, 4}},
        parse_case{"last line without line feed", "mancala_game_mode=2\nmancala_level=9", {2, 0, 9, 4}},
        parse_case{"last value wins", "mancala_init_stones=5\nmancala_init_stones=6\n", {0, 0, 1, 6}},
        parse_case{"unknown key ignored", "mancala_volume=3\nlevel=4\n", {0, 0, 1, 4}},
        parse_case{"negative sign allowed", "mancala_level=-0\n", {0, 0, 1, 4}},
        parse_case{"second = belongs to the value", "mancala_level=4=5\n", {0, 0, 4, 4}}));

// A line longer than 511 characters is read in pieces, and a piece may itself be a setting.
TEST(ConfigParseLong, PieceAfter511CharactersIsALineOfItsOwn)
{
    // The 511 letters fill the first piece, so the setting begins the second one and gives level
    // 6. In the second check 496 letters and the 15 characters of the setting make 511 together;
    // the key then begins with x, matches nothing, and the level stays 1.
    EXPECT_EQ(read_text(std::string(511, 'x') + "mancala_level=6\n"), (settings{0, 0, 6, 4}));
    // Exactly 511 characters are still one line.
    EXPECT_EQ(read_text(std::string(511 - 15, 'x') + "mancala_level=6\n"), (settings{0, 0, 1, 4}));
}

// Every setting the file keeps, where the game keeps it.
int32_t *const kept_settings[] = {&game_state.game_mode, &game_state.game_rules, &game_state.level,
                                  &game_state.init_stones, &sound_volume, &game_view.show_counts,
                                  &game_view.speed, &human_side};

// In range and none of them a default, so a line that changes a setting it
// does not name, or puts one back at its default, shows.
const int32_t settings_start[] = {1, 1, 5, 6, 2, 1, 1, 1};

// One line of a file and the setting it names: read from `before`, a value the
// line must change, it must give `expected`; read from `expected` itself it
// must keep it. The ranges are the design's: modes 0 to 2, rules 0 and 1
// (any number but 0 plays Mancala), level 1 to 10 and the master at 11,
// stones 4 to 8; then sound 0 to 5, counts 0 and 1, speed 0 to 2.
struct range_case {
    const char *line;
    // Must be one of the addresses in kept_settings: the test tells the named setting from the
    // others by comparing pointers.
    int32_t *setting;
    // These two must differ, or a line that is ignored would pass unnoticed.
    int before, expected;
};

void PrintTo(const range_case &c, std::ostream *out)
{
    *out << c.line;
}

class ConfigRange : public ::testing::TestWithParam<range_case> {};

TEST_P(ConfigRange, ValueIsBroughtIntoItsRangeAndNothingElseChanges)
{
    const range_case &c = GetParam();
    // The first pass shows that the line takes effect, the second that a setting already at the
    // expected value stays there. For "mancala_level=12" the level goes from 5 to 11, then from 11
    // to 11.
    for (int from : {c.before, c.expected}) {
        // All eight are set again in each pass, so a change made in the first cannot hide in the
        // second. The named setting gets its own starting value after this loop, which would
        // otherwise overwrite it.
        for (size_t i = 0; i < std::size(kept_settings); ++i)
            *kept_settings[i] = settings_start[i];
        *c.setting = from;
        FILE *file = tmpfile();
        ASSERT_NE(file, nullptr);
        fputs(c.line, file);
        rewind(file);
        read_config(file);
        fclose(file);
        const int read = *c.setting;
        EXPECT_EQ(read, c.expected) << "from " << from;
        for (size_t i = 0; i < std::size(kept_settings); ++i) {
            // The named setting was checked above and may rightly differ from its start, so it is
            // left out here.
            if (kept_settings[i] != c.setting) {
                EXPECT_EQ(*kept_settings[i], settings_start[i]) << "setting " << i << " changed";
            }
        }
    }
    // The values from settings_start are no defaults and would otherwise stay in the globals for
    // later tests.
    put_defaults();
}

// Short names for the table below. They hold the same addresses as kept_settings, which the test's
// pointer comparison relies on.
int32_t *const MODE = &game_state.game_mode;
int32_t *const RULES = &game_state.game_rules;
int32_t *const LEVEL = &game_state.level;
int32_t *const STONES = &game_state.init_stones;
int32_t *const SOUND = &sound_volume;
int32_t *const COUNTS = &game_view.show_counts;
int32_t *const SPEED = &game_view.speed;
int32_t *const SIDE = &human_side;

// The large numbers catch a value cut to 32 bits before its range is checked. 4294967296 is 2^32
// and would become 0, so the rules would read as Awari instead of 1; 4294967302 is 2^32 + 6 and
// would become 6 stones, which is in range, instead of 8. The numbers with twenty digits do not
// fit into 64 bits either and must still end at the limit on their own side.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigRange,
    ::testing::Values(
        range_case{"mancala_game_mode=3\n", MODE, 1, 2},
        range_case{"mancala_game_mode=-1\n", MODE, 1, 0},
        range_case{"mancala_game_mode=x\n", MODE, 2, 0},
        range_case{"mancala_game_rules=0\n", RULES, 1, 0},
        range_case{"mancala_game_rules=-0\n", RULES, 1, 0},
        range_case{"mancala_game_rules=1\n", RULES, 0, 1},
        range_case{"mancala_game_rules=-1\n", RULES, 0, 1},
        range_case{"mancala_game_rules=7\n", RULES, 0, 1},
        range_case{"mancala_game_rules=-7\n", RULES, 0, 1},
        range_case{"mancala_game_rules=4294967296\n", RULES, 0, 1},
        range_case{"mancala_game_rules=99999999999999999999\n", RULES, 0, 1},
        range_case{"mancala_game_rules=-99999999999999999999\n", RULES, 0, 1},
        range_case{"mancala_level=0\n", LEVEL, 5, 1},
        range_case{"mancala_level=-3\n", LEVEL, 5, 1},
        range_case{"mancala_level=11\n", LEVEL, 5, 11},
        range_case{"mancala_level=12\n", LEVEL, 5, 11},
        range_case{"mancala_level=99999999999999999999\n", LEVEL, 5, 11},
        range_case{"mancala_init_stones=3\n", STONES, 6, 4},
        range_case{"mancala_init_stones=-20\n", STONES, 6, 4},
        range_case{"mancala_init_stones=9\n", STONES, 6, 8},
        range_case{"mancala_init_stones=4294967302\n", STONES, 6, 8},
        range_case{"mancala_sound=0\n", SOUND, 3, 0},
        range_case{"mancala_sound=5\n", SOUND, 3, 5},
        range_case{"MANCALA_SOUND=2\n", SOUND, 3, 2},
        range_case{"mancala_sound=6\n", SOUND, 3, 5},
        range_case{"mancala_sound=-4\n", SOUND, 3, 0},
        range_case{"mancala_sound=loud\n", SOUND, 3, 0},
        range_case{"mancala_counts=1\n", COUNTS, 0, 1},
        range_case{"mancala_counts=5\n", COUNTS, 0, 1},
        range_case{"mancala_counts=-2\n", COUNTS, 1, 0},
        range_case{"MANCALA_SPEED=1\n", SPEED, 0, 1},
        range_case{"mancala_speed=2\n", SPEED, 0, 2},
        range_case{"mancala_speed=-3\n", SPEED, 2, 0},
        range_case{"mancala_speed=9\n", SPEED, 0, 2},
        // The human's side: 0 South (first), 1 North (second).
        range_case{"mancala_side=1\n", SIDE, 0, 1},
        range_case{"mancala_side=7\n", SIDE, 0, 1},
        range_case{"mancala_side=-1\n", SIDE, 1, 0}));

TEST_F(ConfigFile, SoundIsSavedAfterTheFourDesignLinesAndLoadsBack)
{
    put_defaults();
    sound_volume = 0;
    ASSERT_EQ(save_config(), 0);
    EXPECT_EQ(file_text("mancala.cfg"), "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\n"
                                        "mancala_init_stones=4\nmancala_sound=0\nmancala_counts=0\nmancala_speed=0\nmancala_side=0\nmancala_variant=0\n");
    // Moved away from the saved 0, so that the 0 checked below can have come from the file alone.
    sound_volume = 4;
    load_config();
    EXPECT_EQ(sound_volume, 0);
}

TEST_F(ConfigFile, MissingFileKeepsDefaults)
{
    put_defaults();
    // Level 5 is not the default, so a load that put the defaults back on finding no file would
    // show.
    game_state.level = 5;
    EXPECT_EQ(load_config(), 0);
    EXPECT_EQ(current(), (settings{0, 0, 5, 4}));
}

TEST_F(ConfigFile, SetDefaultsReadsTheFileBeforeTheFirstBoard)
{
    std::ofstream("mancala.cfg") << "mancala_init_stones=6\n";
    set_defaults();
    // The pits are filled from the stones setting, so 6 in each shows that the file was read
    // first; the other order would leave the default 4.
    for (int pit : game_state.pits)
        EXPECT_EQ(pit, 6);
    EXPECT_EQ(game_state.player, SOUTH);
}

// A file from before the later settings (the design's four lines) leaves them
// at their defaults: sound 3, counts off, normal speed; a setting the file
// does not name at all starts at the design's default.
TEST_F(ConfigFile, SetDefaultsStartsEveryKeptSettingAtItsDefaultBeforeTheFile)
{
    // Every setting starts away from its default, so a default found afterwards was put there by
    // set_defaults and is not a leftover.
    for (size_t i = 0; i < std::size(kept_settings); ++i)
        *kept_settings[i] = settings_start[i];
    std::ofstream("mancala.cfg") << "mancala_game_mode=2\nmancala_level=7\n";
    set_defaults();
    int32_t read[std::size(kept_settings)];
    for (size_t i = 0; i < std::size(kept_settings); ++i)
        read[i] = *kept_settings[i];
    // In the order of kept_settings: mode 2 and level 7 come from the file, and the other six are
    // defaults, among them 4 stones and sound 3.
    const int32_t expected[] = {2, 0, 7, 4, 3, 0, 0, 0};
    for (size_t i = 0; i < std::size(kept_settings); ++i)
        EXPECT_EQ(read[i], expected[i]) << "setting " << i;
    put_defaults();
}

TEST_F(ConfigFile, SaveWritesTheFourSettingsThenCountsAndSpeedThatLoadBack)
{
    game_state.game_mode = 2;
    game_state.game_rules = 1;
    game_state.level = 10;
    game_state.init_stones = 8;
    game_view.show_counts = 1;
    game_view.speed = SPEED_INSTANT;
    ASSERT_EQ(save_config(), 0);
    EXPECT_EQ(file_text("mancala.cfg"),
              "mancala_game_mode=2\nmancala_game_rules=1\nmancala_level=10\nmancala_init_stones=8\n"
              "mancala_sound=3\nmancala_counts=1\nmancala_speed=2\nmancala_side=0\nmancala_variant=0\n");
    // Without this the values set above would still be in the globals, and the checks would pass
    // even if load_config read nothing.
    put_defaults();
    load_config();
    EXPECT_EQ(current(), (settings{2, 1, 10, 8}));
    EXPECT_EQ(game_view.show_counts, 1);
    EXPECT_EQ(game_view.speed, SPEED_INSTANT);
    put_defaults();
}

TEST_F(ConfigFile, SaveReplacesOldContentAndLeavesNoTemporaryFile)
{
    // Much longer than the new file, so a tail left from the old content would show in the
    // comparison.
    std::ofstream("mancala.cfg") << std::string(2000, '#') << "\n";
    put_defaults();
    ASSERT_EQ(save_config(), 0);
    EXPECT_EQ(file_text("mancala.cfg"), DEFAULT_FILE);
    std::string listing;
    // With -A the listing includes names that begin with a dot, so a hidden temporary file would
    // be seen too.
    FILE *ls = popen("ls -A", "r");
    char name[256];
    while (fgets(name, sizeof name, ls))
        listing += name;
    pclose(ls);
    EXPECT_EQ(listing, "mancala.cfg\n");
}

TEST_F(ConfigFile, SaveIntoAVanishedFolderFails)
{
    // The folder is empty, so rmdir can remove it. The process stays in a folder that has no name
    // any more, where no file can be created, not even a temporary one.
    ASSERT_EQ(rmdir(dir.c_str()), 0); // the working folder itself is gone
    EXPECT_EQ(save_config(), 1);
}

TEST_F(ConfigFile, FailedReplaceReportsFailureAndKeepsTheOldEntry)
{
    ASSERT_EQ(mkdir("mancala.cfg", 0755), 0); // nothing can be renamed over a folder
    EXPECT_EQ(save_config(), 1);
    struct stat info;
    ASSERT_EQ(stat("mancala.cfg", &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The one entry allowed is the folder mancala.cfg itself.
    EXPECT_EQ(system("test \"$(ls -A | wc -l)\" -eq 1"), 0) << "temporary file left behind";
}

TEST_F(ConfigFile, FailedWriteKeepsTheOldFileWhole)
{
    const std::string old = "mancala_level=7\n";
    std::ofstream("mancala.cfg") << old;
    // Set after the old file is written, since the limit holds for every file this process writes.
    limit_file_size(0); // every write fails
    int result = save_config();
    // Lifted before the checks, so that the limit cannot get in the way of reporting a failure;
    // the result is kept in a variable until then.
    unlimit_file_size();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(file_text("mancala.cfg"), old);
    EXPECT_EQ(system("test \"$(ls -A | wc -l)\" -eq 1"), 0) << "temporary file left behind";
}

namespace {

// Writes text at a given offset. Seeking past the end leaves a hole that reads as zero bytes and
// takes no room on file systems with sparse files. It returns void because the ASSERT macros need
// that; a failed one leaves this helper, not the calling test.
void write_at(FILE *file, off_t offset, const char *text)
{
    ASSERT_EQ(fseeko(file, offset, SEEK_SET), 0);
    ASSERT_GT(fputs(text, file), 0);
}

} // namespace

// Reading a huge file through (4 GB here, sparse, so it takes no room; 2 GB
// where file offsets have 32 bits, as on the handheld) would hold the
// start-up for a minute; only its first 64 KB are read.
TEST_F(ConfigFile, OnlyTheFirst64KilobytesOfAHugeFileAreRead)
{
    FILE *file = fopen("mancala.cfg", "w");
    ASSERT_NE(file, nullptr);
    write_at(file, 0, "mancala_level=3\n");
    // Offset 60000 lies inside the first 65536 bytes and 70000 outside, so the stones must become
    // 6 while the mode stays 0. The leading line feed ends the run of zero bytes before it, so
    // that the setting starts a line of its own.
    write_at(file, 60000, "\nmancala_init_stones=6\n");
    write_at(file, 70000, "\nmancala_game_mode=2\n");
    // Both offsets leave room for the 17 characters written there. With 32-bit offsets the text
    // ends at 2^31 - 47, still below the largest offset, 2^31 - 1.
    const long long far_end = sizeof(off_t) >= 8 ? (4ll << 30) - 32 : (1ll << 31) - 64;
    write_at(file, (off_t)far_end, "\nmancala_level=7\n");
    ASSERT_EQ(fclose(file), 0);
    // A read of the whole file would hold up the child and not this process. The settings it
    // changes are the child's own copy, so the comparison is made there too. The lambda captures
    // nothing, as it must to be passed as a plain function pointer.
    EXPECT_EQ(check_in_a_child([] {
        put_defaults();
        load_config();
        return current() == settings{0, 0, 3, 6};
    }), "held");
}

namespace {

// One name on each line, hidden ones included, with a slash after a folder, so a folder cannot be
// mistaken for a file of the same name.
std::string listing()
{
    std::string names;
    FILE *ls = popen("ls -Ap", "r");
    char name[256];
    while (fgets(name, sizeof name, ls))
        names += name;
    pclose(ls);
    return names;
}

} // namespace

namespace {

// Follows links, so for a link it gives the bits of the file at its end. The mask drops the file
// type, which st_mode holds as well.
mode_t permission_bits(const char *name)
{
    struct stat info;
    EXPECT_EQ(stat(name, &info), 0) << name;
    return info.st_mode & 07777;
}

// lstat looks at the link itself, so this holds even for a link whose target is missing or that
// points to itself.
bool is_link(const char *name)
{
    struct stat info;
    return lstat(name, &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

// A save cut short leaves its temporary file under the one fixed name; the
// next save writes over it, so strays never pile up.
TEST_F(ConfigFile, StrayFromAnEarlierSaveIsReplaced)
{
    std::ofstream("mancala.cfg.new") << "mancala_level=9\n"; // half a save, then killed
    // Read-only, so an ordinary user cannot just open the stray file for writing; it has to be got
    // out of the way.
    ASSERT_EQ(chmod("mancala.cfg.new", 0444), 0);
    put_defaults();
    ASSERT_EQ(save_config(), 0);
    EXPECT_EQ(listing(), "mancala.cfg\n");
    EXPECT_EQ(file_text("mancala.cfg"), DEFAULT_FILE);
}

// A link planted under the temporary name is replaced, never written through.
TEST_F(ConfigFile, LinkUnderTheTemporaryNameIsNotFollowed)
{
    std::ofstream("elsewhere") << "keep me\n";
    // If the save opened this name and wrote through it, the settings would land in "elsewhere".
    ASSERT_EQ(symlink("elsewhere", "mancala.cfg.new"), 0);
    put_defaults();
    ASSERT_EQ(save_config(), 0);
    EXPECT_EQ(file_text("elsewhere"), "keep me\n");
    EXPECT_EQ(listing(), "elsewhere\nmancala.cfg\n");
}

class ConfigPermissions : public ConfigFile, public ::testing::WithParamInterface<mode_t> {};

// The umask would give a new file 0644; the old file's own bits are kept.
TEST_P(ConfigPermissions, ReplacedFileKeepsItsPermissionBits)
{
    std::ofstream("mancala.cfg") << "mancala_level=7\n";
    ASSERT_EQ(chmod("mancala.cfg", GetParam()), 0);
    // A fixed mask makes the result independent of the user's own. It belongs to the whole
    // process, so it is put back before the first ASSERT, which could leave the test early.
    const mode_t old_mask = umask(022);
    put_defaults();
    const int result = save_config();
    umask(old_mask);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(file_text("mancala.cfg"), DEFAULT_FILE);
    EXPECT_EQ(permission_bits("mancala.cfg"), GetParam());
}

// None of these is 0644, which a new file would get under the mask 022, so bits that were not
// carried over show. 0666 also has write bits that the mask would take away.
INSTANTIATE_TEST_SUITE_P(Modes, ConfigPermissions, ::testing::Values(0600, 0666, 0604));

TEST_F(ConfigFile, NewFileFollowsTheUmask)
{
    const mode_t old_mask = umask(027);
    put_defaults();
    const int result = save_config();
    umask(old_mask);
    ASSERT_EQ(result, 0);
    // A new file asks for 0666, and the mask 027 takes write from the group and everything from
    // others, which leaves 0640.
    EXPECT_EQ(permission_bits("mancala.cfg"), 0640u);
}

class ConfigReadOnly : public ConfigFile, public ::testing::WithParamInterface<mode_t> {};

// A file made read-only is refused, even to the superuser, and stays as it was.
TEST_P(ConfigReadOnly, ReadOnlyFileIsNotReplaced)
{
    const std::string old = "mancala_level=7\n";
    std::ofstream("mancala.cfg") << old;
    ASSERT_EQ(chmod("mancala.cfg", GetParam()), 0);
    put_defaults();
    // Renaming over a file needs write permission for the folder, not for the file, so the system
    // would let the replacement through; the refusal has to come from a look at the file's own
    // bits.
    EXPECT_EQ(save_config(), 1);
    EXPECT_EQ(file_text("mancala.cfg"), old);
    EXPECT_EQ(permission_bits("mancala.cfg"), GetParam());
    EXPECT_EQ(listing(), "mancala.cfg\n");
}

INSTANTIATE_TEST_SUITE_P(Modes, ConfigReadOnly, ::testing::Values(0444, 0400));

struct link_case {
    const char *what;
    // Called inside the test's fresh folder, so the names it uses are relative to that folder. It
    // makes mancala.cfg a link.
    void (*lay_out)();
    const char *written; // the file that must hold the settings afterwards
};

void PrintTo(const link_case &c, std::ostream *out)
{
    *out << c.what;
}

class ConfigLink : public ConfigFile, public ::testing::WithParamInterface<link_case> {};

// The settings go to the file at the end of the links; the links stay links.
TEST_P(ConfigLink, SaveWritesThroughTheLinkAndKeepsIt)
{
    GetParam().lay_out();
    put_defaults();
    // Neither the default 1 nor the 2 that the prepared files hold, so a level of 6 shows that
    // this save wrote the file.
    game_state.level = 6;
    ASSERT_EQ(save_config(), 0);
    // Replacing mancala.cfg itself by renaming would turn the link into a plain file.
    EXPECT_TRUE(is_link("mancala.cfg"));
    EXPECT_EQ(file_text(GetParam().written),
              "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=6\nmancala_init_stones=4\n"
              "mancala_sound=3\nmancala_counts=0\nmancala_speed=0\nmancala_side=0\nmancala_variant=0\n");
    EXPECT_EQ(file_text("mancala.cfg"), file_text(GetParam().written));
    // Searches the subfolders as well, because a temporary file may be made beside the link's
    // target.
    EXPECT_EQ(system("test -z \"$(find . -name '*.new')\""), 0) << "temporary file left behind";
}

// The cases differ in how the target has to be worked out: from the working folder, from the root,
// or step by step through two links. In the last one the target does not exist, and the save must
// create it under the name the link gives.
INSTANTIATE_TEST_SUITE_P(
    Links, ConfigLink,
    ::testing::Values(
        link_case{"relative link into a folder",
                  [] {
                      mkdir("settings", 0755);
                      std::ofstream("settings/game.cfg") << "mancala_level=2\n";
                      ASSERT_EQ(symlink("settings/game.cfg", "mancala.cfg"), 0);
                  },
                  "settings/game.cfg"},
        link_case{"absolute link",
                  [] {
                      std::ofstream("real.cfg") << "mancala_level=2\n";
                      char here[4096];
                      ASSERT_NE(getcwd(here, sizeof here), nullptr);
                      ASSERT_EQ(symlink((std::string(here) + "/real.cfg").c_str(), "mancala.cfg"), 0);
                  },
                  "real.cfg"},
        link_case{"link to a link in another folder",
                  [] {
                      mkdir("a", 0755);
                      mkdir("b", 0755);
                      std::ofstream("b/real.cfg") << "mancala_level=2\n";
                      // A relative target counts from the folder that holds the link: from a/,
                      // "../b/real.cfg" is b/real.cfg. Taken from the working folder it would lead
                      // outside the test's folder.
                      ASSERT_EQ(symlink("../b/real.cfg", "a/step.cfg"), 0);
                      ASSERT_EQ(symlink("a/step.cfg", "mancala.cfg"), 0);
                  },
                  "b/real.cfg"},
        link_case{"link to a file not made yet",
                  [] { ASSERT_EQ(symlink("later.cfg", "mancala.cfg"), 0); }, "later.cfg"}));

TEST_F(ConfigFile, LinkThatLoopsIsRefused)
{
    // The link names itself, so following it never reaches a file; the save has to give up and
    // leave the link in place.
    ASSERT_EQ(symlink("mancala.cfg", "mancala.cfg"), 0);
    put_defaults();
    EXPECT_EQ(save_config(), 1);
    EXPECT_TRUE(is_link("mancala.cfg"));
}

TEST_F(ConfigFile, ReadOnlyTargetOfALinkIsRefused)
{
    std::ofstream("real.cfg") << "mancala_level=2\n";
    // The bits that count are those of the file at the end of the link, so a read-only target is
    // refused just like a read-only mancala.cfg.
    ASSERT_EQ(chmod("real.cfg", 0444), 0);
    ASSERT_EQ(symlink("real.cfg", "mancala.cfg"), 0);
    put_defaults();
    EXPECT_EQ(save_config(), 1);
    EXPECT_EQ(file_text("real.cfg"), "mancala_level=2\n");
}

struct not_regular_case {
    const char *what;
    // Puts the thing under `name` in the test's working folder; the test passes the settings
    // file's own name.
    void (*make)(const char *name);
};

void PrintTo(const not_regular_case &c, std::ostream *out)
{
    *out << c.what;
}

const not_regular_case not_regular_cases[] = {
    {"FIFO", [](const char *name) { ASSERT_EQ(mkfifo(name, 0644), 0); }},
    {"link to /dev/zero", [](const char *name) { ASSERT_EQ(symlink("/dev/zero", name), 0); }},
    {"folder", [](const char *name) { ASSERT_EQ(mkdir(name, 0755), 0); }},
};

class ConfigNotRegular : public ConfigFile,
                         public ::testing::WithParamInterface<not_regular_case> {};

// Opening a FIFO would wait for a writer for good, and /dev/zero never ends.
TEST_P(ConfigNotRegular, CountsAsMissing)
{
    GetParam().make("mancala.cfg");
    // Run in a child so that a read that waits or never ends makes the check fail instead of
    // holding up the whole test program.
    EXPECT_EQ(check_in_a_child([] {
        put_defaults();
        // Differs from the default, so the comparison shows that the load changed none of the four
        // settings and did not put defaults back.
        game_state.level = 5;
        load_config();
        return current() == settings{0, 0, 5, 4};
    }), "held");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConfigNotRegular, ::testing::ValuesIn(not_regular_cases));
