// Each handheld button as the help names it (the buttons' own labels), for the
// tests that hold the help's and the README's lists of keys to the key table.
#pragma once

#include <string>

#include "platform/joy_buttons.h"

inline std::string button_word(int button)
{
    switch (button) {
    case JOY_UP: return "UP";
    case JOY_DOWN: return "DOWN";
    case JOY_LEFT: return "LEFT";
    case JOY_RIGHT: return "RIGHT";
    case JOY_UP_LEFT: return "UP-LEFT";
    case JOY_UP_RIGHT: return "UP-RIGHT";
    case JOY_DOWN_LEFT: return "DOWN-LEFT";
    case JOY_DOWN_RIGHT: return "DOWN-RIGHT";
    case JOY_X: return "X";
    case JOY_B0: return "B0";
    case JOY_B2: return "B2";
    case JOY_B3: return "B3";
    case JOY_B4: return "B4";
    case JOY_B5: return "B5";
    case JOY_MENU: return "MENU";
    case JOY_SELECT: return "SELECT";
    case JOY_VOLUME_UP: return "louder";
    case JOY_VOLUME_DOWN: return "softer";
    case JOY_WORTHS: return "worths";
    default: return "?";
    }
}
