// The game screen as the rules' observer: what the player sees of a move.
#pragma once

// Installs the observer that gives every sown stone and capture a frame of
// its own (drawn, presented, then held 300 ms), draws the counted game and
// holds the screen 1.5 s before the computer moves.
void show_play_on_screen();
