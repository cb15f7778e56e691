// The help pager: draws a page, then scrolls by buttons, stylus strips and swipes.
#include "ui/help_viewer.h"

#include <cstdio>

#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "input/input.h"
#include "ui/menu_repeat.h"

namespace {

const int TOP_STRIP_END = 19;      // stylus held at y 0..19 scrolls back a line
const int BOTTOM_STRIP_START = 221; // and at y 221 and below forward a line
const uint32_t STRIP_STEP_US = 100000; // a resting stylus scrolls no faster than this

// When the stylus in a strip last scrolled; the first touch of a visit scrolls at once.
struct strip_clock {
    bool scrolled;
    uint32_t last_us;
};

// True when a stylus held in a strip may scroll another line now.
bool strip_step_due(strip_clock *clock, uint32_t now_us)
{
    if (clock->scrolled && now_us - clock->last_us < STRIP_STEP_US)
        return false;
    clock->scrolled = true;
    clock->last_us = now_us;
    return true;
}

// Returns 1 when the stylus chose a movement, even one that its rule or the
// strip's pace refused.
int handle_stylus(const text_pager &pager, const input_sample *sample, strip_clock *clock)
{
    const int held = sample->touch & TOUCH_DOWN;
    if (sample->touch_y >= BOTTOM_STRIP_START) {
        if (held && strip_step_due(clock, sample->time_us))
            pager_line_down(pager);
        return held;
    }
    if (sample->touch_y <= TOP_STRIP_END) {
        if (held && strip_step_due(clock, sample->time_us))
            pager_line_up(pager);
        return held;
    }
    if (sample->touch & (SWIPE_UP | SWIPE_LEFT)) {
        pager_page_back(pager);
        return 1;
    }
    if (sample->touch & (SWIPE_DOWN | SWIPE_RIGHT)) {
        pager_page_forward(pager);
        return 1;
    }
    return 0;
}

} // namespace

void draw_pager_page(const text_pager &pager)
{
    draw_help_picture();
    const uint32_t colour = map_rgb(0, 255, 255);
    for (int r = 0; r < HELP_ROWS; ++r) {
        const int line = *pager.top + r;
        char row[512];
        snprintf(row, sizeof row, "%s", line < pager.count ? pager.lines[line] : "");
        pad_text(row, HELP_COLUMNS);
        draw_text_on_backdrop(0, 10 * r, row, colour);
    }
    flip_screen();
}

void run_pager(const text_pager &pager, uint32_t leave_buttons)
{
    uint32_t prev_buttons = 0;
    uint32_t prev_us = 0;
    strip_clock strip = {false, 0};
    input_sample sample;
    for (;;) {
        draw_pager_page(pager);
        wait_menu_sample(&sample, &prev_buttons, &prev_us);
        if (handle_stylus(pager, &sample, &strip))
            continue;
        const uint32_t buttons = sample.buttons;
        if (buttons & leave_buttons) {
            drain_input();
            return;
        }
        if (buttons & BTN_UP)
            pager_line_up(pager);
        else if (buttons & BTN_DOWN)
            pager_line_down(pager);
        else if (buttons & BTN_LEFT)
            pager_page_back(pager);
        else if (buttons & BTN_RIGHT)
            pager_page_forward(pager);
    }
}

void help_viewer()
{
    drain_input();
    if (help_line_count <= 0)
        load_help_text();
    const text_pager pager = {help_lines, help_line_count, &help_top};
    run_pager(pager, BTN_MENU);
}
