// The game in play: its line of moves from where it began (the one record of
// the game) and what the players see of it beyond the board. The program owns
// one and attaches it at start-up; the game's operations (play_move,
// new_game, end_game, undo_turn...) act on the attached one, and game_state
// shows its current position.
//
// Every change goes through the operations here: a move, the end, a
// resignation, a new game, taking turns back and playing them again. Each
// step of a move is told to the game's observers (the screen's, then the
// keeper) as it happens, after game_state shows the position it reached, so
// what the screen draws is the board as sown; the event line's turn is noted
// step by step as well.
#pragma once

#include <stdint.h>
#include <vector>

#include "rules/game_line.h"
#include "rules/move_notes.h"
#include "rules/play_observer.h"

// What the line does not hold but the player saw when a point of it was
// reached: the cursors, and who was to move, so that undo finds where the
// turns begin without playing the line through.
struct line_mark {
    int32_t cursor[2];
    int32_t player;
};

// The hint's mark, set when a player asks for a hint: the game screen frames
// the hinted pit and writes its worth under the score while that side is to
// move in a running game. The position's next change takes it away.
struct hint_mark {
    int32_t side;   // whose turn the hint was given in; -1 when there is none
    int32_t column; // screen column of the hinted pit
    int32_t worth;  // final score difference expected for that side
    int32_t exact;  // 1 when the worth is proven
};

// The worth of every legal pit, shown by the mover's row while the position it
// was given for stands; the position's next change takes it away.
struct worths_mark {
    int32_t side;       // whose pits; -1 when none are shown
    int32_t shown[6];   // by screen column: 1 for a legal pit with a worth
    int32_t worth[6];   // final score difference expected for that side
    int32_t exact[6];   // 1 when the worth is proven
};

struct live_game {
    game_line line;
    std::vector<line_mark> marks; // marks[k]: when the first k moves were in effect
    int32_t last_pit[2];          // pit each side played last, -1 before its first move
    int32_t last_side;            // side that made the latest move, -1 before any
    turn_note latest_turn;        // the event line's turn, noted as it is played
    hint_mark hint;
    worths_mark worths;
    const char *notice;           // a word for the player on the event line, until the next change
    long master_budget;           // nodes the master may search for a move or hint; 0: its own
    play_observer observer;       // where the game is shown; hooks may be null
    play_observer keeper;         // where the game is kept; told after the observer
};

// The game the operations act on from now on. The program attaches its own
// once at start-up, before anything else touches the game.
void attach_live_game(live_game &game);
live_game &game_in_play();

// A new game with the settings' rules and stones (game_state); in "Human vs
// CPU" the human plays the side chosen (human_side: SOUTH, moving first, at
// first) and the computer the other. Returns 0.
int new_game();
// 1 when the computer is to move: the game in play says who is to move and
// whether it goes on, the mode and the computer's side whose turn that is.
int cpu_to_move();
// Seats the players of a game about to begin: in "Human vs CPU" the human
// takes the side chosen and the computer the other.
void seat_players();
// A new game on the attached game under these rules with `stones` in every
// pit, SOUTH to move, both cursors at the left, nothing played.
void live_new_game(int rules, int stones);
// A new game whose line begins at `start` (any position the rules can play
// from, its line of positions kept so the repetition rule still counts them).
void live_new_game_at(int rules, int stones, const position &start);
// The line kept from an earlier run becomes the game, as far as it was
// played (the moves taken back stay to be played again).
void live_take_up(const game_line &line);

// Plays `pit` for the side to move, each step shown as it happens. 1 when
// played; 0, with nothing changed, when the rules refuse it or the game is done.
int live_play(int pit);
// The side to move gives up: the game is resigned, to be counted by live_finish.
int live_resign();
// Counts a game that is done (no legal move, a third repetition, a
// resignation) once; 1 when it was counted now.
int live_finish();

// Back one whole turn, or forward one, without animation: the board, stores,
// side to move, cursors and the latest turn become those of that point of the
// line. One undo goes back one whole turn, as the game `mode` seats the
// players: in "Human vs CPU" to the human's previous turn (the replies of the
// computer, which plays `cpu_side`, go with the move they answered), in
// "Human vs Human" one move; in "CPU vs CPU" there is nothing to take back.
// 1 when the game changed, else 0.
int undo_turn(int mode, int cpu_side);
int redo_turn(int mode, int cpu_side);

// The game's observers (the screen's, then the keeper) are told that the
// computer is about to choose its move, or that end_game has counted the game.
void tell_cpu_thinking();
void tell_game_ended();

// game_state shows `p`: its pits, stores, side to move and how it stands.
void show_position(const position &p);

// The hint's mark and the pits' worths go (the position changed, or a move begins).
void clear_hint();
