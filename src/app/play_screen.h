// The game screen as the rules' observer: what the player sees and hears of a move.
#pragma once

struct play_step;
struct position;

// Installs the observer that gives every sown stone and capture a frame of
// its own (drawn, presented, sounded, then held 300 ms at normal speed, a
// third of that when fast, not at all when instant), sounds every other step
// as it happens, draws the counted game and holds the screen 1.5 s (likewise
// paced) before the computer moves.
void show_play_on_screen();

// Follows the latest turn of the live game for the event line, step by step.
void note_turn_step(const play_step &step, const position &now);
