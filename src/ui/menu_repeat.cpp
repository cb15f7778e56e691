#include "ui/menu_repeat.h"

#include "input/input.h"

namespace {

const uint32_t REPEAT_US = 150000;

} // namespace

void wait_menu_sample(input_sample *sample, uint32_t *prev_buttons, uint32_t *prev_us)
{
    for (;;) {
        sample_input(sample);
        rest_if_quiet();
        // Nothing held repeats nothing: only a held mask comes back every 150 ms,
        // so a menu left alone is not drawn again and again.
        const bool repeats = sample->buttons && sample->time_us - *prev_us > REPEAT_US;
        if (sample->buttons != *prev_buttons || repeats) {
            *prev_buttons = sample->buttons;
            *prev_us = sample->time_us;
            return;
        }
        if (sample->touch) {
            sample->buttons = 0; // held buttons are not due again yet
            return;
        }
    }
}
