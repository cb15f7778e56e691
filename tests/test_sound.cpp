// What the player hears: the real game loop driven with scripted buttons and
// fake time, the mixer recorded by SDL's disk audio driver in step with the
// fake pauses, and the recording taken apart into the game's sounds.
#include <array>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "app/game_loop.h"
#include "audio_gate.h"
#include "platform/sound.h"
#include "rules/live_game.h"
#include "rules/move_notes.h"
#include "sound_analysis.h"
#include "gfx/game_view.h"
#include "ui_script.h"

namespace {

using board = std::array<int32_t, 12>;

// A step of a move is shown for 300 ms: that many samples between two sounds.
constexpr long STEP_SAMPLES = SOUND_RATE * 300 / 1000;
// The recording moves on a whole buffer at a time, so a sound starts up to
// one buffer after its frame.
constexpr long SLACK = SOUND_BUFFER_FRAMES;

constexpr uint32_t GAME_MS = 100; // out of the opening options by then

const known_sounds &known()
{
    static const known_sounds sounds = load_known_sounds(MANCALA_RUN_DIR);
    return sounds;
}

int file_of(int sound)
{
    return sound_file_index(sound);
}

class sound_test : public ui_test {
protected:
    std::string recording;

    void SetUp() override
    {
        ui_test::SetUp();
        const std::string dir = make_temp_dir(false);
        recording = dir + "/played.raw";
        // The game's sound files, fresh for every test (some tests damage them).
        std::filesystem::remove_all("sounds");
        std::filesystem::copy(std::string(MANCALA_RUN_DIR) + "/sounds", "sounds");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        game_state.game_mode = MODE_HUMAN_HUMAN;
    }

    void TearDown() override
    {
        audio_gate::release();
        close_sound();
        std::filesystem::remove_all("sounds");
        setenv("SDL_AUDIODRIVER", "dummy", 1); // as the test programs start
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        ui_test::TearDown();
    }

    // Opens the sound as the game does at start-up, the recording in step with the fake clock.
    int open()
    {
        audio_gate::arm();
        return open_sound();
    }

    // Leaves the options at once, runs the script until stop_ms and returns
    // what was played until then.
    std::vector<int16_t> play_until(uint32_t stop_ms)
    {
        click(20, JOY_B0);
        stop_at(stop_ms);
        run_until_stopped(game_loop);
        EXPECT_FALSE(audio_gate::stuck);
        audio_gate::release();
        close_sound();
        std::vector<int16_t> played = read_recording(recording);
        if (played.size() > audio_gate::frames_at_release)
            played.resize(audio_gate::frames_at_release);
        return played;
    }

    std::vector<heard_sound> heard_in(const std::vector<int16_t> &played)
    {
        size_t unexplained = 0;
        std::vector<heard_sound> heard = find_sounds(played, known(), &unexplained);
        EXPECT_EQ(unexplained, SIZE_MAX) << "a sound at sample " << unexplained
                                         << " is none of the game's";
        return heard;
    }

