// The game's sounds through SDL_mixer. Everything else in the game calls these
// small functions; none of them ever fails loudly: without an audio device, or
// with a sound file missing or damaged, the game (or that sound) stays silent.
#pragma once

#include <stdint.h>

#include "platform/sound_files.h"

// The volume setting: Off, then five steps up to the loudest.
const int VOLUME_OFF = 0;
const int VOLUME_HIGHEST = 5;
const int VOLUME_DEFAULT = 3;

// Frames the device plays per buffer: 23 ms at 22050 Hz, so a sound starts
// within two buffers, well inside 50 ms of the frame it belongs to.
const int SOUND_BUFFER_FRAMES = 512;

// 0 to 5; the options and the configuration file read and write it.
extern int32_t sound_volume;

// Opens the audio device (the video is open by then) and loads every sound from
// the working directory. Returns 1 when sounds can play, 0 when the game stays silent.
int open_sound();
// Stops every sound and closes the device; called before SDL quits.
void close_sound();
// Starts a sound now (SOUND_*); a drop takes the next of its variants.
void play_sound(int sound);
// Sets the volume (brought into 0 to 5) and applies it at once; Off stops what sounds.
void set_volume(int level);
// One step louder (direction > 0) or softer, stopping at Off and at the loudest;
// a short sound lets the player hear the new level.
void step_volume(int direction);
