/*
 * Turns a button number into display text by a linear search of one of two tables; the build picks
 * which search the shared pointer starts on.
 */
#include "platform/button_names.h"

#include <cstddef>

#include "platform/joy_buttons.h"
#include "platform/key_table.h"

namespace {

struct button_label {
    int button;
    const char *name;
};

// The handheld's buttons as the help names them.
const button_label HANDHELD_LABELS[] = {
    {JOY_UP, "Up"},       {JOY_DOWN, "Down"},   {JOY_LEFT, "Left"}, {JOY_RIGHT, "Right"},
    {JOY_X, "X"},         {JOY_B0, "B0"},       {JOY_B2, "B2"},     {JOY_B3, "B3"},
    {JOY_B4, "B4"},       {JOY_B5, "B5"},       {JOY_MENU, "MENU"}, {JOY_SELECT, "SELECT"},
};

const char UNKNOWN[] = "?";

} // namespace

const char *handheld_button_name(int button)
{
    for (size_t i = 0; i < sizeof HANDHELD_LABELS / sizeof HANDHELD_LABELS[0]; ++i)
        if (HANDHELD_LABELS[i].button == button)
            return HANDHELD_LABELS[i].name;
    // Buttons 6, 7, 10 and 15 to 21 have no label above, so they end here.
    return UNKNOWN;
}

const char *desktop_key_name(int button)
{
    // Several keys can share a button, so row order decides: JOY_B0 gives "Backspace", not the
    // later "Z".
    for (int i = 0; i < KEY_TABLE_SIZE; ++i)
        if (KEY_TABLE[i].button == button)
            return KEY_TABLE[i].name;
    return UNKNOWN;
}

#ifdef MANCALA_HANDHELD
const char *(*button_name)(int) = handheld_button_name;
#else
const char *(*button_name)(int) = desktop_key_name;
#endif
