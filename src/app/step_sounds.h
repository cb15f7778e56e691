// What a move sounds like: each step the rules report has its sound.
#pragma once

struct play_step;
struct position;

// Starts the sound of a step at once; the caller calls it as the step is shown.
// The end of a game sounds won, lost or drawn for the human playing the
// computer, and one neutral way when two humans or two computers played.
void play_step_sound(const play_step &step, const position &now);
