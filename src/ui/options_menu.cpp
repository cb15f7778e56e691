#include "ui/options_menu.h"

#include <cstdio>
#include <cstring>

#include "gfx/game_view.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "ui/config.h"
#include "ui/help_viewer.h"
#include "ui/menu_repeat.h"

int menu_selected = MENU_BACK;
int menu_mode, menu_rules, menu_level, menu_stones;
int menu_counts, menu_speed;

namespace {

constexpr int VALUE_X = 130;
constexpr int MESSAGE_X = 140;
constexpr int MESSAGE_Y = 100;

void show_message(const char *text, uint32_t colour)
{
    draw_options_menu();
    draw_text_on_backdrop(MESSAGE_X, MESSAGE_Y, text, colour);
    flip_screen();
}

void show_message_for_a_second(const char *text, uint32_t colour)
{
    show_message(text, colour);
    platform.pause_us(1000000);
}

void mode_value(char *text, size_t size)
{
    snprintf(text, size, "%s",
             menu_mode == MODE_HUMAN_CPU     ? "Human vs CPU"
             : menu_mode == MODE_HUMAN_HUMAN ? "Human vs Human"
                                             : "CPU vs CPU");
}

void rules_value(char *text, size_t size)
{
    snprintf(text, size, "%s", menu_rules == RULES_AWARI ? "Awari" : "Mancala");
}

void stones_value(char *text, size_t size)
{
    snprintf(text, size, "%d", menu_stones);
}

void level_value(char *text, size_t size)
{
    if (menu_level == LEVEL_MASTER)
        snprintf(text, size, "Master");
    else
        snprintf(text, size, "%d", menu_level);
}

void sound_value(char *text, size_t size)
{
    if (sound_volume == VOLUME_OFF)
        snprintf(text, size, "Off");
    else
        snprintf(text, size, "%d", (int)sound_volume);
}

void counts_value(char *text, size_t size)
{
    snprintf(text, size, "%s", menu_counts ? "On" : "Off");
}

void speed_value(char *text, size_t size)
{
    snprintf(text, size, "%s",
             menu_speed == SPEED_FAST ? "Fast" : menu_speed == SPEED_INSTANT ? "Instant" : "Normal");
}

void screenshot_value(char *text, size_t size)
{
    snprintf(text, size, "%d", (int)game_state.screenshot_no);
}

// The picture shows the game screen, drawn here and saved before the menu is
// drawn again. A failed save is told on the options screen, which stays.
bool save_screenshot(uint32_t *)
{
    apply_menu_settings();
    draw_game();
    if (take_screenshot())
        return true;
    show_message_for_a_second("Can't save file !", map_rgb(255, 0, 0));
    return false;
}

bool show_help(uint32_t *held_buttons)
{
    help_viewer();
    *held_buttons = 0;
    return false;
}

bool start_new_game(uint32_t *)
{
    apply_menu_settings();
    new_game();
    return true;
}

bool resign(uint32_t *)
{
    resign_game();
    apply_menu_settings();
    return true;
}

bool back_to_game(uint32_t *)
{
    apply_menu_settings();
    return true;
}

bool save_settings(uint32_t *)
{
    apply_menu_settings();
    if (save_config() == 0)
        show_message_for_a_second("File saved !", map_rgb(255, 255, 0));
    else
        show_message_for_a_second("Can't save file !", map_rgb(255, 0, 0));
    return false;
}

bool exit_program(uint32_t *)
{
    confirm_exit();
    return false;
}

} // namespace

