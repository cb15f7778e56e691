// What the screens call the buttons, so that a legend names what the player
// holds: on the handheld the labels printed by its buttons, as the help names
// them; on a desktop the first key the key table gives each button.
#pragma once

// The two namings of a JOY_* button; "?" for a number no screen uses.
const char *handheld_button_name(int button);
const char *desktop_key_name(int button);

// This build's naming. A test may set the other, to hold both builds'
// legends to the screen.
extern const char *(*button_name)(int button);
