// The end of a game survives a cut at any file call: the real program (the
// splash, the options, the game loop playing "CPU vs CPU" at instant speed)
// runs in a child on SDL's dummy screen with the game's file calls on a
// stand-in for the handheld's FAT card (no links, no permissions), taking up
// a game a few moves before its end. A first run lists the file calls made
// from the move that ends the game to its record in place. Then, for each of
// those calls, the program is cut just before it and just after it (a cut
// before a sync also loses half of what the file had not yet on the card),
// and started again, to play on if need be. In every case the finished game
// has exactly one record, which reads and is the game the save holds, no
// empty record file is left, and at most one temporary file.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "app/startup.h"
#include "app/game_loop.h"
#include "fat_card.h"
#include "file_bytes.h"
#include "platform/card.h"
#include "platform/joy_buttons.h"
#include "platform/platform.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "test_support.h"
#include "ui/game_records.h"
#include "ui/saved_game.h"

namespace fs = std::filesystem;

namespace {

// ---- the child: the real program with scripted buttons, a fake clock and a cut ----

const int CUT_STATUS = 9;    // the child was cut where it was told
const int ENDED_STATUS = 0;  // it reached the end of the game and stopped there

struct cut_point {
    int call;    // the counted call to cut at; -1 for none
    bool before; // before it is made, or just after
};

cut_point cut = {-1, false};
int calls_seen = 0;
bool armed = false;    // the program has started: its game is attached
int report_fd = -1;    // where the calls are told, one line each
card_calls fat_calls;  // the FAT stand-in the counted calls go on to
uint64_t child_now_ms;
struct timed_press {
    uint64_t at_ms;
    int button;
    bool down;
};
std::vector<timed_press> presses;

// Whether the game in play is over: the move that ended it has been played.
bool end_reached()
{
    if (!armed)
        return false;
    const game_line &line = game_in_play().line;
    return game_is_done(line.now, rules_for(line.rules)) != 0;
}

// Every file call of the game's end is counted and told; the cut comes at
// the one asked for. `fd` is a file being synced, for the cut before a sync.
void file_call(const char *what, const char *path, int fd = -1)
{
    if (!end_reached())
        return;
    const int call = calls_seen++;
    if (report_fd >= 0) {
        const std::string line = std::string(what) + " " + (path ? path : "") + "\n";
        (void)!write(report_fd, line.data(), line.size());
    }
    if (call != cut.call)
        return;
    if (cut.before) {
        if (fd >= 0) {
            // A power cut before the sync: what was written may not be on the card.
            struct stat info;
            if (fstat(fd, &info) == 0)
                (void)!ftruncate(fd, info.st_size / 2);
        }
        _exit(CUT_STATUS);
    }
}

void after_call()
{
    if (end_reached() && calls_seen - 1 == cut.call && !cut.before)
        _exit(CUT_STATUS);
}

int cut_open(const char *path, int flags, mode_t mode)
{
    file_call("open", path);
    const int fd = fat_calls.open(path, flags, mode);
    after_call();
    return fd;
}

int cut_rename(const char *from, const char *to)
{
    file_call("rename", (std::string(from) + " " + to).c_str());
    const int done = fat_calls.rename(from, to);
    after_call();
    return done;
}

int cut_unlink(const char *path)
{
    file_call("unlink", path);
    const int done = fat_calls.unlink(path);
    after_call();
    return done;
}

int cut_stat(const char *path, struct stat *info)
{
    file_call("stat", path);
    const int done = fat_calls.stat(path, info);
    after_call();
    return done;
}

int cut_lstat(const char *path, struct stat *info)
{
    file_call("lstat", path);
    const int done = fat_calls.lstat(path, info);
    after_call();
    return done;
}

ssize_t cut_readlink(const char *path, char *buffer, size_t size)
{
    file_call("readlink", path);
    const ssize_t done = fat_calls.readlink(path, buffer, size);
    after_call();
    return done;
}

int cut_fchmod(int fd, mode_t mode)
{
    file_call("fchmod", nullptr);
    const int done = fat_calls.fchmod(fd, mode);
    after_call();
    return done;
}

int cut_access(const char *path, int how)
{
    file_call("access", path);
    const int done = fat_calls.access(path, how);
    after_call();
    return done;
}

int cut_sync(int fd)
{
    file_call("sync", nullptr, fd);
    after_call();
    return 0;
}

void press_later(int button)
{
    const uint64_t at = (presses.empty() ? child_now_ms : presses.back().at_ms) + 60;
    presses.push_back({at, button, true});
    presses.push_back({at + 30, button, false});
}

// Each poll reads the clock: the next scripted press; once the game is
// counted, the run has done all a game's end does, and stops.
uint32_t child_ticks_ms()
{
    child_now_ms += 10;
    if (armed && game_state.game_over == GAME_OVER)
        _exit(ENDED_STATUS);
    while (!presses.empty() && presses.front().at_ms <= child_now_ms) {
        push_button(presses.front().button, presses.front().down);
        presses.erase(presses.begin());
    }
    return (uint32_t)child_now_ms;
}

void child_pause_us(uint32_t us)
{
    child_now_ms += us / 1000;
}

void centred(int16_t *x, int16_t *y)
{
    *x = *y = 0;
}

uint8_t stylus_up(int *x, int *y)
{
    *x = *y = 0;
    return 0;
}

void leave(int status)
{
    _exit(status);
}

void no_launcher() {}

[[noreturn]] void run_child(cut_point where, int fd)
{
    // A child that hangs is ended (nothing waits when all goes well).
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer;
    itimerspec after{};
    after.it_value.tv_sec = 60;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) == 0)
        timer_settime(timer, 0, &after, nullptr);
    cut = where;
    report_fd = fd;
    install_fat_card();
    fat_calls = card;
    card = {cut_open, cut_rename, cut_unlink, cut_stat, cut_lstat, cut_readlink, cut_fchmod, cut_access};
    platform = {child_ticks_ms, child_pause_us, centred,           stylus_up,
                leave,          no_launcher,    platform_present_rects, cut_sync};
    press_later(JOY_X); // ends the splash
    press_later(JOY_X); // "Back to game"
    // start_program's steps, with the start-up told apart from the game.
    if (!init_system())
        _exit(4);
    set_defaults();
    armed = true;
    game_loop();
    _exit(3);
}

