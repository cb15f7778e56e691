#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rules/game_state.h"
#include "test_support.h"
#include "ui/config.h"

namespace {

struct settings {
    int mode, rules, level, stones;
    bool operator==(const settings &o) const
    {
        return mode == o.mode && rules == o.rules && level == o.level && stones == o.stones;
    }
};

std::ostream &operator<<(std::ostream &out, const settings &s)
{
    return out << "{mode " << s.mode << ", rules " << s.rules << ", level " << s.level
               << ", stones " << s.stones << "}";
}

void put_defaults()
{
    game_state.game_mode = MODE_HUMAN_CPU;
    game_state.game_rules = RULES_AWARI;
    game_state.level = 1;
    game_state.init_stones = 4;
}

settings current()
{
    return {game_state.game_mode, game_state.game_rules, game_state.level, game_state.init_stones};
}

settings read_text(const std::string &text)
{
    put_defaults();
    FILE *file = tmpfile();
    fwrite(text.data(), 1, text.size(), file);
    rewind(file);
    read_config(file);
    fclose(file);
    return current();
}

std::string file_text(const char *name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class ConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        getcwd(old_dir, sizeof old_dir);
        dir = make_temp_dir(true);
    }
    void TearDown() override
    {
        chdir(old_dir);
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    char old_dir[4096];
    std::string dir;
};

} // namespace

struct parse_case {
    const char *what;
    const char *text;
    settings expected;
};

void PrintTo(const parse_case &c, std::ostream *out)
{
    *out << c.what;
}

class ConfigParse : public ::testing::TestWithParam<parse_case> {};

