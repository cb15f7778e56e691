// The options screen: settings, actions, and the way out of the program. Its
// rows are the table of ui/option_rows.h.
#pragma once

#include <stdint.h>

#include "ui/option_rows.h"

struct input_sample;

// Where a row answers the stylus, edges included; set when the menu is drawn.
struct menu_box {
    int x1, y1, x2, y2;
};

extern menu_box menu_boxes[MENU_ITEM_COUNT];
extern int menu_selected;

void options_menu();
void draw_options_menu();
// 0 when the stylus misses the box; inside it +1 on the right half, -1 on the left.
int menu_hit(const menu_box *box, const input_sample *sample);
// Steps the setting of row `item` up (direction > 0) or down: its working
// value, or the setting itself when it applies at once.
void step_item(int item, int direction);
void apply_menu_settings();
void confirm_exit();
void set_item_box(menu_box *box, const char *label, int x, int y, int height);