// Label, row, colour, value and its width, stepper, action, once per press, hit box.
// Gaps after the screenshot, help and save-config lines set the groups apart.
menu_item menu_items[MENU_ITEM_COUNT] = {
    {"Game mode       : ", 15, 192, 192, 192, mode_value, 15,
     step_mode, nullptr, false, 0, 0, 0, 0},
    {"Game rules      : ", 25, 192, 192, 192, rules_value, 8,
     toggle_rules, nullptr, false, 0, 0, 0, 0},
    {"Initial stones  : ", 35, 192, 192, 192, stones_value, 4,
     step_stones, nullptr, false, 0, 0, 0, 0},
    {"Level           : ", 45, 192, 192, 192, level_value, 6,
     step_level, nullptr, false, 0, 0, 0, 0},
    {"Save Screenshot : ", 55, 192, 192, 192, screenshot_value, 4,
     nullptr, save_screenshot, false, 0, 0, 0, 0},
    {"Help", 75, 0, 255, 0, nullptr, 0,
     nullptr, show_help, false, 0, 0, 0, 0},
    {"New game", 95, 192, 192, 192, nullptr, 0,
     nullptr, start_new_game, false, 0, 0, 0, 0},
    {"Resign game", 105, 192, 192, 192, nullptr, 0,
     nullptr, resign, false, 0, 0, 0, 0},
    {"Back to game", 115, 192, 192, 192, nullptr, 0,
     nullptr, back_to_game, false, 0, 0, 0, 0},
    {"Save config", 125, 192, 192, 192, nullptr, 0,
     nullptr, save_settings, true, 0, 0, 0, 0},
    {"Exit", 145, 255, 0, 0, nullptr, 0,
     nullptr, exit_program, false, 0, 0, 0, 0},
    {"Sound           : ", 165, 192, 192, 192, sound_value, 4,
     step_sound, nullptr, false, 0, 0, 0, 0},
    // How the game screen shows the play, in the free rows under the design's.
    {"Counts          : ", 175, 192, 192, 192, counts_value, 3,
     toggle_counts, nullptr, false, 0, 0, 0, 0},
    {"Speed           : ", 185, 192, 192, 192, speed_value, 7,
     step_speed, nullptr, false, 0, 0, 0, 0},
};

namespace {

// Acts on the highlighted item; returns 1 when the menu is to be left.
int activate_item(int direction, uint32_t *prev_buttons)
{
    const menu_item &item = menu_items[menu_selected];
    if (item.step) {
        item.step(direction);
        play_sound(SOUND_MENU_CHOOSE); // after the step, so a new volume is heard
        return 0;
    }
    play_sound(SOUND_MENU_CHOOSE);
    return item.act && item.act(prev_buttons) ? 1 : 0;
}

// The stylus highlights the item under it; a tap also activates it, stepping a
// value up on the right half of the item and down on the left half.
// Returns -1 when the sample was not a tap on an item, else what activation returned.
int handle_touch(const input_sample *sample, uint32_t *prev_buttons)
{
    for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
        int half = menu_hit(&menu_items[i], sample);
        if (!half)
            continue;
        menu_selected = i;
        if (sample->touch & TOUCH_TAP)
            return activate_item(half, prev_buttons);
        return -1;
    }
    return -1;
}

// Returns 1 when the menu is to be left. Left and right only step values, so
// that a stray press never starts, resigns or leaves anything; a held X or B2
// repeats on values but saves the configuration once per press.
int handle_buttons(uint32_t buttons, bool repeated, uint32_t *prev_buttons)
{
    if (buttons == BTN_RIGHT || buttons == BTN_LEFT) {
        if (!menu_items[menu_selected].step)
            return 0;
        return activate_item(buttons == BTN_RIGHT ? +1 : -1, prev_buttons);
    }
    if (buttons == BTN_B2 || buttons == BTN_X) {
        if (repeated && menu_items[menu_selected].once_per_press)
            return 0;
        return activate_item(0, prev_buttons);
    }
    if (buttons & BTN_UP) {
        menu_selected = menu_selected > 0 ? menu_selected - 1 : MENU_ITEM_COUNT - 1;
    } else if (buttons & BTN_DOWN) {
        menu_selected = menu_selected < MENU_ITEM_COUNT - 1 ? menu_selected + 1 : 0;
    } else if (buttons & BTN_B0) {
        return 1; // leaves without applying the working copies
    } else if (buttons & BTN_MENU) {
        apply_menu_settings();
        return 1;
    }
    return 0;
}

void leave_menu()
{
    drain_input();
    for (int i = 0; i < 2; ++i) {
        clear_screen(map_rgb(0, 0, 0));
        flip_screen();
    }
}

} // namespace

void set_item_box(menu_item *item, int x, int y, int height)
{
    item->x1 = x;
    item->y1 = y + 1;
    item->x2 = x + font_width * (int)strlen(item->label) + 12;
    item->y2 = y + height - 2;
}

int menu_hit(const menu_item *item, const input_sample *sample)
{
    const int x = sample->touch_x;
    const int y = sample->touch_y;
    if (x < item->x1 || x > item->x2 || y < item->y1 || y > item->y2)
        return 0;
    return x > (item->x1 + item->x2) / 2 ? 1 : -1;
}

