// Plays the real game loop, options menu and help pager with arbitrary input:
// every byte is something a player or the machine does at a poll or while the
// game is busy (a button, a desktop key, the stylus, the stick, time passing).
// After every poll the game is checked as whole games are (game_watch.h):
// stones kept, every move legal and made by its own side, no waiting while the
// computer is to move, endings and final counts by the rules.
#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/game_loop.h"
#include "app/startup.h"
#include "cpu/cpu_turn.h"
#include "game_watch.h"
#include "gfx/game_view.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/joy_buttons.h"
#include "platform/platform.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/play_observer.h"
#include "test_pictures.h"
#include "ui/help_viewer.h"
#include "ui/options_menu.h"

namespace {

struct run_over {};

constexpr int POLL_LIMIT = 20000;

const uint8_t *input;
size_t input_size;
size_t input_at;
uint32_t now_ms;
int polls;
int16_t stick_x, stick_y;
uint8_t mouse_buttons;
int mouse_x, mouse_y;
bool joy_held[JOY_BUTTON_COUNT];
bool key_held[8];
game_watch watch;
// MENU was pressed since the options were last shown.
bool menu_asked;

const SDLKey KEYS[8] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN,
                        SDLK_RETURN, SDLK_SPACE, SDLK_ESCAPE, SDLK_BACKSPACE};
// The key (of KEYS) that is MENU.
constexpr int MENU_KEY = 6;

void ask_menu(bool pressed)
{
    if (pressed)
        menu_asked = true;
}

// Whether a press or release waits in SDL's queue, not yet read by the game.
bool presses_queued()
{
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT,
                          SDL_JOYBUTTONDOWNMASK | SDL_JOYBUTTONUPMASK | SDL_KEYDOWNMASK |
                              SDL_KEYUPMASK) > 0;
}

// Whether the game may see a button held (the stick's directions are buttons too).
bool anything_held()
{
    for (bool held : joy_held)
        if (held)
            return true;
    for (bool held : key_held)
        if (held)
            return true;
    return stick_x || stick_y;
}

uint8_t next_byte()
{
    if (input_at >= input_size)
        throw run_over{};
    return input[input_at++];
}

void push_joy(int button, bool down)
{
    SDL_Event event;
    make_joy_button_event(&event, button, down);
    SDL_PushEvent(&event);
}

void push_key(int k, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = KEYS[k];
    SDL_PushEvent(&event);
}

// Where act() is called from: a poll of the game screen, another poll, a pause.
enum act_moment { AT_GAME_POLL, AT_OTHER_POLL, IN_PAUSE };

void pushed_button(int button, bool down, act_moment moment)
{
    push_joy(button, down);
    ask_menu(button == JOY_MENU && down);
    if (button == JOY_B4 && down)
        watch.take_back_pressed(moment == AT_GAME_POLL);
}

// One thing done by the player or the machine. Returns whether it was a
// player's input (a press, a key, the stylus coming down).
bool act(act_moment moment)
{
    const uint8_t op = next_byte();
    switch (op % 16) {
    case 4: {
        const int button = next_byte() % JOY_BUTTON_COUNT;
        joy_held[button] = !joy_held[button];
        pushed_button(button, joy_held[button], moment);
        return joy_held[button];
    }
    case 5: {
        const int k = next_byte() % 8;
        key_held[k] = !key_held[k];
        push_key(k, key_held[k]);
        ask_menu(k == MENU_KEY && key_held[k]);
        return key_held[k];
    }
    case 6:
    case 7: {
        const bool was_down = mouse_buttons != 0;
        mouse_x = next_byte() * SCREEN_WIDTH / 256;
        mouse_y = next_byte() * SCREEN_HEIGHT / 256;
        mouse_buttons = SDL_BUTTON(1);
        return !was_down;
    }
    case 8:
        mouse_buttons = 0;
        return false;
    case 9:
        stick_x = (int16_t)((int8_t)next_byte() * 256);
        stick_y = (int16_t)((int8_t)next_byte() * 256);
        return true;
    case 10:
        now_ms += next_byte() * 10u;
        return false;
    case 11: {
        const int button = next_byte() % JOY_BUTTON_COUNT;
        pushed_button(button, true, moment);
        push_joy(button, false);
        return true;
    }
    case 12:
        for (int b = 0; b < JOY_BUTTON_COUNT; ++b)
            if (joy_held[b]) {
                joy_held[b] = false;
                push_joy(b, false);
            }
        return false;
    default:
        return false; // nothing this time: the loops must go on by themselves
    }
}

// What the player sees: the corner as last presented. The options draw the
// game to take a screenshot and may then wait for a held button to be let go,
// all before the game is presented again.
uint32_t presented_corner;

shown_screen presented_screen()
{
    return screen_of_corner(presented_corner);
}

