// The game kept in "./mancala.sav" and the records of finished games: the text
// written, the reader that takes only a whole, legal game, and the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/game_keeping.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "long_game.h"
#include "rules_model.h"
#include "test_support.h"
#include "ui/game_records.h"
#include "ui/saved_game.h"

namespace fs = std::filesystem;

namespace {

std::string file_text(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const std::string &name, const std::string &text)
{
    std::ofstream(name, std::ios::binary) << text;
}

// A random game on the model, played on a line too, `moves` long at most.
saved_game random_save(int rules, int stones, unsigned seed, int moves)
{
    std::mt19937 rng(seed);
    saved_game game;
    game.mode = (int)(seed % 3);
    game.level = LEVEL_LOWEST + (int)(seed % 11); // 1 to 10, and the master
    if (game.level > LEVEL_HIGHEST)
        game.level = LEVEL_MASTER;
    game.cpu_side = (int)(seed % 2);
    start_line(game.line, rules, stones);
    model_position p = model_start(stones);
    for (int n = 0; n < moves && !model_no_move(p) && !line_finish(game.line, nullptr); ++n) {
        std::vector<int> legal;
        for (int pit = 6 * p.player; pit < 6 * p.player + 6; ++pit)
            if (model_legal(p, pit))
                legal.push_back(pit);
        const int pit = legal[rng() % legal.size()];
        p = model_play(p, pit, rules == RULES_MANCALA);
        EXPECT_EQ(line_play(game.line, pit, nullptr), 1);
    }
    line_finish(game.line, nullptr);
    return game;
}

void expect_same_game(const saved_game &got, const saved_game &want)
{
    EXPECT_EQ(got.mode, want.mode);
    EXPECT_EQ(got.level, want.level);
    EXPECT_EQ(got.cpu_side, want.cpu_side);
    EXPECT_EQ(got.line.rules, want.line.rules);
    EXPECT_EQ(got.line.stones, want.line.stones);
    EXPECT_EQ(got.line.moves, want.line.moves);
    EXPECT_EQ(got.line.played, want.line.played);
    for (int pit = 0; pit < 12; ++pit)
        EXPECT_EQ(got.line.now.pits[pit], want.line.now.pits[pit]);
    EXPECT_EQ(got.line.now.store[0], want.line.now.store[0]);
    EXPECT_EQ(got.line.now.store[1], want.line.now.store[1]);
    EXPECT_EQ(got.line.now.player, want.line.now.player);
    EXPECT_EQ(got.line.now.game_over, want.line.now.game_over);
    EXPECT_EQ(got.line.now.end_reason, want.line.now.end_reason);
}

const char HAND_MADE[] = "mancala_save 3\n"
                         "mode=1\n"
                         "level=4\n"
                         "cpu_side=1\n"
                         "rules=1\n"
                         "stones=4\n"
                         "start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0\n"
                         "moves=2 5 11\n"
                         "played=2\n"
                         "end=0 0\n"
                         "record=0 0\n";

// The same game as a save of the second version, without the record line.
const char HAND_MADE_VERSION_2[] = "mancala_save 2\n"
                                   "mode=1\n"
                                   "level=4\n"
                                   "cpu_side=1\n"
                                   "rules=1\n"
                                   "stones=4\n"
                                   "start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0\n"
                                   "moves=2 5 11\n"
                                   "played=2\n"
                                   "end=0 0\n";

// The same game as a save of the first version, which begins at a new game's start.
const char HAND_MADE_VERSION_1[] = "mancala_save 1\n"
                                   "mode=1\n"
                                   "level=4\n"
                                   "cpu_side=1\n"
                                   "rules=1\n"
                                   "stones=4\n"
                                   "moves=2 5 11\n"
                                   "played=2\n"
                                   "end=0 0\n";

// A set-up Awari board of 45 stones, NORTH to move: pit 11's one stone
// makes 2 in SOUTH's pit 0, which NORTH takes; SOUTH's pit 4 plays on, as
// its 3 stones reach NORTH's empty row.
const char SET_UP[] = "mancala_save 3\n"
                      "mode=1\n"
                      "level=4\n"
                      "cpu_side=1\n"
                      "rules=0\n"
                      "stones=4\n"
                      "start=1 0 0 0 3 0 0 0 0 0 0 1 20 20 1\n"
                      "moves=11\n"
                      "played=1\n"
                      "end=0 0\n"
                      "record=0 0\n";

} // namespace