    // The game in play begins at these pits (and stores), SOUTH to move with
    // its cursor in `column`, or `player` to move.
    void set_board(const board &pits, int column, int south_store = 0, int north_store = 0,
                   int player = SOUTH)
    {
        position start = start_position(0);
        std::copy(pits.begin(), pits.end(), start.pits);
        start.store[SOUTH] = south_store;
        start.store[NORTH] = north_store;
        start.player = player;
        start.seen.clear();
        remember_position(start);
        live_new_game_at(game_state.game_rules, game_state.init_stones, start);
        game_state.cursor[SOUTH] = column;
    }
};

std::vector<int> files_of(const std::vector<heard_sound> &heard)
{
    std::vector<int> files;
    for (const heard_sound &h : heard)
        files.push_back(h.file);
    return files;
}

// SOUTH sows the four stones of a pit of the opening board: one stone per frame.
TEST_F(sound_test, each_stone_sown_drops_as_its_frame_is_shown)
{
    ASSERT_EQ(open(), 1);
    click(GAME_MS, JOY_X);
    const std::vector<heard_sound> heard = heard_in(play_until(GAME_MS + 2000));

    ASSERT_EQ(heard.size(), 4u);
    // The game holds each frame with a pause of 300 ms: a drop starts as its frame is shown.
    std::vector<uint64_t> frames_shown;
    for (const audio_gate::pause_seen &p : audio_gate::pauses)
        if (p.us == 300000)
            frames_shown.push_back(p.at_sample);
    ASSERT_EQ(frames_shown.size(), 4u);
    for (size_t k = 0; k < heard.size(); ++k) {
        EXPECT_NEAR((double)heard[k].start, (double)frames_shown[k], SLACK) << "drop " << k;
        EXPECT_TRUE(is_drop(heard[k].file)) << "sound " << k << " is file " << heard[k].file;
        EXPECT_NEAR(heard[k].gain, heard[0].gain, 0.01);
        if (k == 0)
            continue;
        const long apart = (long)(heard[k].start - heard[k - 1].start);
        EXPECT_GE(apart, STEP_SAMPLES - SLACK) << "between drops " << k - 1 << " and " << k;
        EXPECT_LE(apart, STEP_SAMPLES + SLACK) << "between drops " << k - 1 << " and " << k;
        EXPECT_NE(heard[k].file, heard[k - 1].file) << "the same drop twice running";
    }
}

// The computer, NORTH, opens: its four stones drop as a human's would.
TEST_F(sound_test, the_computers_move_sounds_like_a_humans)
{
    game_state.game_mode = MODE_HUMAN_CPU;
    game_state.cpu_side = NORTH;
    set_board({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 0, 0, 0, NORTH);
    ASSERT_EQ(open(), 1);
    const std::vector<heard_sound> heard = heard_in(play_until(GAME_MS + 3500));

    ASSERT_EQ(game_state.player, SOUTH) << "the computer did not move";
    ASSERT_EQ(heard.size(), 4u);
    for (size_t k = 0; k < heard.size(); ++k) {
        EXPECT_TRUE(is_drop(heard[k].file)) << "sound " << k;
        if (k > 0) {
            EXPECT_NEAR((long)(heard[k].start - heard[k - 1].start), STEP_SAMPLES, SLACK);
        }
    }
}

// The recording follows the fake clock, not the machine's: two runs of the
// same move give the same samples.
TEST_F(sound_test, the_same_move_records_the_same_samples_every_time)
{
    std::vector<std::vector<int16_t>> runs;
    for (int run = 0; run < 2; ++run) {
        ui_script = ui_script_state{};
        fake.now_ms = 0;
        set_defaults();
        game_state.game_mode = MODE_HUMAN_HUMAN;
        ASSERT_EQ(open(), 1);
        click(GAME_MS, JOY_X);
        runs.push_back(play_until(GAME_MS + 1500));
    }
    EXPECT_GT(peak_of(runs[0]), 0);
    EXPECT_TRUE(runs[0] == runs[1]) << runs[0].size() << " and " << runs[1].size() << " samples";
}

// SOUTH's three stones from pit 5 make pit 8 hold 2 and pit 7 hold 2: three
// drops, then the two captures, each a step of its own.
TEST_F(sound_test, captures_sound_after_the_drops_one_step_apart)
{
    set_board({4, 4, 4, 4, 4, 3, 5, 1, 1, 4, 4, 4}, 5);
    ASSERT_EQ(open(), 1);
    click(GAME_MS, JOY_X);
    const std::vector<heard_sound> heard = heard_in(play_until(GAME_MS + 2500));

    const int drop = -1; // any variant
    const std::vector<int> expected = {drop, drop, drop, file_of(SOUND_CAPTURE),
                                       file_of(SOUND_CAPTURE)};
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t k = 0; k < heard.size(); ++k) {
        if (expected[k] == drop)
            EXPECT_TRUE(is_drop(heard[k].file)) << "sound " << k;
        else
            EXPECT_EQ(heard[k].file, expected[k]) << "sound " << k;
        if (k > 0) {
            const long apart = (long)(heard[k].start - heard[k - 1].start);
            EXPECT_NEAR(apart, STEP_SAMPLES, SLACK) << "between sounds " << k - 1 << " and " << k;
        }
    }
    EXPECT_EQ(game_state.store[SOUTH], 4);
}

// At Speed Instant a move shows its end at once, but is still heard: one knock
// for the whole sowing (the opening board of the tests above).
TEST_F(sound_test, an_instant_move_knocks_once)
{
    game_view.speed = SPEED_INSTANT;
    set_board({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 0);
    ASSERT_EQ(open(), 1);
    click(GAME_MS, JOY_X);
    const std::vector<heard_sound> heard = heard_in(play_until(GAME_MS + 1500));
    game_view.speed = SPEED_NORMAL;
    ASSERT_EQ(heard.size(), 1u) << "one knock for the four stones";
    EXPECT_TRUE(is_drop(heard[0].file)) << "file " << heard[0].file;
}

// The least share of a recording left unexplained by a drop (any variant) and
// the capture sound started together, at one gain, near the first sound in it.
double drop_and_capture_unexplained(const std::vector<int16_t> &played)
{
    size_t onset = 0;
    while (onset < played.size() && std::abs(played[onset]) <= 40)
        ++onset;
    const std::vector<int16_t> &capture = known().samples[(size_t)file_of(SOUND_CAPTURE)];
    double best = 1;
    for (int drop = 0; drop < DROP_VARIANTS; ++drop) {
        const std::vector<int16_t> &knock = known().samples[(size_t)drop];
        for (size_t start = onset > 400 ? onset - 400 : 0; start <= onset; ++start) {
            const size_t n = std::min(std::max(knock.size(), capture.size()), played.size() - start);
            double sr = 0, ss = 0, rr = 0;
            for (size_t i = 0; i < n; ++i) {
                const double mix = (i < knock.size() ? knock[i] : 0) + (i < capture.size() ? capture[i] : 0);
                sr += mix * played[start + i];
                ss += mix * mix;
                rr += (double)played[start + i] * played[start + i];
            }
            if (ss > 0 && rr > 0)
                best = std::min(best, (rr - sr / ss * sr) / rr);
        }
    }
    return best;
}

// At Speed Instant a capturing move is heard whole all the same: one knock for
// its sowing and, with it, one capture sound for its captures (the board of
// the capture test above, two pits taken).
TEST_F(sound_test, an_instant_capture_knocks_once_and_sounds_its_capture_once)
{
    game_view.speed = SPEED_INSTANT;
    set_board({4, 4, 4, 4, 4, 3, 5, 1, 1, 4, 4, 4}, 5);
    ASSERT_EQ(open(), 1);
    click(GAME_MS, JOY_X);
    const std::vector<int16_t> played = play_until(GAME_MS + 1500);
    game_view.speed = SPEED_NORMAL;
    ASSERT_GT(peak_of(played), 40) << "nothing heard";
    const double unexplained = drop_and_capture_unexplained(played);
    EXPECT_LT(unexplained, 0.01) << "not a knock and a capture together";
    EXPECT_EQ(game_state.store[SOUTH], 4);
}

// Mancala: SOUTH's last stone goes into its store and leaves its row empty.
// That would be an extra turn, but SOUTH has no move: the game ends. The steps
// (and so their sounds) come in the order they happen: the stone into the
// store, then the end; no extra turn, and the event line tells none.
static std::vector<int> steps_told;

TEST_F(sound_test, a_last_stone_into_the_store_that_ends_the_game_is_no_extra_turn)
{
    game_state.game_rules = RULES_MANCALA;
    game_state.game_mode = MODE_HUMAN_HUMAN;
    set_board({0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0}, 5, 22, 22);
    play_observer &observer = game_in_play().observer;
    static void (*shown)(void *, const play_step &, const position &);
    shown = observer.step_played;
    steps_told.clear();
    observer.step_played = [](void *context, const play_step &step, const position &now) {
        steps_told.push_back(step.kind);
        shown(context, step, now);
    };
    ASSERT_EQ(open(), 1);
    click(GAME_MS, JOY_X);
    play_until(GAME_MS + 2500);
    observer.step_played = shown;
    const std::string events = turn_events_text(game_in_play().latest_turn);
    game_state.game_rules = RULES_AWARI;
    ASSERT_EQ(game_state.game_over, GAME_OVER);
    EXPECT_EQ(steps_told, (std::vector<int>{STEP_LIFTED, STEP_STORED, STEP_GAME_OVER}));
    EXPECT_EQ(events.find("Extra turn"), std::string::npos) << events;
}

TEST_F(sound_test, off_plays_nothing_at_all)
{
    ASSERT_EQ(open(), 1);
    set_volume(VOLUME_OFF);
    click(GAME_MS, JOY_X);
    const std::vector<int16_t> played = play_until(GAME_MS + 2000);

    // The recording covers the whole move (four steps of 300 ms), all of it silent.
    EXPECT_GE(played.size(), (size_t)(4 * STEP_SAMPLES));
    EXPECT_EQ(peak_of(played), 0);
}

// The same move at every volume: each level is louder than the one below.
TEST_F(sound_test, each_volume_step_is_louder_than_the_one_below)
{
    std::vector<int> peaks;
    for (int level = 1; level <= VOLUME_HIGHEST; ++level) {
        ui_script = ui_script_state{};
        fake.now_ms = 0;
        remove("mancala.sav"); // the same new game each time, not the one the last level kept
        set_defaults();
        game_state.game_mode = MODE_HUMAN_HUMAN;
        set_volume(level);
        ASSERT_EQ(open(), 1);
        click(GAME_MS, JOY_X);
        const std::vector<int16_t> played = play_until(GAME_MS + 1500);
        EXPECT_EQ(heard_in(played).size(), 4u) << "at level " << level;
        peaks.push_back(peak_of(played));
    }
    for (size_t i = 1; i < peaks.size(); ++i)
        EXPECT_GT(peaks[i], peaks[i - 1]) << "level " << i + 1 << " against level " << i;
    EXPECT_LT(peaks.back(), 32767) << "the loudest level clips";
}

struct ending_case {
    const char *name;
    int mode;
    int cpu_side;
    int south_store, north_store;
    int sound;
};

void PrintTo(const ending_case &c, std::ostream *os)
{
    *os << c.name;
}

class ending_sound : public sound_test, public testing::WithParamInterface<ending_case> {};

// SOUTH to move with an empty row: the game ends at the loop's first turn.
TEST_P(ending_sound, is_heard_as_the_human_sees_the_result)
{
    const ending_case &c = GetParam();
    game_state.game_mode = c.mode;
    game_state.cpu_side = c.cpu_side;
    set_board({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, c.south_store, c.north_store);
    ASSERT_EQ(open(), 1);
    // The computer thinks 1.5 s before it finds it cannot move.
    const std::vector<heard_sound> heard = heard_in(play_until(GAME_MS + 3000));

    ASSERT_EQ(game_state.game_over, GAME_OVER);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].file, file_of(c.sound));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ending_sound,
    testing::Values(ending_case{"human_south_ahead", MODE_HUMAN_CPU, NORTH, 30, 18, SOUND_WON},
                    ending_case{"human_south_behind", MODE_HUMAN_CPU, NORTH, 18, 30, SOUND_LOST},
                    ending_case{"human_north_behind", MODE_HUMAN_CPU, SOUTH, 30, 18, SOUND_LOST},
                    ending_case{"human_north_ahead", MODE_HUMAN_CPU, SOUTH, 18, 30, SOUND_WON},
                    ending_case{"level_with_the_cpu", MODE_HUMAN_CPU, NORTH, 24, 24, SOUND_DRAWN},
                    ending_case{"two_humans", MODE_HUMAN_HUMAN, NORTH, 30, 18, SOUND_GAME_OVER},
                    ending_case{"two_computers", MODE_CPU_CPU, NORTH, 18, 30, SOUND_GAME_OVER}),
    [](const testing::TestParamInfo<ending_case> &info) { return std::string(info.param.name); });

TEST_F(sound_test, a_refused_move_sounds_and_sows_nothing)
{
    set_board({4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 1);
    ASSERT_EQ(open(), 1);
    click(GAME_MS, JOY_X);
    const std::vector<heard_sound> heard = heard_in(play_until(GAME_MS + 1000));

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].file, file_of(SOUND_REFUSED));
    EXPECT_EQ(game_state.player, SOUTH);
}

