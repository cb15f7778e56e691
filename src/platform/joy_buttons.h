// The handheld's joystick button numbers, as SDL reports them for joystick 0.
// The analog stick drives buttons 11 to 18 as if they were real buttons, and
// on a desktop the keyboard stands in for them all.
#pragma once

const int JOY_B0 = 0;
const int JOY_X = 1;
const int JOY_B2 = 2;
const int JOY_B3 = 3;
const int JOY_B4 = 4;
const int JOY_B5 = 5;
// 6 and 7 are not used by the game.
const int JOY_MENU = 8;
const int JOY_SELECT = 9;
const int JOY_B10 = 10;
const int JOY_UP = 11;
const int JOY_DOWN = 12;
const int JOY_LEFT = 13;
const int JOY_RIGHT = 14;
const int JOY_UP_LEFT = 15;
const int JOY_UP_RIGHT = 16;
const int JOY_DOWN_LEFT = 17;
const int JOY_DOWN_RIGHT = 18;
// Beyond the handheld's buttons: on a desktop the + and - keys send these, to
// step the sound's volume.
const int JOY_VOLUME_UP = 19;
const int JOY_VOLUME_DOWN = 20;
// Likewise the W key: show or hide the worth of every legal pit.
const int JOY_WORTHS = 21;
// Buttons from this number up mean nothing to the game.
const int JOY_BUTTON_COUNT = 22;
