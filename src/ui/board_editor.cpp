/*
 * Lets the player lay out a board and hands it back as a starting position. One board_setup holds
 * the whole edit, and board_editor loops over it: draw, wait for input, let a tap move the cursor,
 * then act on the buttons through the setup_ functions. Those change only that struct, and each
 * successful change clears the refusal so that an old reason does not linger on the screen.
 * Playing is allowed only once setup_playable accepts the layout; until then the caller's position
 * is untouched.
 */
#include "ui/board_editor.h"

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/board_geometry.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "gfx/text_area.h"
#include "input/input.h"
#include "platform/joy_buttons.h"
#include "platform/sound.h"
#include "rules/game_state.h"
#include "rules/move_notes.h"
#include "rules/number_text.h"
#include "rules/rule_set.h"
#include "ui/legend.h"
#include "ui/menu_repeat.h"

namespace {

const char NONE_LEFT[] = "None left to take";

// Turns a cursor place into the count it edits, as a reference so that the caller's change lands
// in the setup. The stores are dealt with first, since the row and column sums below hold for 0 to
// 11 only. Place 8, for one, is SOUTH's column 2; pit_in_column then gives its live pit number.
int &count_at(board_setup &setup, int place)
{
    if (place == SETUP_NORTH_STORE)
        return setup.store[NORTH];
    if (place == SETUP_SOUTH_STORE)
        return setup.store[SOUTH];
    const int side = place < 6 ? NORTH : SOUTH;
    return setup.pits[pit_in_column(side, place % 6)];
}

void refuse(board_setup &setup, const char *why)
{
    // A null reason clears the message; a long one is cut to the 47 characters that fit before the
    // closing zero.
    snprintf(setup.refusal, sizeof setup.refusal, "%s", why ? why : "");
}

// A game of these rules and stones holds no more, stores included.
void refuse_too_many(board_setup &setup)
{
    snprintf(setup.refusal, sizeof setup.refusal, "At most %d stones in all",
             setup_most_stones(setup));
}

// Why a game set up at `p` would be over before its first move: "South has
// no stones", "North cannot feed South", "South has 25 already".
std::string why_over(const position &p, const rule_set &rules)
{
    const int reason = reason_to_end(p, rules);
    if (reason != END_MAJORITY)
        return end_reason_text(reason, p.player, stones_in_row(p, p.player));
    // A majority ending also covers an even split, so equal stores are told apart first: 24 and 24
    // give "Both have 24 already", 25 and 20 name South.
    if (p.store[SOUTH] == p.store[NORTH])
        return "Both have " + number_text(p.store[SOUTH]) + " already";
    const int side = p.store[SOUTH] > p.store[NORTH] ? SOUTH : NORTH;
    return std::string(side_name(side)) + " has " + number_text(p.store[side]) + " already";
}

} // namespace

board_setup setup_at_start(int rules, int stones)
{
    board_setup setup = {};
    // Rules and stones go in before setup_restore_start, which reads setup.stones to lay out the
    // pits.
    setup.rules = rules;
    setup.stones = stones;
    setup.cursor = 6; // SOUTH's first pit
    setup_restore_start(setup);
    return setup;
}

int setup_most_stones(const board_setup &setup)
{
    return 12 * setup.stones;
}

int setup_stones(const board_setup &setup)
{
    int total = setup.store[SOUTH] + setup.store[NORTH];
    for (int pit = 0; pit < 12; ++pit)
        total += setup.pits[pit];
    return total;
}

void setup_move_cursor(board_setup &setup, int direction)
{
    // Adding SETUP_PLACES keeps the sum from going negative: left from place 0 gives (0 - 1 + 14)
    // % 14 = 13, SOUTH's store.
    setup.cursor = (setup.cursor + direction + SETUP_PLACES) % SETUP_PLACES;
    refuse(setup, NULL);
}

