// The help pager: draws a page, then scrolls by buttons, stylus strips and swipes.
#include "ui/help_viewer.h"

#include <cstdio>

#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "input/input.h"
#include "ui/options_menu.h"

namespace {

constexpr int TOP_STRIP_END = 19;      // stylus held at y 0..19 scrolls back a line
constexpr int BOTTOM_STRIP_START = 221; // and at y 221 and below forward a line

void draw_help_page()
{
    draw_help_picture();
    const uint32_t colour = map_rgb(0, 255, 255);
    for (int r = 0; r < HELP_ROWS; ++r) {
        const int line = help_top + r;
        char row[512];
        snprintf(row, sizeof row, "%s", line < help_line_count ? help_lines[line] : "");
        pad_text(row, HELP_COLUMNS);
        draw_text_on_backdrop(0, 10 * r, row, colour);
    }
    flip_screen();
}

// Returns 1 when the stylus chose a movement, even one that its rule refused.
int handle_stylus(const input_sample *sample)
{
    const int held = sample->touch & TOUCH_DOWN;
    if (sample->touch_y >= BOTTOM_STRIP_START) {
        if (held)
            help_line_down();
        return held;
    }
    if (sample->touch_y <= TOP_STRIP_END) {
        if (held)
            help_line_up();
        return held;
    }
    if (sample->touch & (SWIPE_UP | SWIPE_LEFT)) {
        help_page_back();
        return 1;
    }
    if (sample->touch & (SWIPE_DOWN | SWIPE_RIGHT)) {
        help_page_forward();
        return 1;
    }
    return 0;
}

} // namespace

void help_viewer()
{
    drain_input();
    if (help_line_count <= 0)
        load_help_text();
    uint32_t prev_buttons = 0;
    uint32_t prev_us = 0;
    input_sample sample;
    for (;;) {
        draw_help_page();
        wait_menu_sample(&sample, &prev_buttons, &prev_us);
        if (handle_stylus(&sample))
            continue;
        const uint32_t buttons = sample.buttons;
        if (buttons & BTN_MENU) {
            drain_input();
            return;
        }
        if (buttons & BTN_UP)
            help_line_up();
        else if (buttons & BTN_DOWN)
            help_line_down();
        else if (buttons & BTN_LEFT)
            help_page_back();
        else if (buttons & BTN_RIGHT)
            help_page_forward();
    }
}