void draw_options_menu()
{
    draw_background_picture();
    for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
        menu_item &item = menu_items[i];
        const uint32_t colour = i == menu_selected ? map_rgb(0, 255, 255)
                                                   : map_rgb(item.red, item.green, item.blue);
        draw_text_on_backdrop(10, item.y, item.label, colour);
        set_item_box(&item, 10, item.y, 10);
        // A setting is tapped on its halves, so its box takes in the value column too.
        if (item.step)
            item.x2 = VALUE_X + font_width * item.value_width - 1;
        if (item.value) {
            char value[32];
            item.value(value, sizeof value);
            pad_text(value, item.value_width);
            draw_text_on_backdrop(VALUE_X, item.y, value, colour);
        }
    }
}

// The steppers wrap at both ends and bring any out-of-range value back into range.
void step_mode(int direction)
{
    if (direction > 0)
        menu_mode = menu_mode < MODE_CPU_CPU ? menu_mode + 1 : MODE_HUMAN_CPU;
    else
        menu_mode = menu_mode > MODE_HUMAN_CPU ? menu_mode - 1 : MODE_CPU_CPU;
}

void step_stones(int direction)
{
    if (direction > 0)
        menu_stones = menu_stones < STONES_HIGHEST ? menu_stones + 1 : STONES_LOWEST;
    else
        menu_stones = menu_stones > STONES_LOWEST ? menu_stones - 1 : STONES_HIGHEST;
}

void step_level(int direction)
{
    if (direction > 0)
        menu_level = menu_level < LEVEL_MASTER ? menu_level + 1 : LEVEL_LOWEST;
    else
        menu_level = menu_level > LEVEL_LOWEST ? menu_level - 1 : LEVEL_MASTER;
}

void step_sound(int direction)
{
    if (direction > 0)
        set_volume(sound_volume < VOLUME_HIGHEST ? sound_volume + 1 : VOLUME_OFF);
    else
        set_volume(sound_volume > VOLUME_OFF ? sound_volume - 1 : VOLUME_HIGHEST);
}

void toggle_rules(int)
{
    menu_rules = (menu_rules == RULES_AWARI || menu_rules == RULES_MANCALA) ? 1 - menu_rules
                                                                              : RULES_AWARI;
}

void toggle_counts(int)
{
    menu_counts = !menu_counts;
}

void step_speed(int direction)
{
    if (direction > 0)
        menu_speed = menu_speed >= SPEED_NORMAL && menu_speed < SPEED_INSTANT ? menu_speed + 1
                                                                                : SPEED_NORMAL;
    else
        menu_speed = menu_speed > SPEED_NORMAL && menu_speed <= SPEED_INSTANT ? menu_speed - 1
                                                                                : SPEED_INSTANT;
}

// A new mode or level plays on in the running game; new rules or stones need a new board.
void apply_menu_settings()
{
    const bool board_changed = game_state.game_rules != menu_rules ||
                               game_state.init_stones != menu_stones;
    game_state.game_mode = menu_mode;
    game_state.game_rules = menu_rules;
    game_state.level = menu_level;
    game_state.init_stones = menu_stones;
    game_view.show_counts = menu_counts;
    game_view.speed = menu_speed;
    if (board_changed)
        new_game();
}

void confirm_exit()
{
    show_message("press X to confirm !", map_rgb(255, 0, 0));
    drain_input();
    input_sample sample;
    wait_input(&sample);
    if (sample.buttons & BTN_X)
        quit_program(0);
    drain_input();
}

void options_menu()
{
    drain_input();
    menu_mode = game_state.game_mode;
    menu_rules = game_state.game_rules;
    menu_level = game_state.level;
    menu_stones = game_state.init_stones;
    menu_counts = game_view.show_counts;
    menu_speed = game_view.speed;
    uint32_t prev_buttons = 0;
    uint32_t prev_us = 0;
    input_sample sample;
    for (;;) {
        draw_options_menu();
        flip_screen();
        const uint32_t held_before = prev_buttons;
        const int selected_before = menu_selected;
        wait_menu_sample(&sample, &prev_buttons, &prev_us);
        int leave = handle_touch(&sample, &prev_buttons);
        if (leave < 0)
            leave = handle_buttons(sample.buttons, sample.buttons == held_before, &prev_buttons);
        if (menu_selected != selected_before)
            play_sound(SOUND_MENU_MOVE);
        if (leave) {
            leave_menu();
            return;
        }
    }
}