// Mancala from 4 stones: SOUTH's pit 2 earns an extra turn, its pit 5 then
// sows store, 6, 7, 8, 9; NORTH's pit 11 was taken back.
TEST(SavedGame, HandMadeSaveIsReadAtTheMovesInEffect)
{
    saved_game game;
    ASSERT_EQ(read_save_text(HAND_MADE, sizeof HAND_MADE - 1, game), 1);
    EXPECT_EQ(game.mode, MODE_HUMAN_HUMAN);
    EXPECT_EQ(game.level, 4);
    EXPECT_EQ(game.line.moves, (std::vector<int8_t>{2, 5, 11}));
    EXPECT_EQ(game.line.played, 2);
    const int32_t want[12] = {4, 4, 0, 5, 5, 0, 5, 5, 5, 5, 4, 4};
    for (int pit = 0; pit < 12; ++pit)
        EXPECT_EQ(game.line.now.pits[pit], want[pit]) << "pit " << pit;
    EXPECT_EQ(game.line.now.store[SOUTH], 2);
    EXPECT_EQ(game.line.now.player, NORTH);
    EXPECT_EQ(save_text(game), HAND_MADE);

    // The earlier versions' files: the same game, written back in the new version.
    for (const char *text : {HAND_MADE_VERSION_1, HAND_MADE_VERSION_2}) {
        saved_game old;
        ASSERT_EQ(read_save_text(text, strlen(text), old), 1) << text;
        EXPECT_EQ(old.line.moves, game.line.moves);
        for (int pit = 0; pit < 12; ++pit)
            EXPECT_EQ(old.line.now.pits[pit], want[pit]) << "pit " << pit;
        EXPECT_EQ(save_text(old), HAND_MADE);
    }
}

