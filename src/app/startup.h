// The program's start and its only way out.
#pragma once

struct _SDL_Joystick;

extern _SDL_Joystick *joystick; // null when no joystick is present

void start_program();
int init_system();
void show_splash();
[[noreturn]] void quit_program(int status);
void return_to_launcher();
