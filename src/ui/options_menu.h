// The options screen: settings, actions, and the way out of the program.
#pragma once

#include <cstddef>
#include <cstdint>

struct input_sample;

// One line of the options screen: how it looks, what it shows and what it does.
struct menu_item {
    const char *label;
    int y;                     // text row
    int red, green, blue;      // colour when not highlighted
    // Writes the value shown after the label; null when there is none.
    void (*value)(char *text, size_t size);
    int value_width;           // characters of the value column, padded with spaces
    // A setting: stepped by left and right, by a tap on either half, by X or B2.
    void (*step)(int direction);
    // An action, run by X, B2 or a tap; returns true when the menu is to be left.
    // It clears *held_buttons when it took the input so no press is held over.
    bool (*act)(uint32_t *held_buttons);
    bool once_per_press;       // a held X or B2 does not repeat it
    int x1, y1, x2, y2;        // hit box, edges included, set when the menu is drawn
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
// Items added later take free rows below "Exit", so the rows above keep their places.
constexpr int MENU_SOUND = 11;
constexpr int MENU_COUNTS = 12;
constexpr int MENU_SPEED = 13;
constexpr int MENU_ITEM_COUNT = 14;

extern menu_item menu_items[MENU_ITEM_COUNT];
extern int menu_selected;
extern int menu_mode, menu_rules, menu_level, menu_stones;
extern int menu_counts, menu_speed; // working copies of the view's settings

void options_menu();
void draw_options_menu();
// 0 when the stylus misses the item's box; inside it +1 on the right half, -1 on the left.
int menu_hit(const menu_item *item, const input_sample *sample);
void step_mode(int direction);
void step_stones(int direction);
void step_level(int direction);
void toggle_rules(int direction);
// Steps the sound's volume (Off, 1 to 5, wrapping) and applies it at once, so
// the player hears the new level; it is no working copy.
void step_sound(int direction);
void toggle_counts(int direction);
void step_speed(int direction);
void apply_menu_settings();
void confirm_exit();
void set_item_box(menu_item *item, int x, int y, int height);

