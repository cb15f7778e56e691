// The repeat rule that the options menu and the help pager share.
#pragma once

#include <stdint.h>

struct input_sample;

// Polls until a sample is worth acting on: any stylus activity at once, a new
// button mask (also none, when the buttons come up) at once, an unchanged held
// mask again after more than 150000 us. No buttons held never repeats, so a
// screen left alone is not drawn again and again. A sample returned for the
// stylus alone carries no buttons, so a resting stylus never hurries the
// repeat of a held button.
void wait_menu_sample(input_sample *sample, uint32_t *prev_buttons, uint32_t *prev_us);