// A game from a set-up board begins where it was set up, and is written so.
TEST(SavedGame, SetUpStartIsKept)
{
    saved_game game;
    ASSERT_EQ(read_save_text(SET_UP, sizeof SET_UP - 1, game), 1);
    const int32_t start[12] = {1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1};
    const int32_t now[12] = {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    for (int pit = 0; pit < 12; ++pit) {
        EXPECT_EQ(game.line.start.pits[pit], start[pit]) << "pit " << pit;
        EXPECT_EQ(game.line.now.pits[pit], now[pit]) << "pit " << pit;
    }
    EXPECT_EQ(game.line.start.store[SOUTH], 20);
    EXPECT_EQ(game.line.start.store[NORTH], 20);
    EXPECT_EQ(game.line.start.player, NORTH);
    EXPECT_EQ(game.line.now.store[NORTH], 22);
    EXPECT_EQ(game.line.now.player, SOUTH);
    EXPECT_EQ(save_text(game), SET_UP);
}

// Every damaged or hostile variant is refused whole, leaving the game as it was.
TEST(SavedGame, AnythingButAWholeLegalGameIsRefused)
{
    const std::string good = HAND_MADE;
    auto replaced = [&](const std::string &from, const std::string &to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::vector<std::string> bad = {
        "",
        good.substr(0, good.size() - 1),         // last line feed cut
        good.substr(0, good.find("played")),    // truncated
        replaced("mancala_save 3", "mancala_save 4"), // a newer version
        replaced("mancala_save 3", "mancala_save 0"),
        replaced("record=0 0\n", ""),                  // the new version needs its record line
        replaced("record=0 0", "record=0 2"),           // a game going on has no record
        replaced("record=0 0", "record=3 0"),
        replaced("record=0 0", "record=0  0"),
        replaced("record=0 0", "record=0"),
        replaced("end=0 0\nrecord=0 0", "record=0 0\nend=0 0"),
        replaced("start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0\n", ""), // the new version needs its start
        replaced("start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0", "start=4 4 4 4 4 4 4 4 4 4 4 4 0 0"),
        replaced("start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0", "start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0 0"),
        replaced("start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0", "start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 2"),
        replaced("start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0", "start=4 4 4 4 4 4 4 4 4 4 4 4 1 0 0"), // 49 stones
        replaced("start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0", "start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 -1"),
        replaced("start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0", "start=4 4 4 4 4 4 4 4 4 4 4  4 0 0 0"),
        replaced("start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0", "start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 1"), // NORTH moves: pit 2 is not its
        replaced("mode=1", "mode=3"),
        replaced("level=4", "level=0"),
        replaced("level=4", "level=-4"),
        replaced("level=4", "level=12"),
        replaced("cpu_side=1", "cpu_side=2"),
        replaced("rules=1", "rules=2"),
        replaced("stones=4", "stones=9"),
        replaced("moves=2 5 11", "moves=2 5 12"),
        replaced("moves=2 5 11", "moves=2  5 11"),
        replaced("moves=2 5 11", "moves=2 6 11"),  // NORTH's pit played by SOUTH
        replaced("moves=2 5 11", "moves=2 2 11"),  // an empty pit
        replaced("rules=1", "rules=0"),            // Awari gives no extra turn: 5 is not SOUTH's to play
        replaced("played=2", "played=4"),
        replaced("played=2", "played=2x"),
        replaced("end=0 0", "end=1 1"),            // an end the moves do not reach
        replaced("end=0 0", "end=0"),
        replaced("level=4", "level=4\r"),
        replaced("mode=1\n", ""),
        replaced("mode=1\n", "mode=1\nmode=1\n"),
        good + "extra=1\n",
        replaced("level=4", std::string("level=4\0", 8)),
        replaced("level=4", "level=0000004"),
        replaced("level=4", "level=04"),        // a leading zero alone
    };
    for (const std::string &text : bad) {
        saved_game game;
        game.mode = 77;
        EXPECT_EQ(read_save_text(text.data(), text.size(), game), 0) << text;
        EXPECT_EQ(game.mode, 77) << "refused, yet changed";
    }
    // A resignation ends the game; a move after the end is one the rules never allow.
    const std::string resigned_over = replaced("moves=2 5 11\nplayed=2\nend=0 0\nrecord=0 0",
                                               "moves=2 5 r\nplayed=3\nend=1 2\nrecord=0 2");
    saved_game game;
    ASSERT_EQ(read_save_text(resigned_over.data(), resigned_over.size(), game), 1) << resigned_over;
    EXPECT_EQ(game.line.now.game_over, GAME_OVER);
    EXPECT_EQ(game.line.now.end_reason, END_RESIGNED);
    const std::string after_end = replaced("moves=2 5 11\nplayed=2\nend=0 0\nrecord=0 0",
                                           "moves=2 5 r 11\nplayed=3\nend=1 2\nrecord=0 2");
    EXPECT_EQ(read_save_text(after_end.data(), after_end.size(), game), 0);
}

// The record line of a game over: the number its record takes and whether it
// is in place yet, read back as written; a record still to come needs its
// number. A save of an earlier version has its record in place.
TEST(SavedGame, TheRecordLineOfAGameOverIsReadAsWritten)
{
    std::string over = HAND_MADE;
    over.replace(over.find("moves=2 5 11\nplayed=2\nend=0 0\nrecord=0 0\n"), 41,
                 "moves=2 5 r\nplayed=3\nend=1 2\nrecord=");
    struct record_case {
        const char *line;
        int taken, number, state;
    } cases[] = {
        {"17 1", 1, 17, RECORD_DUE},       {"17 2", 1, 17, RECORD_IN_PLACE},
        {"0 2", 1, 0, RECORD_IN_PLACE},    {"0 1", 0, 0, 0},
        {"17 0", 0, 0, 0},                 {"17 3", 0, 0, 0},
        {"017 1", 0, 0, 0},                {"1000000 1", 0, 0, 0},
        {"999999 1", 1, 999999, RECORD_DUE},
    };
    for (const record_case &c : cases) {
        const std::string text = over + c.line + "\n";
        saved_game game;
        kept_record record = {-1, -1};
        const int taken = read_save_text(text.data(), text.size(), game, record);
        EXPECT_EQ(taken, c.taken) << c.line;
        if (!taken) {
            EXPECT_EQ(record.number, -1) << c.line;
            continue;
        }
        EXPECT_EQ(record.number, c.number) << c.line;
        EXPECT_EQ(record.state, c.state) << c.line;
        EXPECT_EQ(save_text(game, record), text);
    }
    std::string version_2 = over + "0 2\n";
    version_2.replace(0, 14, "mancala_save 2");
    version_2.erase(version_2.find("record="));
    saved_game game;
    kept_record record = {-1, -1};
    ASSERT_EQ(read_save_text(version_2.data(), version_2.size(), game, record), 1) << version_2;
    EXPECT_EQ(record.number, 0);
    EXPECT_EQ(record.state, RECORD_IN_PLACE);
}

// A save is taken only from a start a game can begin at: the side to move
// has a legal move and the game is not over by the rules already. The
// program never writes such a save (the board editor refuses those starts);
// a set-up start that can be played is taken, of any version.
TEST(SavedGame, AStartAlreadyOverIsRefused)
{
    struct start_case {
        const char *why;
        int rules;
        const char *start;
        const char *end;
        int taken;
    } cases[] = {
        {"South to move, its row empty", RULES_AWARI, "0 0 0 0 0 0 4 4 4 4 4 4 0 0 0", "1 1", 0},
        {"South cannot feed North", RULES_AWARI, "1 0 0 0 0 0 0 0 0 0 0 0 0 0 0", "1 1", 0},
        {"Kalah: North's row empty", RULES_KALAH, "4 4 4 4 4 4 0 0 0 0 0 0 0 0 0", "1 5", 0},
        {"Oware: South has 25 of 48", RULES_OWARE, "4 4 4 4 4 3 0 0 0 0 0 0 25 0 0", "1 4", 0},
        {"Oware: both have 24", RULES_OWARE, "0 0 0 0 0 0 0 0 0 0 0 0 24 24 0", "1 4", 0},
        {"Oware: South has 24 of 48", RULES_OWARE, "4 4 4 4 4 4 0 0 0 0 0 0 24 0 0", "0 0", 1},
        {"Kalah: both rows hold stones", RULES_KALAH, "4 4 4 4 4 4 0 0 0 0 0 1 0 0 0", "0 0", 1},
    };
    for (const start_case &c : cases) {
        const bool over = std::string(c.end) != "0 0";
        for (int version : {2, 3}) {
            std::string text = "mancala_save " + std::to_string(version) +
                               "\nmode=1\nlevel=4\ncpu_side=1\nrules=" + std::to_string(c.rules) +
                               "\nstones=4\nstart=" + c.start + "\nmoves=\nplayed=0\nend=" + c.end + "\n";
            if (version == 3)
                text += over ? "record=0 2\n" : "record=0 0\n";
            saved_game game;
            const int taken = read_save_text(text.data(), text.size(), game);
            EXPECT_EQ(taken, c.taken) << c.why << ", version " << version;
        }
    }
}

// Whole games of every rule set and stone count at every length: written,
// read back, the same game at the same place of its line.
TEST(SavedGame, RoundTripOfManyGames)
{
    for (int rules : {RULES_AWARI, RULES_MANCALA})
        for (int stones = STONES_LOWEST; stones <= STONES_HIGHEST; ++stones)
            for (unsigned seed = 1; seed <= 6; ++seed) {
                saved_game game = random_save(rules, stones, seed * 7 + stones, 30 * (int)seed);
                if (seed % 2) {
                    ASSERT_EQ(line_go_to(game.line, (int)game.line.moves.size() / 2), 1);
                }
                const std::string text = save_text(game);
                saved_game read;
                ASSERT_EQ(read_save_text(text.data(), text.size(), read), 1) << text;
                expect_same_game(read, game);
            }
}

class SaveFiles : public testing::Test {
protected:
    void SetUp() override { make_temp_dir(true); }
};

TEST_F(SaveFiles, WrittenSafelyAndReadBack)
{
    saved_game game = random_save(RULES_AWARI, 4, 3, 20);
    ASSERT_EQ(write_save_file(game), SAVE_WRITTEN);
    EXPECT_EQ(file_text("mancala.sav"), save_text(game));
    EXPECT_FALSE(fs::exists("mancala.sav.new"));
    saved_game read;
    ASSERT_EQ(read_save_file(read), 1);
    expect_same_game(read, game);
    // Permission bits carry over; a symbolic link is written through and stays.
    ASSERT_EQ(chmod("mancala.sav", 0640), 0);
    fs::create_directory("keep");
    fs::rename("mancala.sav", "keep/game.sav");
    fs::create_symlink("keep/game.sav", "mancala.sav");
    game = random_save(RULES_MANCALA, 5, 4, 10);
    ASSERT_EQ(write_save_file(game), SAVE_WRITTEN);
    EXPECT_TRUE(fs::is_symlink("mancala.sav"));
    EXPECT_EQ(file_text("keep/game.sav"), save_text(game));
    struct stat info;
    ASSERT_EQ(stat("keep/game.sav", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Damaged on disk: not taken.
    write_text("keep/game.sav", save_text(game).substr(0, 30));
    EXPECT_EQ(read_save_file(read), 0);
}

// A game against the computer taken up from the save gives the human the side
// it played there ("You play"), whatever the settings said; the other modes
// leave the setting alone.
TEST_F(SaveFiles, AGameTakenUpGivesTheHumanItsSide)
{
    const struct {
        int mode, cpu_side, human_before, human_after;
    } cases[] = {
        {MODE_HUMAN_CPU, SOUTH, SOUTH, NORTH},
        {MODE_HUMAN_CPU, NORTH, NORTH, SOUTH},
        {MODE_HUMAN_HUMAN, SOUTH, SOUTH, SOUTH},
        {MODE_CPU_CPU, NORTH, NORTH, NORTH},
    };
    for (const auto &c : cases) {
        // Awari from 4 stones: SOUTH's pit 0, NORTH's pit 6, both legal.
        write_text("mancala.sav", "mancala_save 1\nmode=" + std::to_string(c.mode) +
                                      "\nlevel=2\ncpu_side=" + std::to_string(c.cpu_side) +
                                      "\nrules=0\nstones=4\nmoves=0 6\nplayed=2\nend=0 0\n");
        human_side = c.human_before;
        game_line line;
        ASSERT_EQ(restore_game(line), 1);
        const int taken = human_side;
        human_side = SOUTH;
        EXPECT_EQ(taken, c.human_after) << "mode " << c.mode << ", computer " << c.cpu_side;
        EXPECT_EQ(game_state.cpu_side, c.cpu_side);
    }
}

// One file per finished game, numbered on past the files already there (from
// an earlier run too); with no folder the record is lost and nothing is left.
TEST_F(SaveFiles, RecordsNeverOverwriteAndAMissingFolderLosesOnlyThatRecord)
{
    const saved_game game = random_save(RULES_AWARI, 4, 5, 1000);
    ASSERT_EQ(game.line.now.game_over, GAME_OVER);
    EXPECT_EQ(write_game_record(game), 0);
    EXPECT_TRUE(fs::is_empty("."));
    fs::create_directory("records");
    write_text("records/game_1.txt", "an earlier run's record\n");
    ASSERT_EQ(write_game_record(game), 1);
    ASSERT_EQ(write_game_record(game), 1);
    EXPECT_EQ(file_text("records/game_1.txt"), "an earlier run's record\n");
    const std::string text = file_text("records/game_2.txt");
    EXPECT_EQ(text, file_text("records/game_3.txt"));
    EXPECT_NE(text.find("\n[Rules \"Awari\"]\n[Stones \"4\"]\n"), std::string::npos) << text;
    game_record read{};
    ASSERT_EQ(read_record_text(text.data(), text.size(), read), 1) << text;
    EXPECT_EQ(read.game.line.moves, game.line.moves);
    const model_position end = model_final([&] {
        model_position p = model_start(4);
        for (int8_t pit : game.line.moves)
            p = model_play(p, pit, false);
        return p;
    }());
    const int s = end.store[0], n = end.store[1];
    // The stones each side holds at the end, SOUTH's first.
    const std::string result = std::to_string(s) + "-" + std::to_string(n);
    EXPECT_NE(text.find("\n[Result \"" + result + "\"]\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - result.size() - 2), "\n" + result + "\n") << text;

    // A full card (no byte may be written): that record is lost, nothing is left of it.
    const int full = with_full_card([&] { return write_game_record(game); });
    EXPECT_EQ(full, 0);
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator("records"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"game_1.txt", "game_2.txt", "game_3.txt"}));
    ASSERT_EQ(write_game_record(game), 1);
    EXPECT_TRUE(fs::exists("records/game_4.txt"));
}

// The text of a save of Awari moves from 4 stones, `played` of them in effect.
std::string awari_save_text(const std::vector<int8_t> &moves, size_t played)
{
    std::string text = "mancala_save 3\nmode=1\nlevel=1\ncpu_side=1\nrules=0\nstones=4\n"
                       "start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0\nmoves=";
    for (size_t i = 0; i < moves.size(); ++i)
        text += (i ? " " : "") + std::to_string(moves[i]);
    return text + "\nplayed=" + std::to_string(played) + "\nend=0 0\nrecord=0 0\n";
}

// One limit for reader and writer: the longest line the writer writes is one
// the reader takes; a line one move longer is neither written (the save
// before it stays) nor taken. The games have no capture, so the whole line is
// one stretch for the repetition rule.
TEST_F(SaveFiles, ReaderAndWriterAgreeOnTheLongestSave)
{
    const std::vector<int8_t> moves = long_awari_moves(4, SAVE_MAX_MOVES + 1, 3);
    ASSERT_EQ(moves.size(), (size_t)SAVE_MAX_MOVES + 1);
    const std::vector<int8_t> longest(moves.begin(), moves.end() - 1);

    const std::string at_limit = awari_save_text(longest, longest.size());
    // The last move taken back, to be played again: the line is too long all the same.
    const std::string past_limit = awari_save_text(moves, longest.size());
    saved_game read;
    EXPECT_EQ(read_save_text(at_limit.data(), at_limit.size(), read), 1);
    EXPECT_EQ(read_save_text(past_limit.data(), past_limit.size(), read), 0);

    saved_game game;
    game.mode = MODE_HUMAN_HUMAN;
    game.level = 1;
    game.cpu_side = NORTH;
    start_line(game.line, RULES_AWARI, 4);
    for (int8_t pit : longest)
        ASSERT_EQ(line_play(game.line, pit, nullptr), 1);
    ASSERT_EQ(write_save_file(game), SAVE_WRITTEN);
    const std::string kept = file_text("mancala.sav");
    EXPECT_EQ(kept, at_limit);
    ASSERT_EQ(read_save_file(read), 1);
    EXPECT_EQ(read.line.moves, longest);

    ASSERT_EQ(line_play(game.line, moves.back(), nullptr), 1);
    EXPECT_EQ(write_save_file(game), SAVE_TOO_LONG);
    // Taken back, the move still counts: it can be played again.
    ASSERT_EQ(line_go_to(game.line, 10), 1);
    EXPECT_EQ(write_save_file(game), SAVE_TOO_LONG);
    EXPECT_EQ(file_text("mancala.sav"), kept);
}

// The game in play, kept as the program keeps it, grows one move past what a
// save holds: the player is told once on the event line, the game plays on,
// and the save before it stays.
TEST_F(SaveFiles, AGameTooLongToSaveSaysSoOnceAndPlaysOn)
{
    const std::vector<int8_t> moves = long_awari_moves(4, SAVE_MAX_MOVES + 2, 5);
    ASSERT_EQ(moves.size(), (size_t)SAVE_MAX_MOVES + 2);
    game_state.game_mode = MODE_HUMAN_HUMAN;
    game_line longest;
    start_line(longest, RULES_AWARI, 4);
    for (size_t i = 0; i < (size_t)SAVE_MAX_MOVES; ++i)
        ASSERT_EQ(line_play(longest, moves[i], nullptr), 1);
    live_game &game = game_in_play();
    const play_observer before = game.keeper;
    keep_game_on_card(game);
    live_take_up(longest);
    const std::string kept = file_text("mancala.sav");
    ASSERT_FALSE(kept.empty()) << "the longest game a save holds is kept";
    EXPECT_EQ(game.notice, nullptr);

    ASSERT_EQ(live_play(moves[SAVE_MAX_MOVES]), 1);
    const char *told = game.notice;
    ASSERT_NE(told, nullptr);
    EXPECT_STREQ(told, "Game too long to save");
    EXPECT_EQ(file_text("mancala.sav"), kept);

    ASSERT_EQ(live_play(moves[SAVE_MAX_MOVES + 1]), 1);
    EXPECT_EQ(game.notice, nullptr) << "told once";
    EXPECT_EQ(game.line.played, SAVE_MAX_MOVES + 2) << "the game plays on";
    EXPECT_EQ(file_text("mancala.sav"), kept);
    game.keeper = before;
}
