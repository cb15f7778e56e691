// The program's start: the platform (SDL), the splash, the settings, the game loop; and the
// hand-back to the handheld's menu when the program ends.
#pragma once

void start_program();
int init_system();
// The default settings, overridden by the configuration file, the game screen
// and the keeping of the game on the card installed as the game's observers,
// and a new game (or the game kept from the last run).
int set_defaults();
void show_splash();
void return_to_launcher();