void fuzz_present(SDL_Surface *surface, const SDL_Rect *rects, int count)
{
    for (int i = 0; i < count; ++i)
        if (rects[i].x + rects[i].w >= SCREEN_WIDTH && rects[i].y + rects[i].h >= SCREEN_HEIGHT)
            presented_corner = *pixel_address(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    platform_present_rects(surface, rects, count);
}

uint32_t fuzz_ticks_ms()
{
    if (++polls > POLL_LIMIT)
        throw run_over{};
    if (presented_screen() != SHOWN_GAME && !presses_queued())
        menu_asked = false; // the options came and have read every press
    // The options drain the buttons on entry, as the game reads them: a press
    // still queued may hold a button the fuzzer has already let go.
    watch.options_coming = menu_asked && (anything_held() || presses_queued());
    watch.on_poll(presented_screen(), now_ms);
    const bool human = watch.human_to_move();
    if (act(presented_screen() == SHOWN_GAME ? AT_GAME_POLL : AT_OTHER_POLL) && human)
        watch.human_acted();
    const uint32_t now = now_ms;
    now_ms += 10;
    return now;
}

void fuzz_pause_us(uint32_t us)
{
    now_ms += us / 1000;
    watch.on_pause(us, presented_screen(), now_ms);
    if (us >= 100000)
        act(IN_PAUSE); // while the game is busy: nothing of it but a take-back acts on the board later
}

void fuzz_read_stick(int16_t *x, int16_t *y)
{
    *x = stick_x;
    *y = stick_y;
}

uint8_t fuzz_mouse_state(int *x, int *y)
{
    *x = mouse_x;
    *y = mouse_y;
    return mouse_buttons;
}

void fuzz_leave(int)
{
    throw run_over{};
}

void fuzz_start_launcher() {}

// The saves the loop writes need not wait for the disk.
int fuzz_sync_file(int)
{
    return 0;
}

std::string folder;

void open_screen()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) < 0)
            abort();
        screen = nullptr;
    }
    if (!screen)
        screen = platform_set_video_mode();
    if (!screen)
        abort();
}

const std::string FOLDER_PREFIX = "fuzz_play_files.";

// libFuzzer may end the process without running exit handlers, and a crash
// runs none, so a folder whose process is gone is removed by a later run.
void remove_folders_of_ended_runs(const std::filesystem::path &parent)
{
    std::vector<std::filesystem::path> ended;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(parent, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(FOLDER_PREFIX, 0) != 0)
            continue;
        const long pid = strtol(name.c_str() + FOLDER_PREFIX.size(), nullptr, 10);
        if (pid > 0 && kill((pid_t)pid, 0) != 0 && errno == ESRCH)
            ended.push_back(entry.path());
    }
    for (const std::filesystem::path &path : ended)
        std::filesystem::remove_all(path, ignored);
}

// A working folder with every picture the game reads, in the colours the
// watcher tells the screens apart by, and a help text of several pages.
void make_folder()
{
    // Beside the fuzzer in its build folder, one for each process, so that
    // fuzzers running side by side (-jobs, -fork) neither share one nor delete
    // another's. Pictures and help are read from the working folder; the
    // fuzzer's own corpus paths are relative to where it started.
    const std::filesystem::path beside = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    remove_folders_of_ended_runs(beside);
    folder = beside / (FOLDER_PREFIX + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    if (chdir(folder.c_str()) != 0)
        abort();
    atexit([] { std::filesystem::remove_all(folder); });
    open_screen();
    select_font_6x10();
    write_test_pictures();
    FILE *help = fopen("help.txt", "w");
    if (!help)
        abort();
    for (int line = 0; line < 60; ++line)
        fprintf(help, "help line %d\n", line);
    fclose(help);
}

void report(const std::string &what)
{
    fprintf(stderr, "fuzz_play: %s\n", what.c_str());
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char started_in[4096];
    if (!getcwd(started_in, sizeof started_in))
        abort();
    if (folder.empty())
        make_folder();
    else if (chdir(folder.c_str()) != 0)
        abort();
    open_screen();
    // Each input plays from a new game, not the one an earlier input left kept.
    remove("mancala.sav");
    platform = {fuzz_ticks_ms,    fuzz_pause_us, fuzz_read_stick,
                fuzz_mouse_state, fuzz_leave,    fuzz_start_launcher,
                fuzz_present,     fuzz_sync_file};
    input = data;
    input_size = size;
    input_at = 0;
    now_ms = 0;
    polls = 0;
    presented_corner = 0;
    stick_x = stick_y = 0;
    mouse_buttons = 0;
    mouse_x = mouse_y = 0;
    menu_asked = false;
    for (bool &held : joy_held)
        held = false;
    for (bool &held : key_held)
        held = false;
    SDL_Event event;
    for (SDLKey key : KEYS) { // the keyboard's own record of held keys, from the last run
        event = SDL_Event{};
        event.type = SDL_KEYUP;
        event.key.keysym.sym = key;
        platform_translate_event(&event);
    }
    while (SDL_PollEvent(&event)) {
    }
    remove("mancala.cfg");
    reset_input();
    srand(1);
    game_view = view_settings{0, SPEED_NORMAL}; // as the program starts: no earlier input's choice
    set_defaults();
    play_observer &observer = game_in_play().observer;
    game_in_play().master_budget = 2000; // the master's moves and hints stay legal, and quick
    // The watcher learns of the computer's turn whatever the speed.
    static void (*show_thinking)(void *) = observer.cpu_thinking;
    observer.cpu_thinking = [](void *context) {
        watch.computer_thinks(now_ms);
        show_thinking(context);
    };
    need_redraw = 1;
    menu_selected = MENU_BACK;
    clear_screen(map_rgb(0, 0, 0));
    watch = game_watch{};
    watch.fail = report;
    watch.now_ms = [] { return now_ms; };
    try {
        game_loop();
    } catch (const run_over &) {
    }
    if (chdir(started_in) != 0)
        abort();
    return 0;
}
