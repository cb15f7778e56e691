// A live board ready to play on: fake time, a dummy screen with the font
// selected, and the stone and arrow pictures that every shown step draws.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/play_screen.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "grey_png.h"
#include "test_support.h"

using pit_counts = std::array<int32_t, 12>;

// Plain grey pictures, far smaller than the real ones (the blits clip to the
// picture), so that the many frames of a whole game cost little.
inline void write_test_picture(const std::string &path, int size, uint8_t grey)
{
    write_grey_png(path, size, size, grey);
}

// Pictures are loaded once and kept for the life of the program, so one
// drawing from a temporary folder is enough; the folder goes away after it.
inline void load_test_pictures()
{
    static bool loaded = false;
    if (loaded)
        return;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const std::string folder = make_temp_dir(true);
    ASSERT_FALSE(folder.empty());
    std::filesystem::create_directory(folder + "/images");
    for (int n = 0; n <= 10; ++n) {
        char name[64];
        snprintf(name, sizeof name, "/images/stone%02d-50x50.png", n);
        write_test_picture(folder + name, 2, (uint8_t)(n * 20));
    }
    write_test_picture(folder + "/images/down-12x12.png", 2, 200);
    write_test_picture(folder + "/images/up-12x12.png", 2, 220);
    // A small board picture too: without one every frame clears the whole screen.
    write_test_picture(folder + "/board.png", 2, 40);
    draw_game();
    ASSERT_EQ(chdir(here), 0);
    std::filesystem::remove_all(folder);
    loaded = true;
}

// The record of a game just set up: Awari, 4 stones, level 1, SOUTH to move.
inline void reset_game(int rules = RULES_AWARI, int stones = 4)
{
    game_state = game_state_record{};
    game_state.game_mode = MODE_HUMAN_CPU;
    choose_rule_set(rules);
    game_state.level = 1;
    game_state.init_stones = stones;
    new_game();
}

// An arbitrary position, with `player` to move, standing as `game_over` says,
// its line of positions holding just itself.
inline position board_position(int player, const pit_counts &pits, int south_store = 0,
                               int north_store = 0, int game_over = GAME_PLAYING)
{
    position p = start_position(0);
    for (int pit = 0; pit < 12; ++pit)
        p.pits[pit] = pits[(size_t)pit];
    p.store[SOUTH] = south_store;
    p.store[NORTH] = north_store;
    p.player = player;
    p.game_over = game_over;
    p.seen.clear();
    remember_position(p);
    return p;
}

// The game in play begins at an arbitrary position, with `player` to move.
inline void set_board(int rules, int player, const pit_counts &pits, int south_store = 0,
                      int north_store = 0, int game_over = GAME_PLAYING)
{
    reset_game(rules);
    live_new_game_at(rules, game_state.init_stones,
                     board_position(player, pits, south_store, north_store, game_over));
}

// The game in play begins where it stands now, but with `player` to move or
// standing as `game_over` says.
inline void set_turn(int player, int game_over = GAME_PLAYING)
{
    pit_counts pits;
    for (int p = 0; p < 12; ++p)
        pits[(size_t)p] = game_state.pits[p];
    live_new_game_at(game_state.game_rules, game_state.init_stones,
                     board_position(player, pits, game_state.store[SOUTH],
                                    game_state.store[NORTH], game_over));
}

inline pit_counts live_pits()
{
    pit_counts pits;
    for (int p = 0; p < 12; ++p)
        pits[p] = game_state.pits[p];
    return pits;
}

// The whole record, field by field: a refused operation must leave all of it.
inline bool same_record(const game_state_record &a, const game_state_record &b)
{
    return std::memcmp(&a, &b, sizeof(game_state_record)) == 0;
}

// Number of stones shown with their own frame: every shown step pauses 300 ms.
inline int shown_steps()
{
    int steps = 0;
    for (uint32_t us : fake.pauses_us)
        steps += us == 300000;
    return steps;
}

// The screen as the handheld has it: the video surface itself, presented as
// it is. A desktop build's scaled window would cost a 640x480 copy at every
// shown step, which is most of the time of a test that plays whole games.
inline void open_unscaled_screen()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    if (!screen)
        screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, SDL_SWSURFACE);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
}

// What the screen keeps of the move it shows, as the program keeps its own.
inline shown_move &test_move_shown()
{
    static shown_move shown;
    return shown;
}

struct board_test : testing::Test {
    void SetUp() override
    {
        install_fake_platform();
        // Every step drawn and paused, as in the game.
        show_play_on_screen(game_in_play(), test_move_shown());
        open_unscaled_screen();
        open_test_screen();
        select_font_6x10();
        load_test_pictures();
        reset_game();
        need_redraw = 0;
        fake.pauses_us.clear();
    }
};

// Every rule set with every number of initial stones the options offer it.
struct rules_setting {
    int rules;
    int stones;
};

inline void PrintTo(const rules_setting &s, std::ostream *out)
{
    *out << rules_for(s.rules).name << " with " << s.stones << " stones";
}

inline std::vector<rules_setting> rules_settings()
{
    std::vector<rules_setting> settings;
    for (int rules = 0; rules < RULE_SET_COUNT; ++rules)
        for (int stones = rules_for(rules).fewest_stones; stones <= STONES_HIGHEST; ++stones)
            settings.push_back(rules_setting{rules, stones});
    return settings;
}

inline const auto every_rules_setting = testing::ValuesIn(rules_settings());

// "awari_4", "kalah_empty_capture_3".
inline std::string rules_setting_name(const testing::TestParamInfo<rules_setting> &info)
{
    std::string name;
    for (const char *c = rules_for(info.param.rules).name; *c; ++c)
        if (isalnum((unsigned char)*c))
            name += (char)tolower((unsigned char)*c);
        else if (*c == ' ' && !name.empty() && name.back() != '_')
            name += '_';
    return name + "_" + std::to_string(info.param.stones);
}