TEST_P(ConfigParse, ReadsSettings)
{
    EXPECT_EQ(read_text(GetParam().text), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigParse,
    ::testing::Values(
        parse_case{"empty file keeps the defaults", "", {0, 0, 1, 4}},
        parse_case{"all four keys", "mancala_game_mode=1\nmancala_game_rules=1\nmancala_level=7\nmancala_init_stones=6\n", {1, 1, 7, 6}},
        parse_case{"key in capitals", "MANCALA_LEVEL=3\n", {0, 0, 3, 4}},
        parse_case{"blank before = spoils the key", "mancala_level =3\n", {0, 0, 1, 4}},
        parse_case{"blank after = is skipped", "mancala_level= 3\n", {0, 0, 3, 4}},
        parse_case{"letters after the digits", "mancala_level=3abc\n", {0, 0, 3, 4}},
        parse_case{"value without digits reads 0, clamped up", "mancala_game_mode=x\nmancala_game_rules=1\nmancala_game_rules=zz\n", {0, 0, 1, 4}},
        parse_case{"comment line", "#mancala_level=3\n", {0, 0, 1, 4}},
        parse_case{"blank then # is no comment, key matches nothing", " #mancala_level=3\n", {0, 0, 1, 4}},
        parse_case{"line without =", "mancala_level 3\n", {0, 0, 1, 4}},
        parse_case{"CR LF line ends", "mancala_level=5\r\nmancala_init_stones=7\r\n", {0, 0, 5, 7}},
        parse_case{"CR inside a line cuts it", "mancala_level=5\rxx\n", {0, 0, 5, 4}},
        parse_case{"last line without line feed", "mancala_game_mode=2\nmancala_level=9", {2, 0, 9, 4}},
        parse_case{"last value wins", "mancala_init_stones=5\nmancala_init_stones=6\n", {0, 0, 1, 6}},
        parse_case{"unknown key ignored", "mancala_speed=3\nlevel=4\n", {0, 0, 1, 4}},
        parse_case{"negative sign allowed", "mancala_level=-0\n", {0, 0, 1, 4}},
        parse_case{"second = belongs to the value", "mancala_level=4=5\n", {0, 0, 4, 4}}));

// A line longer than 511 characters is read in pieces, and a piece may itself be a setting.
TEST(ConfigParseLong, PieceAfter511CharactersIsALineOfItsOwn)
{
    EXPECT_EQ(read_text(std::string(511, 'x') + "mancala_level=6\n"), (settings{0, 0, 6, 4}));
    // Exactly 511 characters are still one line.
    EXPECT_EQ(read_text(std::string(511 - 15, 'x') + "mancala_level=6\n"), (settings{0, 0, 1, 4}));
}

struct clamp_case {
    const char *text;
    settings expected;
};

void PrintTo(const clamp_case &c, std::ostream *out)
{
    *out << c.text;
}

class ConfigClamp : public ::testing::TestWithParam<clamp_case> {};

TEST_P(ConfigClamp, ValuesAreBroughtIntoTheMenuRanges)
{
    EXPECT_EQ(read_text(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ConfigClamp,
    ::testing::Values(
        clamp_case{"mancala_game_mode=3\n", {2, 0, 1, 4}},
        clamp_case{"mancala_game_mode=-1\n", {0, 0, 1, 4}},
        clamp_case{"mancala_game_rules=7\n", {0, 1, 1, 4}},
        clamp_case{"mancala_level=0\n", {0, 0, 1, 4}},
        clamp_case{"mancala_level=11\n", {0, 0, 10, 4}},
        clamp_case{"mancala_level=99999999999999999999\n", {0, 0, 10, 4}},
        clamp_case{"mancala_init_stones=3\n", {0, 0, 1, 4}},
        clamp_case{"mancala_init_stones=-20\n", {0, 0, 1, 4}},
        clamp_case{"mancala_init_stones=9\n", {0, 0, 1, 8}},
        clamp_case{"mancala_init_stones=4294967302\n", {0, 0, 1, 8}}));

TEST_F(ConfigFile, MissingFileKeepsDefaults)
{
    put_defaults();
    game_state.level = 5;
    EXPECT_EQ(load_config(), 0);
    EXPECT_EQ(current(), (settings{0, 0, 5, 4}));
}

TEST_F(ConfigFile, SetDefaultsReadsTheFileBeforeTheFirstBoard)
{
    std::ofstream("mancala.cfg") << "mancala_init_stones=6\n";
    set_defaults();
    for (int pit : game_state.pits)
        EXPECT_EQ(pit, 6);
    EXPECT_EQ(game_state.player, SOUTH);
}

TEST_F(ConfigFile, SaveWritesExactlyFourLinesThatLoadBack)
{
    game_state.game_mode = 2;
    game_state.game_rules = 1;
    game_state.level = 10;
    game_state.init_stones = 8;
    ASSERT_EQ(save_config(), 0);
    EXPECT_EQ(file_text("mancala.cfg"),
              "mancala_game_mode=2\nmancala_game_rules=1\nmancala_level=10\nmancala_init_stones=8\n");
    put_defaults();
    load_config();
    EXPECT_EQ(current(), (settings{2, 1, 10, 8}));
}

TEST_F(ConfigFile, SaveReplacesOldContentAndLeavesNoTemporaryFile)
{
    std::ofstream("mancala.cfg") << std::string(2000, '#') << "\n";
    put_defaults();
    ASSERT_EQ(save_config(), 0);
    EXPECT_EQ(file_text("mancala.cfg"),
              "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n");
    std::string listing;
    FILE *ls = popen("ls -A", "r");
    char name[256];
    while (fgets(name, sizeof name, ls))
        listing += name;
    pclose(ls);
    EXPECT_EQ(listing, "mancala.cfg\n");
}

TEST_F(ConfigFile, SaveIntoAVanishedFolderFails)
{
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
    EXPECT_EQ(system("test \"$(ls -A | wc -l)\" -eq 1"), 0) << "temporary file left behind";
}

TEST_F(ConfigFile, FailedWriteKeepsTheOldFileWhole)
{
    const std::string old = "mancala_level=7\n";
    std::ofstream("mancala.cfg") << old;
    // A file size limit of zero makes every write fail, as a full card would.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit none = saved;
    none.rlim_cur = 0;
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    int result = save_config();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(file_text("mancala.cfg"), old);
    EXPECT_EQ(system("test \"$(ls -A | wc -l)\" -eq 1"), 0) << "temporary file left behind";
}
