#include "app/game_loop.h"

#include "app/history.h"
#include "app/hint.h"
#include "cpu/cpu_turn.h"
#include "gfx/board_geometry.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "input/input.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/sowing.h"
#include "ui/move_list.h"
#include "ui/options_menu.h"

namespace {

// A held mask acts again only this long after it was last accepted.
constexpr uint32_t REPEAT_US = 200000;

// After these the loop waits for every button to come up, so one press plays one move.
constexpr uint32_t FACE_BUTTONS = BTN_B3 | BTN_B2 | BTN_X | BTN_B0;
// Likewise one press takes back or plays again one turn.
constexpr uint32_t TURN_BUTTONS = BTN_B4 | BTN_B5;

void present_game()
{
    draw_game();
    draw_hint();
    flip_screen();
}

void take_back_turn(int (*step)())
{
    if (step())
        need_redraw = 1;
}

// The computer's move, played on the line like the human's.
int computer_move()
{
    const int column = cpu_pick_column();
    return column >= 0 && history_play(pit_of_cursor(column));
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

int tap_to_cursor(int x, int y)
{
    if (x < BOARD_LEFT || x >= column_left(BOARD_COLUMNS) || y < NORTH_ROW_TOP ||
        y >= BOARD_BOTTOM)
        return 0;
    const int column = (x - BOARD_LEFT) / PIT_SIZE;
    const int row = (y - NORTH_ROW_TOP) / PIT_SIZE; // 0 is NORTH's row, 1 SOUTH's
    if (row != (game_state.player == NORTH ? 0 : 1))
        return 0;
    game_state.cursor[game_state.player] = column;
    need_redraw = 1;
    return 1;
}

int human_move()
{
    if (game_state.game_over != GAME_PLAYING)
        return 0;
    const int played = !no_move_left() && history_play(pit_of_cursor(game_state.cursor[game_state.player]));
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
    return 1;
}

} // namespace

void game_loop()
{
    options_menu();
    // The game taken up at start-up goes on with its whole line.
    if (!history_take_resumed())
        history_start();
    uint32_t last_buttons = 0;
    uint32_t repeat_mask = 0;
    uint32_t repeat_time = 0;
    input_sample sample;
    for (;;) {
        if (screenshot_pending) {
            screenshot_pending = 0;
            // The screen still holds what the menu left; the picture must show the game.
            present_game();
            present_game();
            take_screenshot();
        }
        if (need_redraw) {
            need_redraw = 0;
            present_game();
        }
        if (cpu_to_move() && computer_move()) {
            present_game();
            if (game_state.game_mode == MODE_CPU_CPU)
                game_state.cpu_side = game_state.cpu_side ? 0 : 1;
            absorb_input();
            last_buttons = 0; // what is still held is silenced: no need to wait for it
        }
        // Counted and drawn once; a finished game is not drawn again every turn.
        if (no_move_left() && game_state.game_over != GAME_OVER) {
            history_end_game();
            need_redraw = 1;
        }
        if (need_redraw)
            continue;
        if ((last_buttons & (FACE_BUTTONS | TURN_BUTTONS)) && !cpu_to_move())
            drain_input();

        // The computer plays on at once, even after an extra turn: while it is
        // to move the loop looks at the input once, for MENU, and never waits.
        for (;;) {
            sample_input(&sample);
            rest_if_quiet();
            if (sample.buttons || sample.touch || cpu_to_move())
                break;
        }
        if (!sample.buttons && !sample.touch) {
            last_buttons = 0;
            continue;
        }

        last_buttons = sample.buttons;
        if (sample.buttons) {
            if (sample.buttons == repeat_mask && sample.time_us - repeat_time <= REPEAT_US)
                continue;
            repeat_mask = sample.buttons;
            repeat_time = sample.time_us;
        }

        const bool players_turn = !cpu_to_move();
        if (players_turn && (sample.touch & TOUCH_TAP) &&
            tap_to_cursor(sample.touch_x, sample.touch_y)) {
            last_buttons = play_for_human() ? 0 : BTN_X;
            continue;
        }
        if (sample.buttons & BTN_MENU) {
            options_menu();
            drop_typed_ahead();
            need_redraw = 1;
        } else if (sample.buttons & BTN_SELECT) {
            move_list_viewer(game_history.line);
            drop_typed_ahead();
            need_redraw = 1;
        } else if (!players_turn) {
            // The computer's side: no human input moves or plays for it.
        } else if (sample.buttons & (BTN_X | BTN_B2)) {
            if (play_for_human())
                last_buttons = 0;
        } else if (sample.buttons & BTN_B4) {
            take_back_turn(undo_turn);
        } else if (sample.buttons & BTN_B5) {
            take_back_turn(redo_turn);
        } else if (sample.buttons & BTN_B3) {
            give_hint();
        } else if (sample.buttons == BTN_LEFT) {
            cursor_left();
        } else if (sample.buttons == BTN_RIGHT) {
            cursor_right();
        }
    }
}