int setup_step_count(board_setup &setup, int direction)
{
    int &count = count_at(setup, setup.cursor);
    // The limit counts pits and stores together, so with 4 stones a pit the board is full at 48
    // and a stone must be taken away somewhere before another can be added.
    if (direction > 0 && setup_stones(setup) >= setup_most_stones(setup)) {
        refuse_too_many(setup);
        return 0;
    }
    if (direction < 0 && count == 0) {
        refuse(setup, NONE_LEFT);
        return 0;
    }
    refuse(setup, NULL);
    count += direction;
    return 1;
}

void setup_toggle_player(board_setup &setup)
{
    setup.player = setup.player == SOUTH ? NORTH : SOUTH;
    refuse(setup, NULL);
}

void setup_clear(board_setup &setup)
{
    for (int pit = 0; pit < 12; ++pit)
        setup.pits[pit] = 0;
    setup.store[SOUTH] = setup.store[NORTH] = 0;
    refuse(setup, NULL);
}

void setup_restore_start(board_setup &setup)
{
    const position start = start_position(setup.stones);
    for (int pit = 0; pit < 12; ++pit)
        setup.pits[pit] = start.pits[pit];
    setup.store[SOUTH] = start.store[SOUTH];
    setup.store[NORTH] = start.store[NORTH];
    setup.player = start.player;
    refuse(setup, NULL);
}

position setup_position(const board_setup &setup)
{
    return position_at(setup.pits, setup.store[SOUTH], setup.store[NORTH], setup.player);
}

int setup_playable(board_setup &setup)
{
    if (setup_stones(setup) > setup_most_stones(setup)) {
        refuse_too_many(setup);
        return 0;
    }
    const position p = setup_position(setup);
    const rule_set &rules = rules_for(setup.rules);
    if (game_can_begin_at(p, rules)) {
        refuse(setup, NULL);
        return 1;
    }
    const std::string why = "Not playable: " + why_over(p, rules);
    refuse(setup, why.c_str());
    return 0;
}

namespace {

// Under the stores: the legend, then why "Play from here" was refused.
const int LINE_X = 10;
const int LEGEND_Y = 194;
const int LINE_PITCH = 12;
const size_t LEGEND_ROWS = 3;
// One line below the last legend row: 194 + 12 * 3 = 230, so a longer legend is cut at LEGEND_ROWS
// rather than run into the reason.
const int REFUSAL_Y = LEGEND_Y + LINE_PITCH * (int)LEGEND_ROWS;

const legend_entry EDITOR_LEGEND[] = {
    {JOY_LEFT, JOY_RIGHT, "place"}, {JOY_UP, JOY_DOWN, "stones"}, {JOY_B3, -1, "side to play"},
    {JOY_B4, -1, "clear"},          {JOY_B5, -1, "start"},        {JOY_X, -1, "Play from here"},
    {JOY_B0, -1, "back"},
};
const int EDITOR_LEGEND_SIZE = (int)(sizeof EDITOR_LEGEND / sizeof EDITOR_LEGEND[0]);

uint32_t colour(int red, int green, int blue)
{
    return map_rgb(red, green, blue);
}

void draw_cursor_frame(int x, int y, int w, int h)
{
    const uint32_t cyan = colour(0, 255, 255);
    draw_rect(x, y, w, h, cyan);
    draw_rect(x + 1, y + 1, w - 2, h - 2, cyan);
}

void draw_setup(const board_setup &setup)
{
    draw_board_with(setup.pits, true);
    const uint32_t yellow = colour(255, 255, 0), white = colour(255, 255, 255),
                   grey = colour(208, 208, 208);
    char line[64];
    snprintf(line, sizeof line, "Set up board: %s, %d stones", rules_for(setup.rules).name,
             setup.stones);
    draw_text(10, 10, fit_text(line, columns_from(LINE_X)).c_str(), yellow);
    snprintf(line, sizeof line, "Stones %d of %d", setup_stones(setup), setup_most_stones(setup));
    draw_text(10, 20, line, white);
    if (setup.player == NORTH)
        draw_text(10, 30, "North to play", white);
    else
        draw_text(10, 30, "South to play", colour(0, 240, 240));

    // The stores as the score line shows them, each its own place for the cursor.
    snprintf(line, sizeof line, "North %02d", setup.store[NORTH]);
    draw_text(10, 180, line, white);
    snprintf(line, sizeof line, "South %02d", setup.store[SOUTH]);
    draw_text(70, 180, line, white);
    // The stores must be caught here, because the pit sums would put place 12 or 13 on SOUTH's
    // first two columns: 12 % 6 is 0 and 13 % 6 is 1.
    if (setup.cursor == SETUP_NORTH_STORE || setup.cursor == SETUP_SOUTH_STORE)
        draw_cursor_frame(setup.cursor == SETUP_NORTH_STORE ? 7 : 67, 178, 54, 13);
    else
        draw_cursor_frame(column_left(setup.cursor % 6) + 2,
                          row_top(setup.cursor < 6 ? NORTH : SOUTH) + 2, 45, 45);

    const std::vector<std::string> legend =
        legend_lines(EDITOR_LEGEND, EDITOR_LEGEND_SIZE, columns_from(LINE_X));
    for (size_t i = 0; i < legend.size() && i < LEGEND_ROWS; ++i)
        draw_text(LINE_X, LEGEND_Y + LINE_PITCH * (int)i, legend[i].c_str(), grey);
    draw_text(LINE_X, REFUSAL_Y, fit_text(setup.refusal, columns_from(LINE_X)).c_str(),
              colour(255, 64, 64));
}

// A tap on a pit puts the cursor there.
void tap_to_place(board_setup &setup, const input_sample &sample)
{
    if (!(sample.touch & TOUCH_TAP) || !on_pits(sample.touch_x, sample.touch_y))
        return;
    const int row = side_at(sample.touch_y) == NORTH ? 0 : 6;
    setup.cursor = row + column_at(sample.touch_x);
    refuse(setup, NULL);
}

} // namespace

