// The game screen as the rules' observer: what the player sees and hears of a move.
#pragma once

// Installs the observer that gives every sown stone and capture a frame of
// its own (drawn, presented, sounded, then held 300 ms), sounds every other
// step as it happens, draws the counted game and
// holds the screen 1.5 s before the computer moves.
void show_play_on_screen();
