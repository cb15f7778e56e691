#include "app/game_loop.h"

#include "app/hint.h"
#include "cpu/cpu_turn.h"
#include "gfx/board_geometry.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "input/input.h"
#include "platform/sound.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/sowing.h"
#include "ui/move_list.h"
#include "ui/options_menu.h"

namespace {

// A held mask acts again only this long after it was last accepted.
const uint32_t REPEAT_US = 200000;

// After these the loop waits for every button to come up, so one press plays
// one move (and one W shows or hides the worths once).
const uint32_t FACE_BUTTONS = BTN_B3 | BTN_B2 | BTN_X | BTN_B0 | BTN_WORTHS;
// Likewise one press takes back or plays again one turn.
const uint32_t TURN_BUTTONS = BTN_B4 | BTN_B5;

void present_game()
{
    draw_game();
    flip_screen();
}

// Undo or redo, seating the players as the settings do.
void take_back_turn(int (*step)(int mode, int cpu_side))
{
    if (step(game_state.game_mode, game_state.cpu_side))
        need_redraw = 1;
}

// A take-back asked for while the computer was to move, carried out once it
// has moved (Human vs CPU: back to the human's previous turn).
bool undo_waiting;

void settle_waiting_undo()
{
    if (!undo_waiting || (game_state.game_mode == MODE_HUMAN_CPU && cpu_to_move()))
        return;
    undo_waiting = false;
    if (undo_turn(game_state.game_mode, game_state.cpu_side))
        need_redraw = 1;
    else
        play_sound(SOUND_REFUSED); // nothing to take back, or nobody to take it back for
}

} // namespace

void cursor_left()
{
    int32_t &column = game_state.cursor[game_state.player];
    column = column > 0 ? column - 1 : 5;
    need_redraw = 1;
}

void cursor_right()
{
    int32_t &column = game_state.cursor[game_state.player];
    column = column < 5 ? column + 1 : 0;
    need_redraw = 1;
}

namespace {

void cursor_to(int column)
{
    game_state.cursor[game_state.player] = column;
    need_redraw = 1;
}

} // namespace

int tap_to_cursor(int x, int y)
{
    if (!on_pits(x, y) || side_at(y) != game_state.player)
        return 0;
    cursor_to(column_at(x));
    return 1;
}

int human_move()
{
    if (game_state.game_over != GAME_PLAYING)
        return 0;
    const int played = try_move();
    if (!played)
        play_sound(SOUND_REFUSED); // an empty pit, or one the rules forbid now
    need_redraw = 1;
    return played;
}

namespace {

// A move blocks the loop while it is sown (and while the computer thinks):
// what the players pressed meanwhile is not for the board. Returns 1 when a
// move was played and the input absorbed.
int play_for_human()
{
    if (!human_move())
        return 0;
    absorb_input();
    take_back_was_absorbed(); // pressed during the player's own sowing: dropped with the rest
    return 1;
}

// The computer's turn, when it is to move: its move played and shown.
void computer_turn(loop_input &input)
{
    if (!cpu_to_move() || !cpu_turn())
        return;
    present_game();
    if (game_state.game_mode == MODE_CPU_CPU)
        game_state.cpu_side = game_state.cpu_side ? 0 : 1;
    absorb_input();
    input.last_buttons = 0; // what is still held is silenced: no need to wait for it
    if (take_back_was_absorbed())
        undo_waiting = true;
    settle_waiting_undo();
}

// Counted and drawn once; a finished game is not drawn again every turn.
void end_if_nobody_can_move()
{
    if (no_move_left() && game_state.game_over != GAME_OVER)
        end_game();
}

// One sample with something in it, polled until there is one; while the
// computer is to move it looks once, for MENU, and never waits: 0 then when
// nothing came.
int wait_for_sample(loop_input &input, input_sample *sample)
{
    if ((input.last_buttons & (FACE_BUTTONS | TURN_BUTTONS)) && !cpu_to_move())
        drain_input();
    for (;;) {
        sample_input(sample);
        rest_if_quiet();
        if (sample->buttons || sample->touch || cpu_to_move())
            break;
    }
    if (sample->buttons || sample->touch)
        return 1;
    input.last_buttons = 0;
    return 0;
}

} // namespace