struct child_run {
    int status;                       // its exit status, -1 when it did not exit
    std::vector<std::string> calls;   // the calls it told
};

child_run run_program(cut_point where)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {-1, {}};
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return {-1, {}};
    if (child == 0) {
        close(fds[0]);
        run_child(where, fds[1]);
    }
    close(fds[1]);
    std::string told;
    char buffer[4096];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, (size_t)got);
    close(fds[0]);
    int status = 0;
    child_run run{-1, {}};
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    std::istringstream lines(told);
    for (std::string line; std::getline(lines, line);)
        run.calls.push_back(line);
    return run;
}

// ---- the folder the runs share ----

// A game of Awari from 4 stones played to its end by random legal moves.
game_line random_awari_game(unsigned seed)
{
    std::mt19937 rng(seed);
    game_line line;
    start_line(line, RULES_AWARI, 4);
    while (!game_is_done(line.now, rules_for(line.rules))) {
        const int first = row_start(line.now.player);
        int pit = first + (int)(rng() % 6);
        while (!line_play(line, pit, nullptr))
            pit = first + (pit - first + 1) % 6;
    }
    return line;
}

std::string record_text(unsigned seed)
{
    game_record record{};
    record.game.mode = MODE_CPU_CPU;
    record.game.level = 1;
    record.game.line = random_awari_game(seed);
    line_finish(record.game.line, nullptr);
    return game_record_text(record);
}

// The run folder as each case begins: the settings, three earlier records
// (one named in capitals), and the save of a game a few moves before its end.
void set_up_folder(const std::string &save)
{
    for (const auto &entry : fs::directory_iterator("."))
        if (entry.path().filename() != "images")
            fs::remove_all(entry.path());
    fs::create_directory("records");
    write_bytes("records/game_1.txt", record_text(1));
    write_bytes("records/GAME_2.TXT", record_text(2));
    write_bytes("records/game_3.txt", record_text(3));
    write_bytes("mancala.cfg", "mancala_game_mode=2\nmancala_game_rules=0\nmancala_level=1\n"
                               "mancala_init_stones=4\nmancala_speed=2\n");
    write_bytes("mancala.sav", save);
}

