// The options screen: settings, actions, and the way out of the program.
#pragma once

struct input_sample;

struct menu_item {
    const char *label;
    int x1, y1, x2, y2; // hit box, edges included
};

extern menu_item menu_items[11];
extern int menu_selected;
extern int menu_mode, menu_rules, menu_level, menu_stones;

void options_menu();
void draw_options_menu();
int menu_hit(const menu_item *item, const input_sample *sample);
void step_mode(int direction);
void step_stones(int direction);
void step_level(int direction);
void toggle_rules(int direction);
void apply_menu_settings();
void confirm_exit();
void set_item_box(menu_item *item, int x, int y, int height);