loop_action read_action(loop_input &input, const input_sample &sample, bool players_turn,
                        int player)
{
    const loop_action nothing = {ACTION_NOTHING, 0};
    input.last_buttons = sample.buttons;
    if (sample.buttons) {
        if (sample.buttons == input.repeat_mask && sample.time_us - input.repeat_time <= REPEAT_US)
            return nothing;
        input.repeat_mask = sample.buttons;
        input.repeat_time = sample.time_us;
    }
    if (players_turn && (sample.touch & TOUCH_TAP) && on_pits(sample.touch_x, sample.touch_y) &&
        side_at(sample.touch_y) == player) {
        const loop_action play = {ACTION_PLAY_COLUMN, column_at(sample.touch_x)};
        return play;
    }
    // The computer's side: no human input moves or plays for it.
    const uint32_t b = sample.buttons;
    const int kind = (b & BTN_MENU)            ? ACTION_OPTIONS
                     : (b & BTN_SELECT)        ? ACTION_MOVE_LIST
                     : b == BTN_VOLUME_UP      ? ACTION_VOLUME_UP
                     : b == BTN_VOLUME_DOWN    ? ACTION_VOLUME_DOWN
                     : !players_turn           ? ((b & BTN_B4) ? ACTION_UNDO_LATER : ACTION_NOTHING)
                     : (b & (BTN_X | BTN_B2))  ? ACTION_PLAY
                     : (b & BTN_B4)            ? ACTION_UNDO
                     : (b & BTN_B5)            ? ACTION_REDO
                     : (b & BTN_B3)            ? ACTION_HINT
                     : b == BTN_WORTHS         ? ACTION_WORTHS
                     : b == BTN_LEFT           ? ACTION_CURSOR_LEFT
                     : b == BTN_RIGHT          ? ACTION_CURSOR_RIGHT
                                               : ACTION_NOTHING;
    const loop_action action = {kind, 0};
    return action;
}

int carry_out(const loop_action &action)
{
    switch (action.kind) {
    case ACTION_PLAY_COLUMN:
        cursor_to(action.column);
        return play_for_human();
    case ACTION_PLAY:
        return play_for_human();
    case ACTION_CURSOR_LEFT:
        cursor_left();
        break;
    case ACTION_CURSOR_RIGHT:
        cursor_right();
        break;
    case ACTION_UNDO:
        take_back_turn(undo_turn);
        break;
    case ACTION_REDO:
        take_back_turn(redo_turn);
        break;
    case ACTION_UNDO_LATER:
        undo_waiting = true;
        settle_waiting_undo();
        break;
    case ACTION_HINT:
        give_hint();
        break;
    case ACTION_WORTHS:
        toggle_worths();
        break;
    case ACTION_VOLUME_UP:
    case ACTION_VOLUME_DOWN:
        step_volume(action.kind == ACTION_VOLUME_UP ? +1 : -1);
        break;
    case ACTION_MOVE_LIST:
        move_list_viewer(game_in_play().line);
        drop_typed_ahead();
        need_redraw = 1;
        break;
    case ACTION_OPTIONS:
        options_menu();
        drop_typed_ahead();
        need_redraw = 1;
        break;
    }
    return 0;
}

void game_loop()
{
    // The game began at start-up (new, or taken up from the save), so a
    // resignation in these first options is a move of it.
    options_menu();
    loop_input input = {0, 0, 0};
    input_sample sample;
    for (;;) {
        if (need_redraw) {
            need_redraw = 0;
            present_game();
        }
        computer_turn(input);
        end_if_nobody_can_move();
        if (need_redraw || !wait_for_sample(input, &sample))
            continue;
        const loop_action action = read_action(input, sample, !cpu_to_move(), game_state.player);
        const int played = carry_out(action);
        // After a move the held buttons are silenced: no need to wait for them.
        if (played)
            input.last_buttons = 0;
        else if (action.kind == ACTION_PLAY_COLUMN)
            input.last_buttons = BTN_X;
    }
}
