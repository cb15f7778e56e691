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

extern menu_box menu_boxes[MENU_ROOM];
extern int menu_selected;
// Where a row stands: the rows follow one another 10 pixels apart from y 15,
// a gap before those that ask for one, and once they would pass the bottom of
// the screen they go on at the top of the next page, the last line of every
// page then telling the pages. The page shown is the highlighted row's.
struct menu_place {
    int page; // from 0
    int y;    // its text row on that page
};
menu_place menu_row_place(int row);
// Lays out `count` rows so, by whether each asks for a gap above it; returns
// the number of pages.
int lay_out_menu(const bool *gap_above, int count, menu_place *places);
int menu_page_count();
// The line that tells the pages, when there are several; a tap on it shows the next.
extern menu_box menu_page_box;
const int MENU_PAGE_LINE_Y = 215;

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
