// The game's sounds and the files that hold them, in the run folder's
// "sounds" folder. The tool that makes the files and the game that plays them
// both take the names from here.
#pragma once

const int SOUND_DROP = 0;        // a stone into a pit: one of the drop variants
const int SOUND_STORE = 1;       // a stone into a store
const int SOUND_CAPTURE = 2;     // stones taken from a pit
const int SOUND_EXTRA_TURN = 3;  // the mover moves again
const int SOUND_WON = 4;         // the human beat the computer
const int SOUND_LOST = 5;        // the computer beat the human
const int SOUND_DRAWN = 6;       // a draw against the computer
const int SOUND_GAME_OVER = 7;   // the end of a game with no computer, or two
const int SOUND_REFUSED = 8;     // a move the rules refuse
const int SOUND_MENU_MOVE = 9;   // the options' highlight moves
const int SOUND_MENU_CHOOSE = 10; // an option is stepped or chosen
const int SOUND_COUNT = 11;

// A long sowing alternates between these, so that it does not sound mechanical.
const int DROP_VARIANTS = 4;

// Files of the sounds above, SOUND_DROP's variants first; relative to the run folder.
const int SOUND_FILE_COUNT = SOUND_COUNT - 1 + DROP_VARIANTS;
const char *const SOUND_FILES[SOUND_FILE_COUNT] = {
    "sounds/drop1.wav",    "sounds/drop2.wav",     "sounds/drop3.wav",  "sounds/drop4.wav",
    "sounds/store.wav",    "sounds/capture.wav",   "sounds/extra.wav",  "sounds/won.wav",
    "sounds/lost.wav",     "sounds/drawn.wav",     "sounds/over.wav",   "sounds/refused.wav",
    "sounds/menu_move.wav", "sounds/menu_choose.wav"};

// Index in SOUND_FILES of a sound other than SOUND_DROP.
inline int sound_file_index(int sound)
{
    return sound - 1 + DROP_VARIANTS;
}

// The format of every file, and the one the mixer is opened with: 16-bit mono.
const int SOUND_RATE = 22050;
