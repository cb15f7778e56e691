// The options screen: settings, actions, and the way out of the program.
#pragma once

#include <cstdint>

struct input_sample;

struct menu_item {
    const char *label;
    int x1, y1, x2, y2; // hit box, edges included
};

// Positions of the items on the screen, top to bottom.
constexpr int MENU_GAME_MODE = 0;
constexpr int MENU_GAME_RULES = 1;
constexpr int MENU_INITIAL_STONES = 2;
constexpr int MENU_LEVEL = 3;
constexpr int MENU_SCREENSHOT = 4;
constexpr int MENU_HELP = 5;
constexpr int MENU_NEW_GAME = 6;
constexpr int MENU_RESIGN = 7;
constexpr int MENU_BACK = 8;
constexpr int MENU_SAVE_CONFIG = 9;
constexpr int MENU_EXIT = 10;
constexpr int MENU_ITEM_COUNT = 11;

extern menu_item menu_items[MENU_ITEM_COUNT];
extern int menu_selected;
extern int menu_mode, menu_rules, menu_level, menu_stones;

void options_menu();
void draw_options_menu();
// 0 when the stylus misses the item's box; inside it +1 on the right half, -1 on the left.
int menu_hit(const menu_item *item, const input_sample *sample);
void step_mode(int direction);
void step_stones(int direction);
void step_level(int direction);
void toggle_rules(int direction);
void apply_menu_settings();
void confirm_exit();
void set_item_box(menu_item *item, int x, int y, int height);

