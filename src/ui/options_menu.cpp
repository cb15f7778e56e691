#include "ui/options_menu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "gfx/text_area.h"
#include "input/input.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/number_text.h"
#include "rules/rule_set.h"
#include "ui/board_editor.h"
#include "ui/config.h"
#include "ui/help_viewer.h"
#include "ui/level_strength.h"
#include "ui/list_colours.h"
#include "ui/menu_repeat.h"
#include "ui/past_games.h"

int menu_selected = MENU_BACK;
menu_box menu_boxes[MENU_ROOM];
menu_box menu_page_box;

namespace {

const int LABEL_X = 10;
const int VALUE_X = 130;
const int MESSAGE_X = 140;
const int STRENGTH_X = 172; // a column past the level's value
const int MESSAGE_Y = 100;
const int FIRST_ROW_Y = 15;
const int ROW_HEIGHT = 10;
const int NO_PAGE = -1;

const uint32_t NOTE_GREY = 160; // the words beside a value, and the page line

// Lays the rows out, all on one page or, `paged`, leaving every page's
// last line to the page line; returns the number of pages.
int lay_out_rows(const bool *gap_above, int count, bool paged, menu_place *places)
{
    // The lowest pixel row a row's text may reach.
    const int bottom = paged ? MENU_PAGE_LINE_Y - 1 : TEXT_AREA_BOTTOM;
    int page = 0, y = FIRST_ROW_Y;
    for (int row = 0; row < count; ++row) {
        const bool first_on_page = y == FIRST_ROW_Y;
        if (gap_above[row] && !first_on_page)
            y += ROW_HEIGHT;
        if (y + ROW_HEIGHT - 1 > bottom) {
            ++page;
            y = FIRST_ROW_Y;
        }
        places[row].page = page;
        places[row].y = y;
        y += ROW_HEIGHT;
    }
    return page + 1;
}

struct menu_layout {
    menu_place places[MENU_ROOM];
    int pages;
};

const menu_layout &layout()
{
    static menu_layout laid;
    static bool done = false;
    if (!done) {
        bool gaps[MENU_ROOM];
        for (int row = 0; row < MENU_ITEM_COUNT; ++row)
            gaps[row] = menu_items[row].gap_above;
        laid.pages = lay_out_menu(gaps, MENU_ITEM_COUNT, laid.places);
        done = true;
    }
    return laid;
}

int shown_page()
{
    return menu_row_place(menu_selected).page;
}

// The first row of a page.
int first_row_of(int page)
{
    for (int row = 0; row < MENU_ITEM_COUNT; ++row)
        if (menu_row_place(row).page == page)
            return row;
    return 0;
}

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

// What row `item` shows and steps: its working value, or the setting itself.
int32_t *value_of(int item)
{
    return has_working_value(menu_items[item]) ? &menu_values[item] : menu_items[item].setting.home;
}

void write_setting(const menu_setting &setting, int value)
{
    if (setting.set)
        setting.set(value);
    else
        *setting.home = value;
}

void value_text(int item, char *text, size_t size)
{
    const menu_setting setting = setting_in_context(item, menu_values);
    const int value = *value_of(item);
    const char *name = setting.name ? setting.name(value) : NULL;
    if (name)
        snprintf(text, size, "%s", name);
    else
        snprintf(text, size, "%d", value);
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

// The editor starts from the rule set and stones the options show; "Play
// from here" applies the options and starts the game there.
bool set_up_board(uint32_t *held_buttons)
{
    const menu_setting &rules_row = menu_items[MENU_GAME_RULES].setting;
    const int rules =
        rule_set_of(rules_row.read_as(menu_values[MENU_GAME_RULES]), menu_values[MENU_VARIANT]);
    const int stones = menu_values[MENU_INITIAL_STONES];
    position start;
    *held_buttons = 0;
    if (!board_editor(rules, stones, start))
        return false;
    apply_menu_settings();
    seat_players();
    live_new_game_at(rules, stones, start);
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

// Playing on from a past game goes back to the game; leaving the list, to the options.
bool show_past_games(uint32_t *held_buttons)
{
    game_line line;
    *held_buttons = 0;
    if (!past_games_screen(line))
        return false;
    apply_menu_settings(); // the mode and level chosen here play it
    play_on_from(line);
    return true;
}

bool exit_program(uint32_t *)
{
    confirm_exit();
    return false;
}

// Runs an action row; returns true when the menu is to be left.
bool run_action(int action, uint32_t *held_buttons)
{
    switch (action) {
    case ACTION_SCREENSHOT:
        return save_screenshot(held_buttons);
    case ACTION_HELP:
        return show_help(held_buttons);
    case ACTION_NEW_GAME:
        return start_new_game(held_buttons);
    case ACTION_RESIGN:
        return resign(held_buttons);
    case ACTION_BACK:
        return back_to_game(held_buttons);
    case ACTION_SET_UP:
        return set_up_board(held_buttons);
    case ACTION_SAVE_CONFIG:
        return save_settings(held_buttons);
    case ACTION_EXIT:
        return exit_program(held_buttons);
    case ACTION_PAST_GAMES:
        return show_past_games(held_buttons);
    default:
        return false;
    }
}

// Acts on the highlighted item; returns 1 when the menu is to be left.
int activate_item(int direction, uint32_t *prev_buttons)
{
    if (is_setting_row(menu_items[menu_selected])) {
        step_item(menu_selected, direction);
        play_sound(SOUND_MENU_CHOOSE); // after the step, so a new volume is heard
        return 0;
    }
    play_sound(SOUND_MENU_CHOOSE);
    return run_action(menu_items[menu_selected].action, prev_buttons) ? 1 : 0;
}

// The stylus highlights the item under it; a tap also activates it, stepping a
// value up on the right half of the item and down on the left half.
// Returns -1 when the sample was not a tap on an item, else what activation returned.
int handle_touch(const input_sample *sample, uint32_t *prev_buttons)
{
    if ((sample->touch & TOUCH_TAP) && menu_hit(&menu_page_box, sample)) {
        menu_selected = first_row_of((shown_page() + 1) % menu_page_count());
        return 0;
    }
    for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
        int half = menu_hit(&menu_boxes[i], sample);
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
        if (!is_setting_row(menu_items[menu_selected]))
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

int lay_out_menu(const bool *gap_above, int count, menu_place *places)
{
    const int pages = lay_out_rows(gap_above, count, false, places);
    return pages > 1 ? lay_out_rows(gap_above, count, true, places) : pages;
}

menu_place menu_row_place(int row)
{
    if (row < 0 || row >= MENU_ITEM_COUNT) {
        const menu_place nowhere = {NO_PAGE, 0};
        return nowhere;
    }
    return layout().places[row];
}

int menu_page_count()
{
    return layout().pages;
}

void set_item_box(menu_box *box, const char *label, int x, int y, int height)
{
    box->x1 = x;
    box->y1 = y + 1;
    box->x2 = x + font_width * (int)strlen(label) + 12;
    box->y2 = y + height - 2;
}

int menu_hit(const menu_box *box, const input_sample *sample)
{
    const int x = sample->touch_x;
    const int y = sample->touch_y;
    if (x < box->x1 || x > box->x2 || y < box->y1 || y > box->y2)
        return 0;
    return x > (box->x1 + box->x2) / 2 ? 1 : -1;
}

namespace {

const menu_box NO_BOX = {1, 1, 0, 0}; // never hit

// Beside "Game rules": the game its variant plays, when it is not the family's own.
void draw_rules_played(int y, int rules)
{
    if (rules_for(rules).family == rules)
        return;
    const std::string text = std::string("(") + rules_for(rules).name + ")";
    const int x = VALUE_X + font_width * menu_items[MENU_GAME_RULES].value_width;
    draw_text_on_backdrop(x, y, text.c_str(), map_rgb(NOTE_GREY, NOTE_GREY, NOTE_GREY));
}

void draw_page_line(int page)
{
    menu_page_box = NO_BOX;
    const int pages = menu_page_count();
    if (pages < 2)
        return;
    const std::string text = "Page " + number_text(page + 1) + " of " + number_text(pages) +
                             ", tap here for page " + number_text((page + 1) % pages + 1);
    draw_text_on_backdrop(LABEL_X, MENU_PAGE_LINE_Y, text.c_str(),
                          map_rgb(NOTE_GREY, NOTE_GREY, NOTE_GREY));
    set_item_box(&menu_page_box, text.c_str(), LABEL_X, MENU_PAGE_LINE_Y, ROW_HEIGHT);
}

} // namespace

void draw_options_menu()
{
    draw_background_picture();
    const int page = shown_page();
    for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
        const menu_item &item = menu_items[i];
        const menu_place place = menu_row_place(i);
        menu_boxes[i] = NO_BOX;
        if (place.page != page)
            continue;
        const uint32_t colour = i == menu_selected ? list_line_colour(true)
                                                   : map_rgb(item.red, item.green, item.blue);
        draw_text_on_backdrop(LABEL_X, place.y, item.label, colour);
        set_item_box(&menu_boxes[i], item.label, LABEL_X, place.y, ROW_HEIGHT);
        // A setting is tapped on its halves, so its box takes in the value column too.
        if (is_setting_row(item))
            menu_boxes[i].x2 = VALUE_X + font_width * item.value_width - 1;
        if (item.setting.home) {
            char value[32];
            value_text(i, value, sizeof value);
            pad_text(value, item.value_width);
            draw_text_on_backdrop(VALUE_X, place.y, value, colour);
        }
    }
    const int rules = rule_set_of(menu_items[MENU_GAME_RULES].setting.read_as(*value_of(MENU_GAME_RULES)),
                                  *value_of(MENU_VARIANT));
    if (menu_row_place(MENU_GAME_RULES).page == page)
        draw_rules_played(menu_row_place(MENU_GAME_RULES).y, rules);
    // Beside the level, how it scored against its neighbour under the rules shown.
    if (menu_row_place(MENU_LEVEL).page == page) {
        char strength[32];
        level_strength_text(rules, *value_of(MENU_LEVEL), strength, sizeof strength);
        draw_text_on_backdrop(STRENGTH_X, menu_row_place(MENU_LEVEL).y, strength,
                              map_rgb(NOTE_GREY, NOTE_GREY, NOTE_GREY));
    }
    draw_page_line(page);
}

void step_item(int item, int direction)
{
    const menu_setting setting = setting_in_context(item, menu_values);
    if (!has_working_value(menu_items[item]))
        write_setting(setting, step_value(setting, *value_of(item), direction));
    else if (setting.step)
        setting.step(direction);
    else
        step_working_value(item, direction);
}

// A new mode or level plays on in the running game; new rules or stones need a new board.
void apply_menu_settings()
{
    bool board_changed = false;
    for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
        const menu_setting &setting = menu_items[i].setting;
        if (!has_working_value(menu_items[i]))
            continue;
        if (setting.applies == APPLY_NEW_GAME && *setting.home != menu_values[i])
            board_changed = true;
        write_setting(setting, menu_values[i]);
    }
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
    for (int i = 0; i < MENU_ITEM_COUNT; ++i)
        if (has_working_value(menu_items[i]))
            menu_values[i] = *menu_items[i].setting.home;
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