// Three steps down from "Back to game" reach "Sound"; right steps it from 3 to 4.
TEST_F(sound_test, options_tick_as_the_highlight_moves_and_knock_at_the_new_volume)
{
    menu_selected = MENU_BACK; // as at start-up
    ASSERT_EQ(open(), 1);
    const std::vector<int> path = {JOY_DOWN, JOY_DOWN, JOY_DOWN, JOY_RIGHT};
    for (size_t i = 0; i < path.size(); ++i)
        click(20 + 200 * (uint32_t)i, path[i]);
    click(20 + 200 * (uint32_t)path.size(), JOY_B0);
    stop_at(1200);
    run_until_stopped(options_menu);
    audio_gate::release();
    close_sound();
    const std::vector<heard_sound> heard = heard_in(read_recording(recording));

    EXPECT_EQ(menu_selected, MENU_SOUND);
    EXPECT_EQ(sound_volume, 4);
    const std::vector<int> expected = {file_of(SOUND_MENU_MOVE), file_of(SOUND_MENU_MOVE),
                                       file_of(SOUND_MENU_MOVE), file_of(SOUND_MENU_CHOOSE)};
    ASSERT_EQ(files_of(heard), expected);
    EXPECT_GT(heard[3].gain, heard[2].gain * 1.2) << "the knock is not at the new, louder level";
}

