// What the screens call the buttons, so that a legend names what the player
// holds: on the handheld the labels printed by its buttons, as the help names
// them; on a desktop the first key the key table gives each button.
#pragma once

// The name for a JOY_* button in this build; "?" for a number no screen uses.
const char *button_name(int button);

// The two namings, for a test to hold both builds' legends to the screen.
const char *handheld_button_name(int button);
const char *desktop_key_name(int button);
