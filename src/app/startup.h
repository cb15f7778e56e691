// The program's start: SDL, the splash, the settings, the game loop; and the
// hand-back to the handheld's menu when the program ends.
#pragma once

void start_program();
int init_system();
void show_splash();
void return_to_launcher();