// N of a record's file name "game_N.txt" in any case of letters, 0 for any other.
int record_file_number(const std::string &name)
{
    std::string lower;
    for (char c : name)
        lower += (char)tolower((unsigned char)c);
    if (lower.size() < 10 || lower.compare(0, 5, "game_") != 0 || lower.compare(lower.size() - 4, 4, ".txt") != 0)
        return 0;
    const std::string digits = lower.substr(5, lower.size() - 9);
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(digits);
}

// What the folder holds after the second start.
struct outcome {
    bool readable = false;   // the finished game's record reads, and is the game saved
    int new_records = 0;     // record files beside the three earlier ones
    int empty_records = 0;   // game_N.txt files with nothing in them
    int temporaries = 0;     // *.new files, in the run folder and the records folder
    bool save_over = false;  // the save holds the game finished
};

outcome look_at_folder()
{
    outcome seen;
    saved_game saved;
    const std::string save = read_bytes("mancala.sav");
    seen.save_over = read_save_text(save.data(), save.size(), saved) == 1 &&
                     saved.line.now.game_over == GAME_OVER;
    for (const char *folder : {".", "records"})
        for (const auto &entry : fs::directory_iterator(folder))
            seen.temporaries += entry.path().extension() == ".new";
    for (const auto &entry : fs::directory_iterator("records")) {
        const std::string name = entry.path().filename().string();
        const int number = record_file_number(name);
        if (number == 0)
            continue;
        if (fs::file_size(entry.path()) == 0) {
            ++seen.empty_records;
            continue;
        }
        if (number <= 3)
            continue;
        ++seen.new_records;
        const std::string text = read_bytes(entry.path().string());
        game_record record{};
        seen.readable = seen.readable ||
                        (read_record_text(text.data(), text.size(), record) == 1 && seen.save_over &&
                         record.game.line.moves == saved.line.moves &&
                         record.game.line.rules == saved.line.rules);
    }
    return seen;
}

} // namespace

TEST(EndOfGameUnderCuts, EveryCutAtEveryFileCallLeavesTheRecordAndAtMostOneTemporaryFile)
{
    make_temp_dir(true);
    fs::create_directory_symlink(MANCALA_RUN_DIR "/images", "images");
    // The game a few moves before its end, as the program saved it.
    saved_game game{};
    game.mode = MODE_CPU_CPU;
    game.level = 1;
    game.cpu_side = NORTH;
    const game_line whole = random_awari_game(35);
    start_line(game.line, RULES_AWARI, 4);
    for (size_t i = 0; i + 3 < whole.moves.size(); ++i)
        ASSERT_EQ(line_play(game.line, whole.moves[i], nullptr), 1);
    const std::string save = save_text(game);

    // The calls of the end, uncut.
    set_up_folder(save);
    const child_run reference = run_program({-1, false});
    ASSERT_EQ(reference.status, ENDED_STATUS);
    ASSERT_GT(reference.calls.size(), 4u) << "the end made hardly a file call";
    const outcome uncut = look_at_folder();
    EXPECT_TRUE(uncut.readable);
    EXPECT_EQ(uncut.new_records, 1);
    EXPECT_EQ(uncut.temporaries, 0);

    int failed = 0;
    printf("%-4s %-6s %-70s %-8s %-7s %-5s %-4s\n", "call", "cut", "file call", "record", "records",
           "empty", "temp");
    for (size_t call = 0; call < reference.calls.size(); ++call) {
        for (bool before : {true, false}) {
            set_up_folder(save);
            const child_run cut_run = run_program({(int)call, before});
            const child_run again = run_program({-1, false});
            const outcome seen = look_at_folder();
            const bool good = cut_run.status == CUT_STATUS && again.status == ENDED_STATUS &&
                              seen.readable && seen.new_records == 1 && seen.empty_records == 0 &&
                              seen.temporaries <= 1;
            failed += !good;
            printf("%-4zu %-6s %-70.70s %-8s %-7d %-5d %-4d%s\n", call, before ? "before" : "after",
                   reference.calls[call].c_str(), seen.readable ? "reads" : "MISSING",
                   seen.new_records, seen.empty_records, seen.temporaries,
                   cut_run.status != CUT_STATUS    ? "  (not cut there)"
                   : again.status != ENDED_STATUS ? "  (the new start did not end)"
                                                   : "");
            EXPECT_TRUE(good) << "cut " << (before ? "before" : "after") << " call " << call << ": "
                              << reference.calls[call];
        }
    }
    printf("cases %zu, failed %d\n", 2 * reference.calls.size(), failed);
}