int board_editor(int rules, int stones, position &start)
{
    board_setup setup = setup_at_start(rules, stones);
    drain_input();
    uint32_t prev_buttons = 0, prev_us = 0;
    input_sample sample;
    for (;;) {
        draw_setup(setup);
        flip_screen();
        // Saved before wait_menu_sample overwrites prev_buttons, as the repeat test below needs
        // the buttons of the sample before.
        const uint32_t held_before = prev_buttons;
        wait_menu_sample(&sample, &prev_buttons, &prev_us);
        tap_to_place(setup, sample);
        const uint32_t b = sample.buttons;
        // Only the cursor and the counts repeat while held; the rest act once a press.
        const bool repeated = b == held_before;
        // Any press that includes either button leaves, while the actions below need their button
        // held alone; start is left unfilled.
        if (b & (BTN_B0 | BTN_MENU)) {
            drain_input();
            return 0;
        }
        if (b == BTN_LEFT || b == BTN_RIGHT) {
            setup_move_cursor(setup, b == BTN_RIGHT ? +1 : -1);
        } else if (b == BTN_UP || b == BTN_DOWN) {
            if (!setup_step_count(setup, b == BTN_UP ? +1 : -1))
                play_sound(SOUND_REFUSED);
        } else if (repeated) {
            // With no button down on two samples running, b also equals held_before, so an idle
            // pass or a bare tap ends here, and the next pass redraws the board.
            continue;
        } else if (b == BTN_B3) {
            setup_toggle_player(setup);
        } else if (b == BTN_B4) {
            setup_clear(setup);
        } else if (b == BTN_B5) {
            setup_restore_start(setup);
        } else if (b == BTN_X || b == BTN_B2) {
            if (setup_playable(setup)) {
                start = setup_position(setup);
                drain_input();
                return 1;
            }
            // setup_playable has already written the reason when it fails, so this branch needs
            // only the sound and the redraw at the top of the loop.
            play_sound(SOUND_REFUSED);
        }
    }
}
