// The program's start: the platform (SDL), the splash, the settings, the game loop; and the
// hand-back to the handheld's menu when the program ends.
#pragma once

void start_program();
int init_system();
// The default settings, overridden by the configuration file, the game screen
// installed as the rules' observer, and a new game.
int set_defaults();
void show_splash();
void return_to_launcher();
