// The save survives the program being killed at any moment: the real program
// (start-up, splash, options, the game loop playing "CPU vs CPU" at instant
// speed, starting new games) runs in a child on SDL's dummy screen and is
// killed with SIGKILL at random points, again and again in the same folder,
// each run taking up the game the last one kept. After every kill the folder
// must hold the old save or the new one, whole, and at most one temporary file.
// It runs on the real file system and again with the game's file calls on a
// stand-in for the handheld's FAT card (no links, no permissions).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup.h"
#include "fat_card.h"
#include "rules_model.h"
#include "platform/joy_buttons.h"
#include "platform/platform.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "test_support.h"
#include "ui/options_menu.h"
#include "ui/saved_game.h"

namespace fs = std::filesystem;

namespace {

constexpr int RUNS = 300;

// ---- the child: the real program with scripted buttons and a fake clock ----

int progress_fd = -1;
uint64_t child_now_ms;
struct timed_press {
    uint64_t at_ms;
    int button;
    bool down;
};
std::vector<timed_press> presses;
// The child plays the human's side of a game against the computer (and starts
// no new games): on the human's turn, the cursor one pit on and a press.
bool child_plays_human;

void press_later(int button)
{
    const uint64_t at = (presses.empty() ? child_now_ms : presses.back().at_ms) + 60;
    presses.push_back({at, button, true});
    presses.push_back({at + 30, button, false});
}

// Each poll of the game reads the clock: a mark for the parent, the next
// scripted press, and a new game asked for once a game is over.
uint32_t child_ticks_ms()
{
    (void)!write(progress_fd, "t", 1);
    child_now_ms += 10;
    if (child_plays_human) {
        if (presses.empty() && game_state.game_over == GAME_PLAYING && !cpu_to_move()) {
            press_later(JOY_RIGHT);
            press_later(JOY_X);
        }
    } else if (presses.empty() && game_state.game_over == GAME_OVER) {
        press_later(JOY_MENU);
        if (menu_selected != MENU_NEW_GAME) {
            press_later(JOY_UP); // from "Back to game", where the first visit left it
            press_later(JOY_UP);
        }
        press_later(JOY_X);
    }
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

// Inside a save, between its data and its rename: a mark, so that kills land
// there too.
int child_sync_file(int)
{
    (void)!write(progress_fd, "s", 1);
    return 0;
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

[[noreturn]] void run_child(int fd, bool fat)
{
    if (fat)
        install_fat_card();
    progress_fd = fd;
    platform = {child_ticks_ms, child_pause_us, centred,           stylus_up,
                leave,          no_launcher,    platform_present_rects, child_sync_file};
    press_later(JOY_X); // ends the splash
    press_later(JOY_X); // "Back to game"
    start_program();
    _exit(3);
}

// ---- the parent ----

struct killed_run {
    bool killed;    // by the SIGKILL, not ended by itself
    char last_mark; // the last mark read before it
};

// One run of the program in a child, killed after this many marks (polls and saves).
killed_run run_and_kill(bool fat, bool plays_human, int marks)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {false, 0};
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return {false, 0};
    if (child == 0) {
        close(fds[0]);
        child_plays_human = plays_human;
        run_child(fds[1], fat);
    }
    close(fds[1]);
    char mark = 0;
    for (int seen = 0; seen < marks && read(fds[0], &mark, 1) == 1; ++seen) {
    }
    kill(child, SIGKILL);
    int status = 0;
    const bool reaped = waitpid(child, &status, 0) == child;
    close(fds[0]);
    return {reaped && WIFSIGNALED(status), mark};
}

// What a save says, read line by line here, apart from the game's reader.
struct save_seen {
    int mode = -1, cpu_side = -1, rules = -1, stones = -1, played = -1, over = -1;
    std::vector<int> moves;
};

save_seen read_save_lines(const std::string &text)
{
    save_seen seen;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        std::istringstream value(line.substr(equals + 1));
        if (key == "mode")
            value >> seen.mode;
        else if (key == "cpu_side")
            value >> seen.cpu_side;
        else if (key == "rules")
            value >> seen.rules;
        else if (key == "stones")
            value >> seen.stones;
        else if (key == "played")
            value >> seen.played;
        else if (key == "end")
            value >> seen.over;
        else if (key == "moves")
            for (int pit; value >> pit;)
                seen.moves.push_back(pit);
    }
    return seen;
}

std::string file_text(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

class SaveUnderKill : public testing::TestWithParam<bool> {};

TEST_P(SaveUnderKill, EveryKillLeavesTheOldOrTheNewSaveAndAtMostOneTemporaryFile)
{
    make_temp_dir(true);
    fs::create_directory_symlink(MANCALA_RUN_DIR "/images", "images");
    fs::create_directory("records");
    std::ofstream("mancala.cfg") << "mancala_game_mode=2\nmancala_level=1\nmancala_speed=2\n";

    std::mt19937 rng(19);
    std::string before; // the save as the last kill left it
    int unchanged = 0, replaced = 0, none_yet = 0, with_temporary = 0, killed_in_save = 0;
    for (int run = 0; run < RUNS; ++run) {
        // A random point of the run: after this many marks (polls and saves).
        const killed_run ran = run_and_kill(GetParam(), false, 1 + (int)(rng() % 40));
        ASSERT_TRUE(ran.killed) << "run " << run << " ended by itself";
        killed_in_save += ran.last_mark == 's';

        int temporary = 0;
        for (const auto &entry : fs::directory_iterator("."))
            temporary += entry.path().extension() == ".new";
        EXPECT_LE(temporary, 1) << "run " << run;
        with_temporary += temporary > 0;

        if (!fs::exists("mancala.sav")) {
            EXPECT_TRUE(before.empty()) << "run " << run << ": the save is gone";
            ++none_yet;
            continue;
        }
        const std::string now = file_text("mancala.sav");
        saved_game game;
        EXPECT_EQ(read_save_text(now.data(), now.size(), game), 1)
            << "run " << run << ": a broken save:\n" << now;
        if (now == before)
            ++unchanged;
        else
            ++replaced;
        before = now;
    }
    int records = 0;
    for (const auto &entry : fs::directory_iterator("records"))
        records += entry.path().extension() == ".txt";
    printf("kills %d: old save %d, new save %d, no save yet %d, temporary file left %d, "
           "killed inside a save %d; records written %d\n",
           RUNS, unchanged, replaced, none_yet, with_temporary, killed_in_save, records);
    EXPECT_GT(replaced, RUNS / 10) << "the runs hardly played";
    EXPECT_GT(with_temporary, 0) << "no kill came inside a save";
}

INSTANTIATE_TEST_SUITE_P(Cards, SaveUnderKill, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "FatCard" : "RealFiles");
                         });