// On a desktop + and - step the volume on the game screen, between Off and 5.
TEST_F(sound_test, volume_keys_step_the_volume_and_stop_at_the_ends)
{
    ASSERT_EQ(open(), 1);
    std::vector<int> levels;
    ui_script.on_poll = [&] {
        if (levels.empty() || levels.back() != sound_volume)
            levels.push_back(sound_volume);
    };
    for (int i = 0; i < 3; ++i)
        click(GAME_MS + 300 * i, JOY_VOLUME_UP);
    for (int i = 0; i < 6; ++i)
        click(GAME_MS + 900 + 300 * i, JOY_VOLUME_DOWN);
    const std::vector<heard_sound> heard = heard_in(play_until(GAME_MS + 3000));

    EXPECT_EQ(levels, (std::vector<int>{3, 4, 5, 4, 3, 2, 1, 0}));
    // Each press is heard at the level it leaves the volume at; at Off, nothing.
    ASSERT_EQ(heard.size(), 7u); // at 4, 5, 5, 4, 3, 2, 1
    for (size_t k = 0; k < heard.size(); ++k)
        EXPECT_EQ(heard[k].file, file_of(SOUND_MENU_CHOOSE));
    EXPECT_GT(heard[1].gain, heard[0].gain);
    EXPECT_NEAR(heard[2].gain, heard[1].gain, 0.01); // the top holds
    for (size_t k = 3; k < heard.size(); ++k)
        EXPECT_LT(heard[k].gain, heard[k - 1].gain);
}

