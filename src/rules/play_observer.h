// How a move reaches the screen: the rules report each step to an observer
// that the game installs (drawing, presenting, the pause that lets the player
// follow the stones, the computer's thinking pause). With no observer installed the rules play silently, so
// they, the search and self-play run with no screen and no pictures.
#pragma once

struct play_observer {
    // A stone went into a pit, or a capture emptied one. Stones dropped into a
    // store are not reported.
    void (*step_played)();
    // end_game has counted the game, or found it counted: the final position
    // is to be drawn (the game loop presents it).
    void (*game_ended)();
    // The computer is about to choose its move: the game lets the player see
    // that it thinks before the move is shown.
    void (*cpu_thinking)();
};

// All null at start.
extern play_observer rules_observer;

// Calls the installed observer, if any.
void report_step_played();
void report_game_ended();
void report_cpu_thinking();