namespace {

// Whether the moves are a legal game of Awari from 4 stones a pit; `ended`
// whether it is over by the rules after them (no move, or a third repetition).
bool legal_awari_line(const std::vector<int> &moves, bool &ended)
{
    model_position p = model_start(4);
    std::map<model_position, int> seen{{p, 1}};
    ended = false;
    for (int pit : moves) {
        if (ended || !model_legal(p, pit))
            return false;
        p = model_play(p, pit, false);
        ended = ++seen[p] >= 3 || model_no_move(p);
    }
    ended = ended || model_no_move(p);
    return true;
}

} // namespace

// "You play: North, second", against the computer at instant speed: the
// program is killed again and again while the human plays, each run taking up
// the game the last one kept, on the same sides, until the game is over.
TEST(HumanNorthUnderKill, TheGameIsTakenUpOnItsSidesAfterEveryKillAndPlayedToItsEnd)
{
    make_temp_dir(true);
    fs::create_directory_symlink(MANCALA_RUN_DIR "/images", "images");
    fs::create_directory("records");
    std::ofstream("mancala.cfg") << "mancala_game_mode=0\nmancala_game_rules=0\nmancala_level=1\n"
                                    "mancala_init_stones=4\nmancala_speed=2\nmancala_side=1\n";
    std::mt19937 rng(23);
    std::vector<int> before; // the moves kept when the last run was killed
    int runs = 0, taken_up_and_played_on = 0;
    bool over = false;
    while (!over && runs < 1500) {
        ++runs;
        ASSERT_TRUE(run_and_kill(false, true, 20 + (int)(rng() % 100)).killed)
            << "run " << runs << " ended by itself";
        if (!fs::exists("mancala.sav")) {
            ASSERT_TRUE(before.empty()) << "run " << runs << ": the save is gone";
            continue;
        }
        const save_seen kept = read_save_lines(file_text("mancala.sav"));
        ASSERT_EQ(kept.mode, MODE_HUMAN_CPU) << "run " << runs;
        ASSERT_EQ(kept.cpu_side, SOUTH) << "run " << runs << ": the computer is not SOUTH";
        ASSERT_EQ(kept.played, (int)kept.moves.size()) << "run " << runs;
        ASSERT_GE(kept.moves.size(), before.size()) << "run " << runs << ": moves were lost";
        ASSERT_TRUE(std::equal(before.begin(), before.end(), kept.moves.begin()))
            << "run " << runs << ": not the game kept before the kill";
        bool ended = false;
        ASSERT_TRUE(legal_awari_line(kept.moves, ended)) << "run " << runs;
        if (!before.empty() && kept.moves.size() > before.size())
            ++taken_up_and_played_on;
        // The computer opens; the human, NORTH, answers.
        if (!kept.moves.empty()) {
            ASSERT_LT(kept.moves[0], 6) << "SOUTH did not open";
        }
        over = kept.over == GAME_OVER;
        ASSERT_EQ(over, ended) << "run " << runs << ": the save's end is not the rules' end";
        before = kept.moves;
    }
    printf("runs %d, moves %zu, taken up and played on %d\n", runs, before.size(),
           taken_up_and_played_on);
    EXPECT_TRUE(over) << "the game did not reach its end in " << runs << " runs";
    EXPECT_GT(taken_up_and_played_on, 5) << "the runs hardly played on from a kept game";
}