struct fault_case {
    const char *name;
    void (*make)(const std::string &recording);
    bool opens;
};

void PrintTo(const fault_case &c, std::ostream *os)
{
    *os << c.name;
}

class sound_fault : public sound_test, public testing::WithParamInterface<fault_case> {};

// Captures stand in for any one sound: what is wrong with their file leaves
// them alone silent. Without a device all is silent. Either way the move is
// played in full, and nothing is said.
TEST_P(sound_fault, leaves_the_game_playing_silent_and_says_nothing)
{
    const fault_case &c = GetParam();
    c.make(recording);
    set_board({4, 4, 4, 4, 4, 3, 5, 1, 1, 4, 4, 4}, 5);

    fflush(stderr);
    const std::string said = make_temp_dir(false) + "/stderr.txt";
    const int saved = dup(2);
    const int to_file = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(to_file, 2);
    const int opened = open();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(to_file);

    EXPECT_EQ(opened, c.opens ? 1 : 0);
    EXPECT_TRUE(read_bytes(said).empty()) << "something was written to the error stream";
    click(GAME_MS, JOY_X);
    const std::vector<int16_t> played = play_until(GAME_MS + 2500);
    EXPECT_EQ(game_state.store[SOUTH], 4) << "the move was not played in full";
    EXPECT_EQ(game_state.player, NORTH);
    if (!c.opens)
        return;
    const std::vector<heard_sound> heard = heard_in(played);
    ASSERT_EQ(heard.size(), 3u);
    for (const heard_sound &h : heard)
        EXPECT_TRUE(is_drop(h.file));
}


