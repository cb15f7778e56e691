// The game's files as the handheld keeps them, on a FAT card: no hard or
// symbolic links, no permissions, names in any case. The save, the records
// and the screenshots are written there; a save the game cannot read is kept
// aside, never written over; a temporary name that something else holds
// gives way; and every file the game reads is read only when it is a plain
// file, so a FIFO, a folder or a device in its place holds up nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "child_process.h"
#include "rules/live_game.h"
#include "app/startup.h"
#include "cpu/endgame_table.h"
#include "fat_card.h"
#include "file_bytes.h"
#include "gfx/picture_file.h"
#include "gfx/screenshot.h"
#include "platform/joy_buttons.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "rules/game_state.h"
#include "test_support.h"
#include "ui/config.h"
#include "ui/game_records.h"
#include "ui/help_viewer.h"
#include "ui/saved_game.h"

namespace fs = std::filesystem;

namespace {

// Like check_in_a_child, for children that start SDL, which ignores the
// alarm that check_in_a_child relies on: a timer that sends SIGKILL ends a
// child that hangs (after 20 s, room enough for the whole program's start
// under an emulator; nothing waits when all goes well).
std::string check_in_a_guarded_child(bool (*check)())
{
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGKILL;
        timer_t timer;
        itimerspec after{};
        after.it_value.tv_sec = 20;
        if (timer_create(CLOCK_MONOTONIC, &event, &timer) == 0)
            timer_settime(timer, 0, &after, nullptr);
        else
            alarm(20); // the next best guard, should the timer be refused
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return "not started";
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGKILL || WTERMSIG(status) == SIGALRM ? "hung" : "crashed";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "held" : "did not hold";
}

// A finished Awari game from `stones`, its pits picked by `seed`.
saved_game finished_game(int stones, unsigned seed)
{
    std::mt19937 rng(seed);
    saved_game game;
    game.mode = MODE_HUMAN_CPU;
    game.level = 2;
    game.cpu_side = NORTH;
    start_line(game.line, RULES_AWARI, stones);
    while (!line_finish(game.line, nullptr)) {
        const int first = row_start(game.line.now.player);
        int pit = first + (int)(rng() % 6);
        while (!line_play(game.line, pit, nullptr))
            pit = first + (pit - first + 1) % 6;
    }
    return game;
}

// Mancala from 4 stones: SOUTH's pit 2 earns an extra turn, its pit 5 then
// sows store, 6, 7, 8, 9.
const std::string GOOD_SAVE = "mancala_save 1\nmode=1\nlevel=4\ncpu_side=1\nrules=1\nstones=4\n"
                              "moves=2 5\nplayed=2\nend=0 0\n";

class FatCard : public testing::Test {
protected:
    void SetUp() override
    {
        make_temp_dir(true);
        fs::create_directory("records");
        fs::create_directory("scr");
    }
    on_fat_card fat;
};

// The numbers go up from 1, a file each, and nothing else is left in the folder.
TEST_F(FatCard, TenFinishedGamesGiveRecordsOneToTen)
{
    for (int n = 1; n <= 10; ++n) {
        const saved_game game = finished_game(3 + n % 4, (unsigned)n);
        ASSERT_EQ(write_game_record(game), 1) << "game " << n;
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= 10; ++n)
        expected.push_back("game_" + std::to_string(n) + ".txt");
    std::sort(expected.begin(), expected.end());
    const std::vector<std::string> names = names_in("records");
    EXPECT_EQ(names, expected);
    for (int n = 1; n <= 10; ++n) {
        const std::string text = read_bytes("records/game_" + std::to_string(n) + ".txt");
        const std::string tags =
            "\n[Rules \"Awari\"]\n[Stones \"" + std::to_string(3 + n % 4) + "\"]\n";
        EXPECT_EQ(text.rfind("[Variant \"Awari Design\"]\n[Event \"Mancala game\"]\n", 0), 0u)
            << "game " << n;
        EXPECT_NE(text.find(tags), std::string::npos) << "game " << n << ":\n" << text;
    }
}

// FAT takes "GAME_2.TXT" for "game_2.txt": a number taken in any case
// counts, and the records go on past the highest.
TEST_F(FatCard, RecordsGoOnPastTheHighestNumberTakenInAnyCase)
{
    ASSERT_TRUE(write_bytes("records/GAME_2.TXT", "by another program\n"));
    ASSERT_TRUE(write_bytes("records/Game_4.txt", "by another program\n"));
    const saved_game game = finished_game(4, 1);
    for (int n = 0; n < 3; ++n)
        ASSERT_EQ(write_game_record(game), 1);
    const std::vector<std::string> names = names_in("records");
    EXPECT_EQ(names, (std::vector<std::string>{"GAME_2.TXT", "Game_4.txt", "game_5.txt",
                                                "game_6.txt", "game_7.txt"}));
    EXPECT_EQ(read_bytes("records/GAME_2.TXT"), "by another program\n");
    EXPECT_EQ(read_bytes("records/Game_4.txt"), "by another program\n");
}

TEST_F(FatCard, SaveIsWrittenTakenUpAndWrittenAgain)
{
    const saved_game game = finished_game(4, 7);
    ASSERT_EQ(write_save_file(game), SAVE_WRITTEN);
    saved_game read;
    ASSERT_EQ(take_up_save_file(read), 1);
    EXPECT_EQ(read.line.moves, game.line.moves);
    ASSERT_EQ(write_save_file(read), SAVE_WRITTEN);
    const std::vector<std::string> names = names_in(".");
    EXPECT_EQ(names, (std::vector<std::string>{"mancala.sav", "records", "scr"}));
}

// A save another device wrote with a name in capitals is the game's save on FAT.
TEST_F(FatCard, SaveNamedInCapitalsIsTheSave)
{
    ASSERT_TRUE(write_bytes("MANCALA.SAV", GOOD_SAVE));
    saved_game read;
    ASSERT_EQ(take_up_save_file(read), 1);
    EXPECT_EQ(read.line.moves, (std::vector<int8_t>{2, 5}));
}

TEST_F(FatCard, ScreenshotsAreWritten)
{
    open_test_screen();
    game_state.screenshot_no = 0;
    ASSERT_EQ(take_screenshot(), 1);
    ASSERT_EQ(take_screenshot(), 1);
    const std::vector<std::string> names = names_in("scr");
    EXPECT_EQ(names, (std::vector<std::string>{"screenshot_0.png", "screenshot_1.png"}));
    EXPECT_EQ(read_bytes("scr/screenshot_0.png").rfind("\x89PNG", 0), 0u);
}

// ---- something other than a file under a temporary name ----

struct blocked_case {
    const char *what;
    const char *temporary; // the usual temporary name of the write
    int (*write)();        // 1 when the write says it was done
    const char *written;   // the file it makes
};

void PrintTo(const blocked_case &c, std::ostream *out)
{
    *out << c.what;
}

const blocked_case blocked_cases[] = {
    {"save", "mancala.sav.new", [] { return write_save_file(finished_game(4, 3)); }, "mancala.sav"},
    {"record", "records/game_1.txt.new", [] { return write_game_record(finished_game(4, 3)); },
     "records/game_1.txt"},
    {"screenshot", "scr/screenshot_0.png.new",
     [] {
         game_state.screenshot_no = 0;
         return take_screenshot();
     },
     "scr/screenshot_0.png"},
    {"settings", "mancala.cfg.new", [] { return save_config() == 0 ? 1 : 0; }, "mancala.cfg"},
};

class FatCardTemporaryBlocked : public FatCard, public testing::WithParamInterface<blocked_case> {};

// A folder cannot be removed as a stray file can: the write takes another
// temporary name, every time, and leaves the folder and what it holds alone.
TEST_P(FatCardTemporaryBlocked, ByAFolderTheWriteGoesOnUnderAnotherName)
{
    open_test_screen();
    const blocked_case &c = GetParam();
    const std::string folder = c.temporary;
    fs::create_directory(folder);
    ASSERT_TRUE(write_bytes(folder + "/inside", "kept"));
    for (int time = 1; time <= 2; ++time) {
        EXPECT_EQ(c.write(), 1) << "write " << time;
        EXPECT_TRUE(fs::is_regular_file(c.written)) << "write " << time;
        fs::remove(c.written);
    }
    EXPECT_EQ(read_bytes(folder + "/inside"), "kept");
    // Nothing else is left beside it.
    const std::string parent = fs::path(c.written).parent_path().string();
    const std::vector<std::string> names = names_in(parent.empty() ? "." : parent);
    for (const std::string &name : names)
        EXPECT_TRUE(name == fs::path(folder).filename().string() || name == "records" ||
                    name == "scr")
            << name;
}

INSTANTIATE_TEST_SUITE_P(Writes, FatCardTemporaryBlocked, testing::ValuesIn(blocked_cases));

// ---- a save the game does not take is kept aside at start-up ----

struct unread_case {
    const char *what;
    std::string bytes;
};

void PrintTo(const unread_case &c, std::ostream *out)
{
    *out << c.what;
}

std::string with_crlf(const std::string &text)
{
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

const unread_case unread_cases[] = {
    {"another version", "mancala_save 3\nmode=1\nlevel=4\ncpu_side=1\nrules=1\nstones=4\n"
                        "moves=2 5\nplayed=2\nend=0 0\nclock=12 30\n"},
    {"CRLF line ends", with_crlf(GOOD_SAVE)},
    {"more after a whole save", GOOD_SAVE + "mode=2\n"},
    {"damaged", GOOD_SAVE.substr(0, 40)},
    {"bytes of no text", std::string("\0\x01\xff\xfe mancala", 12)},
};

// The real program's start, on the FAT card, in a child process: it ends
// (status 0) at the first poll after a file reached the card, which is the
// new game's save.
bool synced = false;

int note_sync(int)
{
    synced = true;
    return 0;
}

uint32_t child_now_ms = 0;

uint32_t stop_after_a_sync()
{
    if (synced)
        _exit(0);
    return child_now_ms += 10;
}

void pass_time(uint32_t us)
{
    child_now_ms += us / 1000;
}

void leave_with(int status)
{
    _exit(10 + status);
}

bool start_until_the_first_save()
{
    install_fat_card();
    platform = {stop_after_a_sync, pass_time, child_stick_at_rest, child_no_stylus,
                leave_with, child_no_launcher, platform_present_rects, note_sync};
    start_program();
    return false;
}

class UnreadSave : public testing::TestWithParam<unread_case> {
protected:
    void SetUp() override
    {
        make_temp_dir(true);
        fs::create_directory_symlink(MANCALA_RUN_DIR "/images", "images");
        fs::create_directory("records");
    }
};

TEST_P(UnreadSave, IsKeptAsideByteForByteWhenTheGameStarts)
{
    const std::string bytes = GetParam().bytes;
    ASSERT_TRUE(write_bytes("mancala.sav", bytes));
    ASSERT_TRUE(write_bytes("mancala.sav.unread", "one kept aside by an earlier start\n"));
    EXPECT_EQ(check_in_a_guarded_child(start_until_the_first_save), "held");
    EXPECT_EQ(read_bytes("mancala.sav.unread"), bytes);
    // The new game's save is a save the game takes.
    const std::string now = read_bytes("mancala.sav");
    saved_game game;
    EXPECT_EQ(read_save_text(now.data(), now.size(), game), 1) << now;
}

INSTANTIATE_TEST_SUITE_P(Saves, UnreadSave, testing::ValuesIn(unread_cases));

TEST(UnreadSaveBlocked, WhenItCannotBeKeptAsideNoSaveIsWritten)
{
    make_temp_dir(true);
    ASSERT_TRUE(write_bytes("mancala.sav", with_crlf(GOOD_SAVE)));
    fs::create_directory("mancala.sav.unread");
    ASSERT_TRUE(write_bytes("mancala.sav.unread/inside", "kept"));
    saved_game game;
    EXPECT_EQ(take_up_save_file(game), 0);
    EXPECT_EQ(write_save_file(finished_game(4, 2)), SAVE_NOT_WRITTEN);
    EXPECT_EQ(read_bytes("mancala.sav"), with_crlf(GOOD_SAVE));
    // Once out of the way, the next start keeps it aside and saves again.
    fs::remove_all("mancala.sav.unread");
    EXPECT_EQ(take_up_save_file(game), 0);
    EXPECT_EQ(write_save_file(finished_game(4, 2)), SAVE_WRITTEN);
    EXPECT_EQ(read_bytes("mancala.sav.unread"), with_crlf(GOOD_SAVE));
}

// ---- every file the game reads, with something else in its place ----

struct reader_case {
    const char *what;
    const char *file;
    bool (*counts_as_missing)(); // run in a child: a FIFO could hold it for good
};

struct kind_case {
    const char *what;
    void (*make)(const char *name);
};

const reader_case reader_cases[] = {
    {"settings", "mancala.cfg",
     [] {
         game_state.level = 5;
         load_config();
         return game_state.level == 5;
     }},
    {"help", "help.txt",
     [] {
         load_help_text();
         return help_line_count == 1;
     }},
    {"picture", "board.png", [] { return load_picture("./board.png") == nullptr; }},
    {"sound", "sounds/capture.wav",
     [] {
         if (SDL_Init(SDL_INIT_VIDEO) != 0)
             return false;
         const int opened = open_sound(); // reads every sound file
         close_sound();
         return opened == 1;
     }},
    {"save", "mancala.sav",
     [] {
         saved_game game;
         return take_up_save_file(game) == 0 && !fs::exists("mancala.sav.unread");
     }},
    {"endgame table", "awari_endgame.bin",
     [] { return endgame_load("./awari_endgame.bin", AWARI_TABLE) == 0; }},
    {"Oware endgame table", "oware_endgame.bin",
     [] { return endgame_load("./oware_endgame.bin", OWARE_TABLE) == 0; }},
};

const kind_case kind_cases[] = {
    {"FIFO", [](const char *name) { ASSERT_EQ(mkfifo(name, 0644), 0); }},
    {"folder", [](const char *name) { ASSERT_EQ(mkdir(name, 0755), 0); }},
    {"link to /dev/zero", [](const char *name) { ASSERT_EQ(symlink("/dev/zero", name), 0); }},
};

void PrintTo(const reader_case &c, std::ostream *out)
{
    *out << c.what;
}

void PrintTo(const kind_case &c, std::ostream *out)
{
    *out << c.what;
}

class NotAFile : public testing::TestWithParam<std::tuple<reader_case, kind_case>> {};

TEST_P(NotAFile, CountsAsMissingAndHoldsUpNothing)
{
    make_temp_dir(true);
    fs::create_directory("sounds");
    const reader_case &reader = std::get<0>(GetParam());
    std::get<1>(GetParam()).make(reader.file);
    EXPECT_EQ(check_in_a_guarded_child(reader.counts_as_missing), "held");
}

std::string case_name(const testing::TestParamInfo<std::tuple<reader_case, kind_case>> &info)
{
    std::string name = std::string(std::get<0>(info.param).what) + "_" + std::get<1>(info.param).what;
    for (char &c : name)
        if (!isalnum((unsigned char)c))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Readers, NotAFile,
                         testing::Combine(testing::ValuesIn(reader_cases),
                                          testing::ValuesIn(kind_cases)),
                         case_name);

// The whole program with a FIFO at every file it can do without: it starts,
// a move is played and answered, and the game goes on.
int presses_done = 0;
bool x_held = false;
uint32_t next_change_ms = 100;

uint32_t play_a_move()
{
    // X ends the splash, X leaves the first options, X plays the pit under
    // the cursor; each held 150 ms, 300 ms apart.
    if (presses_done < 3 && child_now_ms >= next_change_ms) {
        x_held = !x_held;
        push_button(JOY_X, x_held);
        presses_done += !x_held;
        next_change_ms = child_now_ms + 150;
    }
    if (game_in_play().line.played >= 2)
        _exit(0); // played and answered
    return child_now_ms += 10;
}

bool play_with_fifos()
{
    platform = {play_a_move, pass_time,   child_stick_at_rest, child_no_stylus, leave_with,
                child_no_launcher, platform_present_rects, note_sync};
    start_program();
    return false;
}

TEST(FifosEverywhere, StartAndPlayGoOn)
{
    make_temp_dir(true);
    fs::create_directory_symlink(MANCALA_RUN_DIR "/images", "images");
    fs::create_directory("sounds");
    std::vector<std::string> fifos = {"mancala.cfg", "mancala.sav", "help.txt", "splash.png",
                                      "board.png",   "help.png",    "background.png",
                                      "awari_endgame.bin", "oware_endgame.bin"};
    for (const char *sound : SOUND_FILES)
        fifos.push_back(sound);
    for (const std::string &name : fifos)
        ASSERT_EQ(mkfifo(name.c_str(), 0644), 0) << name;
    EXPECT_EQ(check_in_a_guarded_child(play_with_fifos), "held");
}

} // namespace
