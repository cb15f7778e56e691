// The repeat rule that the options menu and the help pager share.
#pragma once

#include <cstdint>

struct input_sample;

// Polls until a sample is worth acting on, with the repeat rule that the menu
// and the help pager share: any stylus activity at once, a new button mask at
// once, an unchanged one (also none) again after more than 150000 us. A sample
// returned for the stylus alone carries no buttons, so a resting stylus never
// hurries the repeat of a held button.
void wait_menu_sample(input_sample *sample, uint32_t *prev_buttons, uint32_t *prev_us);
