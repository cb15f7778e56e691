// The desktop's keys and the handheld buttons they stand for, with each key's
// name as the help writes it; the keyboard map reads this table alone.
#pragma once

#include <SDL.h>

struct key_binding {
    SDLKey key;
    int button;       // JOY_*
    const char *name; // as the help names it
};

const int KEY_TABLE_SIZE = 34;
extern const key_binding KEY_TABLE[KEY_TABLE_SIZE];
