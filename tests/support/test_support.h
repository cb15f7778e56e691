// Seams for headless, instant tests: fake time, scripted stick and mouse,
// an exit that throws instead of ending the test program, and a dummy screen.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <sys/resource.h>
#include <string>
#include <vector>

// Thrown by the fake `platform.leave`, so a test can leave loops that never return.
struct program_exit {
    int status;
};

struct fake_platform_state {
    uint32_t now_ms = 0;                 // what ticks_ms reports
    uint32_t ms_per_tick_call = 0;       // the clock advances by this at every ticks_ms call
    std::vector<uint32_t> pauses_us;     // every pause asked for, in order
    int16_t stick_x = 0, stick_y = 0;
    uint8_t mouse_buttons = 0;
    int mouse_x = 0, mouse_y = 0;
    int launcher_starts = 0;
    int file_syncs = 0;                  // files the game made sure were on the card
    // Called at every ticks_ms call, before the time is read (scripts input, or throws to stop).
    void (*on_tick)() = nullptr;
};

extern fake_platform_state fake;

// Installs the fake seams: time only moves when a pause is asked for (by the
// pause's length) or by ms_per_tick_call; `leave` throws program_exit.
void install_fake_platform();

// Starts SDL's video on the dummy driver and opens the game's 320x240 screen.
void open_test_screen();

// Pushes a joystick button event of the handheld's numbering onto SDL's queue.
void push_button(int button, bool pressed);

// Empties SDL's event queue.
void flush_events();

// A fresh, empty temporary folder; the test's working directory when `enter`
// is set. It is removed with all it holds when the test that made it ends, or
// when the test program ends if it was made outside a test or is `lasting`;
// a working directory inside it goes back to where the program started.
std::string make_temp_dir(bool enter, bool lasting = false);

// A full card, as far as the writing process can tell: writes that would make
// a file longer than `bytes` fail (EFBIG), until unlimit_file_size.
void limit_file_size(unsigned long bytes);
void unlimit_file_size();

// Runs `write` as on a full card: a file size limit of zero makes every write
// fail (SIGXFSZ ignored); the limit is lifted again after. Returns its result.
template <typename Write> int with_full_card(Write write)
{
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit none = saved;
    none.rlim_cur = 0;
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &none) != 0)
        return -1;
    const int result = write();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old_handler);
    return result;
}

// Adds the listener that removes the temporary folders (the test main does).
void remove_temp_dirs_when_done();

// The coin tosses of the search come from the C library's rand.
// A seed after which the first `tosses` rand results are all odd (parity 1) or all even (0).
unsigned seed_for_tosses(int tosses, int parity);
// Whether exactly `calls_made` rand calls happened since srand(seed).
bool rand_calls_since(unsigned seed, int calls_made);

// Base of tests that poll input: fake seams, the dummy screen (which starts
// SDL's event queue), an empty queue and a fresh input state.
class input_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // One poll; its button mask.
    uint32_t poll();
};
