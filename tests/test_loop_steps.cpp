// The game loop's two steps on their own: a sample read as an action, and an
// action carried out on the game.
#include <string>

#include "app/game_loop.h"
#include "board_fixture.h"
#include "rules/live_game.h"
#include "rules/sowing.h"
#include "seen_game.h"
#include "ui_script.h"

namespace {

// Checks the two steps apart, each with a table whose rows become separate named tests.
// read_action gets a sample, whose turn it is and the loop_input record of earlier masks, and
// returns a loop_action while updating that record. carry_out applies such an action to the shared
// game_state, which the fixture first resets to a new game between two humans. The hint has its
// own test, since its column isn't known beforehand and its mark has to be looked for on the
// screen. Samples carry this fixed time, so that earlier times can be written as offsets from it.
constexpr uint32_t NOW_US = 5000000;

// repeat_mask and repeat_us are the record before the call, mask_after and us_after the record
// after it. Zeros in the first pair stand for no mask accepted yet.
struct read_case {
    const char *name;
    uint32_t buttons;
    uint16_t touch;
    int x, y; // the stylus, for a tap
    bool players_turn;
    int player;
    uint32_t repeat_mask, repeat_us; // the last mask accepted and when
    int kind;                        // the action read
    int column;                      // for ACTION_PLAY_COLUMN
    uint32_t mask_after, us_after;   // the last mask accepted and when, afterwards
};

void PrintTo(const read_case &c, std::ostream *os)
{
    *os << c.name;
}

// One second back, well beyond the 200 ms limit, so a record left unchanged in that row can't be
// put down to the limit.
constexpr uint32_t LONG_AGO = NOW_US - 1000000;

// A tap's column is (x - 10) / 50 and its row (y - 56) / 50: (85, 131) gives column 1 in row 1,
// SOUTH's. At x = 309 the column is 5, the last; 310 would give 6 and is off the board. A new mask
// is recorded as accepted even when it leads to no action, as with UP, but a mask of 0 leaves the
// record alone. A tap comes before MENU in the same sample, yet a mask refused as a repeat hides
// the tap too.
const read_case read_cases[] = {
    {"no_input_does_nothing", 0, 0, 0, 0, true, SOUTH, 0, 0, ACTION_NOTHING, 0, 0, 0},
    {"x_plays", BTN_X, 0, 0, 0, true, SOUTH, 0, 0, ACTION_PLAY, 0, BTN_X, NOW_US},
    {"b2_plays", BTN_B2, 0, 0, 0, true, SOUTH, 0, 0, ACTION_PLAY, 0, BTN_B2, NOW_US},
    {"x_with_left_plays", BTN_X | BTN_LEFT, 0, 0, 0, true, SOUTH, 0, 0, ACTION_PLAY, 0,
     BTN_X | BTN_LEFT, NOW_US},
    {"left_moves_the_cursor_left", BTN_LEFT, 0, 0, 0, true, SOUTH, 0, 0, ACTION_CURSOR_LEFT, 0,
     BTN_LEFT, NOW_US},
    {"right_moves_norths_cursor_right", BTN_RIGHT, 0, 0, 0, true, NORTH, 0, 0,
     ACTION_CURSOR_RIGHT, 0, BTN_RIGHT, NOW_US},
    {"right_with_up_does_nothing", BTN_RIGHT | BTN_UP, 0, 0, 0, true, SOUTH, 0, 0,
     ACTION_NOTHING, 0, BTN_RIGHT | BTN_UP, NOW_US},
    {"up_does_nothing", BTN_UP, 0, 0, 0, true, SOUTH, 0, 0, ACTION_NOTHING, 0, BTN_UP, NOW_US},
    {"b4_undoes", BTN_B4, 0, 0, 0, true, SOUTH, 0, 0, ACTION_UNDO, 0, BTN_B4, NOW_US},
    {"b5_redoes", BTN_B5, 0, 0, 0, true, SOUTH, 0, 0, ACTION_REDO, 0, BTN_B5, NOW_US},
    {"b3_hints", BTN_B3, 0, 0, 0, true, SOUTH, 0, 0, ACTION_HINT, 0, BTN_B3, NOW_US},
    {"menu_opens_the_options", BTN_MENU, 0, 0, 0, true, SOUTH, 0, 0, ACTION_OPTIONS, 0,
     BTN_MENU, NOW_US},
    {"menu_in_the_computers_turn", BTN_MENU, 0, 0, 0, false, NORTH, 0, 0, ACTION_OPTIONS, 0,
     BTN_MENU, NOW_US},
    {"x_in_the_computers_turn", BTN_X, 0, 0, 0, false, NORTH, 0, 0, ACTION_NOTHING, 0, BTN_X,
     NOW_US},
    {"left_in_the_computers_turn", BTN_LEFT, 0, 0, 0, false, NORTH, 0, 0, ACTION_NOTHING, 0,
     BTN_LEFT, NOW_US},
    // Pit cells are 50 pixels square from (10, 56); NORTH's row above SOUTH's.
    {"tap_on_souths_row", 0, TOUCH_TAP, 85, 131, true, SOUTH, 0, 0, ACTION_PLAY_COLUMN, 1, 0, 0},
    {"tap_at_the_last_pixel", 0, TOUCH_TAP, 309, 155, true, SOUTH, 0, 0, ACTION_PLAY_COLUMN, 5,
     0, 0},
    {"tap_right_of_the_board", 0, TOUCH_TAP, 310, 131, true, SOUTH, 0, 0, ACTION_NOTHING, 0, 0,
     0},
    {"tap_below_the_board", 0, TOUCH_TAP, 85, 156, true, SOUTH, 0, 0, ACTION_NOTHING, 0, 0, 0},
    {"tap_on_the_other_row", 0, TOUCH_TAP, 85, 81, true, SOUTH, 0, 0, ACTION_NOTHING, 0, 0, 0},
    {"tap_on_norths_row", 0, TOUCH_TAP, 10, 56, true, NORTH, 0, 0, ACTION_PLAY_COLUMN, 0, 0, 0},
    {"tap_in_the_computers_turn", 0, TOUCH_TAP, 85, 81, false, NORTH, 0, 0, ACTION_NOTHING, 0, 0,
     0},
    {"touch_without_a_tap", 0, TOUCH_DOWN, 85, 131, true, SOUTH, 0, 0, ACTION_NOTHING, 0, 0, 0},
    {"tap_before_menu", BTN_MENU, TOUCH_TAP, 85, 131, true, SOUTH, 0, 0, ACTION_PLAY_COLUMN, 1,
     BTN_MENU, NOW_US},
    // The same mask again acts only more than 200 ms after it was last accepted,
    // and is not taken as accepted meanwhile.
    {"same_mask_within_200_ms", BTN_RIGHT, 0, 0, 0, true, SOUTH, BTN_RIGHT, NOW_US - 200000,
     ACTION_NOTHING, 0, BTN_RIGHT, NOW_US - 200000},
    {"same_mask_after_200_ms", BTN_RIGHT, 0, 0, 0, true, SOUTH, BTN_RIGHT, NOW_US - 200001,
     ACTION_CURSOR_RIGHT, 0, BTN_RIGHT, NOW_US},
    {"other_mask_within_200_ms", BTN_LEFT, 0, 0, 0, true, SOUTH, BTN_RIGHT, NOW_US - 10000,
     ACTION_CURSOR_LEFT, 0, BTN_LEFT, NOW_US},
    {"a_repeated_mask_hides_the_tap", BTN_RIGHT, TOUCH_TAP, 85, 131, true, SOUTH, BTN_RIGHT,
     NOW_US - 10000, ACTION_NOTHING, 0, BTN_RIGHT, NOW_US - 10000},
    {"no_buttons_keep_the_repeat", 0, TOUCH_DOWN, 85, 131, true, SOUTH, BTN_RIGHT, LONG_AGO,
     ACTION_NOTHING, 0, BTN_RIGHT, LONG_AGO},
};

// No setup is needed: read_action is handed its input record, sample, turn and player as
// arguments.
class read_action_case : public testing::TestWithParam<read_case> {};

TEST_P(read_action_case, reads_the_action_the_sample_asks_for)
{
    const read_case &c = GetParam();
    // last_buttons starts at 0, so in rows with buttons the check below shows that the call stored
    // the new mask.
    loop_input input = {0, c.repeat_mask, c.repeat_us};
    const input_sample sample = {c.buttons, NOW_US, c.touch, (uint16_t)c.x, (uint16_t)c.y};
    const loop_action action = read_action(input, sample, c.players_turn, c.player);
    EXPECT_EQ(action.kind, c.kind);
    // The other kinds don't use the column; the 0 in their rows is only a filler.
    if (c.kind == ACTION_PLAY_COLUMN) {
        EXPECT_EQ(action.column, c.column);
    }
    // Unlike the repeat fields, last_buttons follows the sample in every row, even when the mask
    // is refused as a repeat or is 0.
    EXPECT_EQ(input.last_buttons, c.buttons);
    EXPECT_EQ(input.repeat_mask, c.mask_after);
    EXPECT_EQ(input.repeat_time, c.us_after);
}

INSTANTIATE_TEST_SUITE_P(loop, read_action_case, testing::ValuesIn(read_cases),
                         [](const testing::TestParamInfo<read_case> &info) {
                             // GoogleTest builds the test's name from this, so row names must be
                             // unique and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// played is what carry_out returns: 1 when a pit was sown by a play action, else 0. A redo also
// returns 0, although it passes the turn to NORTH.
struct carry_case {
    const char *name;
    void (*before)(); // from a new game of 4 stones, SOUTH to move, cursors at 0
    loop_action action;
    int played;
    seen_game after;
};

void PrintTo(const carry_case &c, std::ostream *os)
{
    *os << c.name;
}

// The test calls before in every row without checking for null, so a row with no preparation still
// needs a function.
void nothing_first() {}

// SOUTH has played pit 1: four stones into pits 2 to 5.
void south_played_1()
{
    // human_move takes its pit from the cursor of the side to move, so the cursor is set first; it
    // returns 1 when the move was played.
    game_state.cursor[SOUTH] = 1;
    ASSERT_EQ(human_move(), 1);
}

// Leaves the game at its start with one turn to redo. Undo puts the cursor back at 0, so the
// cursor at 1 in the redo row shows that redo restores it as well.
void south_played_1_and_took_it_back()
{
    south_played_1();
    ASSERT_EQ(undo_turn(game_state.game_mode, game_state.cpu_side), 1);
}

// The game in play begins with pit 2 empty, SOUTH to move.
void pit_2_empty()
{
    // Rules and stone count are passed on from the game the fixture started; only the position
    // differs, with SOUTH to move.
    live_new_game_at(game_state.game_rules, game_state.init_stones,
                     board_position(SOUTH, {4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
}

// With the cursor on the empty pit, ACTION_PLAY has nothing to sow: the turn must stay with SOUTH
// and the result be 0.
void pit_2_empty_under_the_cursor()
{
    pit_2_empty();
    game_state.cursor[SOUTH] = 2;
}

// Playing pit 0 empties it and adds one stone to each of pits 1 to 4. Column 2 sows pits 3 to 6,
// past the end of SOUTH's row, and takes the cursor along to 2. Moving left from column 0 wraps to
// 5.
const carry_case carry_cases[] = {
    {"doing_nothing_changes_nothing", nothing_first, {ACTION_NOTHING, 0}, 0,
     {GAME_PLAYING, SOUTH, {0, 0}, {0, 0}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}}},
    {"cursor_left_wraps", nothing_first, {ACTION_CURSOR_LEFT, 0}, 0,
     {GAME_PLAYING, SOUTH, {5, 0}, {0, 0}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}}},
    {"cursor_right_moves_one_column", nothing_first, {ACTION_CURSOR_RIGHT, 0}, 0,
     {GAME_PLAYING, SOUTH, {1, 0}, {0, 0}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}}},
    {"play_the_pit_under_the_cursor", nothing_first, {ACTION_PLAY, 0}, 1,
     {GAME_PLAYING, NORTH, {0, 0}, {0, 0}, {0, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 4}}},
    {"play_a_tapped_column", nothing_first, {ACTION_PLAY_COLUMN, 2}, 1,
     {GAME_PLAYING, NORTH, {2, 0}, {0, 0}, {4, 4, 0, 5, 5, 5, 5, 4, 4, 4, 4, 4}}},
    {"an_empty_pit_plays_nothing", pit_2_empty_under_the_cursor, {ACTION_PLAY, 0}, 0,
     {GAME_PLAYING, SOUTH, {2, 0}, {0, 0}, {4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4}}},
    {"a_tap_on_an_empty_pit_moves_the_cursor_only", pit_2_empty, {ACTION_PLAY_COLUMN, 2}, 0,
     {GAME_PLAYING, SOUTH, {2, 0}, {0, 0}, {4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4}}},
    // Back to the start, with the cursors it had there.
    {"undo_takes_back_the_turn", south_played_1, {ACTION_UNDO, 0}, 0,
     {GAME_PLAYING, SOUTH, {0, 0}, {0, 0}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}}},
    {"undo_at_the_start_does_nothing", nothing_first, {ACTION_UNDO, 0}, 0,
     {GAME_PLAYING, SOUTH, {0, 0}, {0, 0}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}}},
    {"redo_plays_the_turn_again", south_played_1_and_took_it_back, {ACTION_REDO, 0}, 0,
     {GAME_PLAYING, NORTH, {1, 0}, {0, 0}, {4, 0, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4}}},
};

class carry_out_case : public ui_test, public testing::WithParamInterface<carry_case> {
protected:
    // This override replaces the base's SetUp, which therefore has to be called by hand. The mode
    // is chosen before new_game so that the game starts with two human players.
    void SetUp() override
    {
        ui_test::SetUp();
        game_state.game_mode = MODE_HUMAN_HUMAN;
        new_game();
    }
};

TEST_P(carry_out_case, changes_the_game_as_asked)
{
    const carry_case &c = GetParam();
    // An ASSERT that fails inside before only returns from that function; this macro stops the
    // test as well, so the action isn't tried on a half-prepared game.
    ASSERT_NO_FATAL_FAILURE(c.before());
    const int played = carry_out(c.action);
    EXPECT_EQ(played, c.played);
    // Comparing the whole state also catches side effects, such as a change to the other side's
    // cursor.
    EXPECT_EQ(now_seen(), c.after);
}

INSTANTIATE_TEST_SUITE_P(loop, carry_out_case, testing::ValuesIn(carry_cases),
                         [](const testing::TestParamInfo<carry_case> &info) {
                             return std::string(info.param.name);
                         });

// The hint: the cursor goes to a pit the rules allow, and the mark shows there.
TEST_F(ui_test, carry_out_hint_marks_a_legal_pit_under_the_cursor)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    game_state.level = 2;
    new_game();
    // A hint plays nothing, hence 0; it only moves the cursor of the side to move.
    EXPECT_EQ(carry_out(loop_action{ACTION_HINT, 0}), 0);
    const int column = game_state.cursor[SOUTH];
    // Clearing first makes sure that the pixel read below comes from this draw_game call.
    clear_screen(0);
    draw_game();
    // SOUTH's row starts at y = 56 + 50 = 106. The point lies 2 pixels in from the cell's left
    // edge and halfway down: for column 3 that is (162, 131).
    const uint16_t corner = *pixel_address(10 + 50 * column + 2, 106 + 25);
    // Four stones show that the hinted pit can be played and that the hint hasn't sown it.
    EXPECT_EQ(game_state.pits[column], 4);
    EXPECT_EQ(corner, (uint16_t)map_rgb(255, 255, 0));
}

} // namespace