std::string capture_file()
{
    return SOUND_FILES[sound_file_index(SOUND_CAPTURE)];
}

INSTANTIATE_TEST_SUITE_P(
    Faults, sound_fault,
    testing::Values(
        fault_case{"missing_file", [](const std::string &) { remove(capture_file().c_str()); }, true},
        fault_case{"file_cut_short",
                   [](const std::string &) {
                       const std::string b = read_bytes(capture_file());
                       ASSERT_TRUE(write_bytes(capture_file(), b.substr(0, 3000)));
                   },
                   true},
        fault_case{"not_a_wav_file",
                   [](const std::string &) {
                       ASSERT_TRUE(write_bytes(capture_file(), std::string(5000, 'x')));
                   },
                   true},
        fault_case{"another_format",
                   [](const std::string &) {
                       std::string b = read_bytes(capture_file());
                       b[22] = 2; // stereo
                       ASSERT_TRUE(write_bytes(capture_file(), b));
                   },
                   true},
        fault_case{"no_audio_device",
                   [](const std::string &) { setenv("SDL_AUDIODRIVER", "no-such-driver", 1); },
                   false},
        fault_case{"device_refused",
                   [](const std::string &recording) {
                       setenv("SDL_DISKAUDIOFILE", (recording + "/no-such-folder/x").c_str(), 1);
                   },
                   false}),
    [](const testing::TestParamInfo<fault_case> &info) { return std::string(info.param.name); });

// Whatever the sound library draws from the C library's random numbers while
// the device opens (PulseAudio does, on a machine where it has not run yet),
// the computer's coin tosses after it follow the default sequence, the one a
// program that never seeded gets, as on every start.
TEST_P(sound_fault, leaves_the_coin_tosses_as_at_every_start)
{
    const fault_case &c = GetParam();
    c.make(recording);
    std::vector<int> untouched;
    srand(1); // as the C library starts a program that never seeds
    for (int i = 0; i < 8; ++i)
        untouched.push_back(rand());
    for (int i = 0; i < 3; ++i)
        rand(); // the library's draws
    const int opened = open();
    std::vector<int> tosses;
    for (int i = 0; i < 8; ++i)
        tosses.push_back(rand());
    EXPECT_EQ(opened, c.opens ? 1 : 0);
    EXPECT_EQ(tosses, untouched);
}

// Once the last sound has ended the device is paused: an idle game mixes nothing.
TEST_F(sound_test, device_pauses_once_nothing_sounds)
{
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED) << "paused before any sound";
    click(GAME_MS, JOY_X);
    stop_at(GAME_MS + 2000);
    click(20, JOY_B0);
    run_until_stopped(game_loop);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED) << "still mixing long after the move";
    EXPECT_FALSE(audio_gate::stuck);
}

} // namespace
