// The options menu driven through its real input path.
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sound.h"
#include "gfx/game_view.h"
#include "rules/live_game.h"
#include "rules/position.h"
#include "ui/config.h"
#include "ui/level_strength.h"
#include "ui/past_games.h"
#include "ui_script.h"

namespace {

// Stylus points inside each item's box. A value item's box runs from its label
// at x 10 to the end of its value column (x 130 on, 6 pixels a character):
// game mode 10 to 219 (split at 114), rules 10 to 177, stones 10 to 153
// (split at 81), level 10 to 165 ("Master", split at 87). The other items span
// their label and 12 pixels more.
struct point {
    int x, y;
};
constexpr point GAME_MODE_RIGHT = {200, 20};
constexpr point GAME_RULES = {40, 30};
constexpr point STONES_RIGHT = {100, 40};
constexpr point LEVEL_RIGHT = {100, 50};
constexpr point LEVEL_LEFT = {40, 50};
constexpr point HELP = {20, 80};
constexpr point NEW_GAME = {20, 100};
constexpr point RESIGN = {20, 110};
constexpr point BACK = {20, 120};
constexpr point SAVE_CONFIG = {20, 130};
constexpr point EXIT = {20, 150};

constexpr point SCREENSHOT = {20, 60};

void tap(uint32_t ms, point p)
{
    ::tap(ms, p.x, p.y);
}

// The options screen as the design lays it out: its eleven rows with labels
// at x 10 and values at x 130 made exactly 15, 8, 4, 4 and 4 characters long,
// in the row's colour or cyan when highlighted; messages at (140, 100).
struct design_row {
    const char *label;
    int y;
    int red, green, blue;
};

const design_row design_rows[] = {
    {"Game mode       : ", 15, 192, 192, 192}, {"Game rules      : ", 25, 192, 192, 192},
    {"Initial stones  : ", 35, 192, 192, 192}, {"Level           : ", 45, 192, 192, 192},
    {"Save Screenshot : ", 55, 192, 192, 192}, {"Help", 75, 0, 255, 0},
    {"New game", 95, 192, 192, 192},           {"Resign game", 105, 192, 192, 192},
    {"Back to game", 115, 192, 192, 192},      {"Save config", 125, 192, 192, 192},
    {"Exit", 145, 255, 0, 0},
};
constexpr int DESIGN_ROWS = (int)std::size(design_rows);

// Where each row of the table stands: the design's rows where the design has
// them; the rows after "Exit" straight below it, 10 pixels apart (and 10 more
// before one that asks for a gap), as long as a row's text ends inside the
// frame (by pixel row 233). Past that the rows go on on further pages from
// y 15, and every page's last line, at y 215, tells the pages.
struct row_place {
    int page, y;
};

std::vector<row_place> places_of(const std::vector<bool> &gap_above, int design_rows_count)
{
    for (int bottom : {233, 214}) {
        std::vector<row_place> places;
        int page = 0, y = 15;
        for (size_t row = 0; row < gap_above.size(); ++row) {
            if ((int)row < design_rows_count) {
                places.push_back({0, design_rows[row].y});
                y = design_rows[row].y + 10;
                continue;
            }
            if (gap_above[row] && y != 15)
                y += 10;
            if (y + 9 > bottom) {
                ++page;
                y = 15;
            }
            places.push_back({page, y});
            y += 10;
        }
        if (page == 0 || bottom == 214)
            return places;
    }
    return {};
}

std::vector<row_place> expected_places()
{
    std::vector<bool> gaps;
    for (int row = 0; row < MENU_ITEM_COUNT; ++row)
        gaps.push_back(menu_items[row].gap_above);
    return places_of(gaps, DESIGN_ROWS);
}

// The options' rows and more after them, as many as room is kept for: the
// design's rows keep their places on the first page, and the rows that do
// not fit there go on on the next pages.
TEST(menu_layout, pages_the_rows_once_they_pass_the_screen)
{
    for (int extra = 0; MENU_ITEM_COUNT + extra <= MENU_ROOM; ++extra) {
        SCOPED_TRACE(std::to_string(extra) + " rows more");
        bool gaps[MENU_ROOM];
        std::vector<bool> model_gaps;
        for (int row = 0; row < MENU_ITEM_COUNT + extra; ++row) {
            // A new row after the table's, one in five of them setting a group apart.
            gaps[row] = row < MENU_ITEM_COUNT ? menu_items[row].gap_above : extra % 5 == 4;
            model_gaps.push_back(gaps[row]);
        }
        menu_place places[MENU_ROOM];
        const int pages = lay_out_menu(gaps, MENU_ITEM_COUNT + extra, places);
        const std::vector<row_place> expected = places_of(model_gaps, DESIGN_ROWS);
        EXPECT_EQ(pages, expected.back().page + 1);
        for (int row = 0; row < MENU_ITEM_COUNT + extra; ++row) {
            EXPECT_EQ(places[row].page, expected[(size_t)row].page) << "row " << row;
            EXPECT_EQ(places[row].y, expected[(size_t)row].y) << "row " << row;
        }
    }
}

struct shown_values {
    int mode, rules, stones, level, screenshot;
    int sound = 3; // Off, 1 to 5
    int counts = 0, speed = 0;
    int side = 0; // the human's: South, first
    int variant = 0; // of the rules' family: its own game, then Oware or Kalah and Kalah, empty capture
};

constexpr shown_values DEFAULT_VALUES = {0, 0, 4, 1, 0};

std::string padded(const std::string &text, size_t width)
{
    std::string result = text;
    result.resize(width, ' ');
    return result;
}

// The values the design's rows and the rows that came after show.
std::vector<std::string> expected_values(const shown_values &v)
{
    const char *mode_names[] = {"Human vs CPU", "Human vs Human", "CPU vs CPU"};
    const char *speed_names[] = {"Normal", "Fast", "Instant"};
    const char *variant_names[2][3] = {{"Awari", "Oware (Abapa)"},
                                       {"Mancala", "Kalah", "Kalah, empty capture"}};
    std::vector<std::string> values(MENU_ITEM_COUNT);
    values[MENU_GAME_MODE] = padded(mode_names[v.mode], 15);
    values[MENU_GAME_RULES] = padded(v.rules ? "Mancala" : "Awari", 8);
    values[MENU_INITIAL_STONES] = padded(std::to_string(v.stones), 4);
    values[MENU_LEVEL] = padded(v.level == LEVEL_MASTER ? "Master" : std::to_string(v.level), 6);
    values[MENU_SCREENSHOT] = padded(std::to_string(v.screenshot), 4);
    values[MENU_SOUND] = padded(v.sound ? std::to_string(v.sound) : "Off", 4);
    values[MENU_COUNTS] = padded(v.counts ? "On" : "Off", 3);
    values[MENU_SPEED] = padded(speed_names[v.speed], 7);
    values[MENU_SIDE] = padded(v.side ? "North, second" : "South, first", 13);
    values[MENU_VARIANT] = padded(variant_names[v.rules ? 1 : 0][v.variant], 20);
    return values;
}

// The rule set a family and variant play, by the table of the game's rules:
// Awari 0 and Oware 2; Mancala 1, Kalah 3, Kalah with the empty capture 4.
int rules_played(int family, int variant)
{
    const int sets[2][3] = {{0, 2, 2}, {1, 3, 4}};
    return sets[family ? 1 : 0][variant];
}

std::vector<uint16_t> expected_menu(int selected, shown_values v, const char *message = nullptr,
                                    uint32_t message_colour = 0)
{
    const std::vector<row_place> places = expected_places();
    const std::vector<std::string> values = expected_values(v);
    const int page = places[(size_t)selected].page;
    draw_background_picture();
    for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
        if (places[(size_t)i].page != page)
            continue;
        const menu_item &item = menu_items[i];
        const int y = places[(size_t)i].y;
        const bool design = i < DESIGN_ROWS;
        const uint32_t colour =
            i == selected ? map_rgb(0, 255, 255)
            : design      ? map_rgb(design_rows[i].red, design_rows[i].green, design_rows[i].blue)
                          : map_rgb(item.red, item.green, item.blue);
        draw_text_on_backdrop(10, y, design ? design_rows[i].label : item.label, colour);
        std::string value = values[(size_t)i];
        if (value.empty() && item.setting.home && item.action == ACTION_NONE) {
            // A row that came later than these tests: its value as its table names it.
            const int n = *item.setting.home;
            const char *name = item.setting.name ? item.setting.name(n) : nullptr;
            value = padded(name ? name : std::to_string(n), (size_t)item.value_width);
        }
        if (!value.empty())
            draw_text_on_backdrop(130, y, value.c_str(), colour);
    }
    const uint32_t grey = map_rgb(160, 160, 160);
    // Beside the rules, the game they play when it is not the family's own.
    const char *games[] = {"Awari", "Mancala", "Oware", "Kalah", "Kalah, empty capture"};
    const int played = rules_played(v.rules, v.variant);
    if (v.variant > 0 && places[MENU_GAME_RULES].page == page)
        draw_text_on_backdrop(178, places[MENU_GAME_RULES].y,
                              ("(" + std::string(games[played]) + ")").c_str(), grey);
    // The level's measured strength beside it, from the bench's table: its
    // score against the level below (level 1's against level 2).
    const int *scores = LEVEL_SCORE_AGAINST_NEXT[played];
    const int against = v.level == LEVEL_LOWEST ? 2 : v.level - 1;
    const int per_mille = v.level == LEVEL_LOWEST ? scores[1] : 1000 - scores[v.level - 1];
    const std::string strength =
        "wins " + std::to_string((per_mille + 5) / 10) + "% vs level " + std::to_string(against);
    if (places[MENU_LEVEL].page == page)
        draw_text_on_backdrop(172, places[MENU_LEVEL].y, strength.c_str(), grey);
    const int pages = places.back().page + 1;
    if (pages > 1)
        draw_text_on_backdrop(10, 215,
                              ("Page " + std::to_string(page + 1) + " of " + std::to_string(pages) +
                               ", tap here for page " + std::to_string((page + 1) % pages + 1))
                                  .c_str(),
                              grey);
    if (message)
        draw_text_on_backdrop(140, 100, message, message_colour);
    return screen_pixels();
}

int one_second_pauses()
{
    return (int)std::count(fake.pauses_us.begin(), fake.pauses_us.end(), 1000000u);
}

// A position from the middle of a game, to tell a kept game from a new one,
// put into play standing as `game_over` says (the game's line begins there).
void set_game_in_progress(int game_over = GAME_PLAYING)
{
    const int32_t pits[12] = {0, 5, 5, 5, 5, 4, 4, 4, 4, 4, 4, 4};
    position p = start_position(0);
    std::copy(std::begin(pits), std::end(pits), p.pits);
    p.player = NORTH;
    p.game_over = game_over;
    p.seen.clear();
    remember_position(p);
    live_new_game_at(game_state.game_rules, game_state.init_stones, p);
}

bool game_is_fresh(int stones)
{
    for (int32_t p : game_state.pits)
        if (p != stones)
            return false;
    return game_state.player == SOUTH && game_state.game_over == GAME_PLAYING &&
           game_state.store[0] == 0 && game_state.store[1] == 0;
}

class menu_test : public ui_test {
protected:
    void SetUp() override
    {
        ui_test::SetUp();
        menu_selected = MENU_BACK;
        game_state.screenshot_no = 0; // only the program's start sets it
    }

  public:
    // True when the menu returned by itself before the deadline.
    bool run_menu(uint32_t stop_ms)
    {
        stop_at(stop_ms);
        try {
            options_menu();
            return true;
        } catch (const script_stop &) {
            return false;
        }
    }
};

// A menu test run over a table of cases.
template <class Case>
class menu_table : public menu_test, public testing::WithParamInterface<Case> {};

struct highlight_case {
    int start;
    int button;
    int expected;
};

void PrintTo(const highlight_case &c, std::ostream *os)
{
    *os << "item " << c.start << ", button " << c.button;
}

using menu_highlight = menu_table<highlight_case>;

TEST_P(menu_highlight, up_and_down_move_the_highlight_and_wrap)
{
    menu_selected = GetParam().start;
    click(100, GetParam().button);
    click(400, JOY_B0);
    EXPECT_TRUE(run_menu(2000));
    EXPECT_EQ(menu_selected, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(menu, menu_highlight,
                         testing::Values(highlight_case{0, JOY_UP, MENU_ITEM_COUNT - 1},
                                         highlight_case{MENU_ITEM_COUNT - 1, JOY_DOWN, 0},
                                         highlight_case{MENU_EXIT, JOY_DOWN, MENU_EXIT + 1},
                                         highlight_case{5, JOY_UP, 4},
                                         highlight_case{5, JOY_DOWN, 6},
                                         // the diagonal is not exactly right: it moves up
                                         highlight_case{5, JOY_UP_RIGHT, 4},
                                         highlight_case{5, JOY_DOWN_LEFT, 6}));

struct hold_case {
    uint32_t hold_ms;
    std::vector<uint32_t> move_times;
};

void PrintTo(const hold_case &c, std::ostream *os)
{
    *os << "held " << c.hold_ms << " ms";
}

using menu_hold = menu_table<hold_case>;

// A held button acts at once and again on the first poll more than 150 ms later.
TEST_P(menu_hold, held_down_repeats_after_150_ms)
{
    menu_selected = 0;
    press(100, JOY_DOWN);
    release(100 + GetParam().hold_ms, JOY_DOWN);
    click(GetParam().hold_ms + 400, JOY_B0);
    std::vector<uint32_t> moves;
    int selected = menu_selected;
    uint32_t previous_poll_ms = 0;
    ui_script.on_poll = [&] {
        if (menu_selected != selected) {
            selected = menu_selected;
            moves.push_back(previous_poll_ms);
        }
        previous_poll_ms = fake.now_ms;
    };
    EXPECT_TRUE(run_menu(5000));
    EXPECT_EQ(moves, GetParam().move_times);
}

// The press is polled at 100 ms; a held button brings nothing new, so each
// later poll is followed by a rest of 5 ms: polls at 110, 125, 140, ...
INSTANTIATE_TEST_SUITE_P(menu, menu_hold,
                         testing::Values(hold_case{100, {100}}, hold_case{200, {100, 260}},
                                         hold_case{500, {100, 260, 425, 590}}));

struct value_case {
    const char *what;
    int selected;
    int button;
    int start;    // the setting's value in game_state
    int expected; // the working copy afterwards
};

void PrintTo(const value_case &c, std::ostream *os)
{
    *os << c.what;
}

int32_t *working_copy(int item)
{
    return &menu_values[item];
}

int32_t *setting(int item)
{
    switch (item) {
    case MENU_GAME_MODE:
        return &game_state.game_mode;
    case MENU_GAME_RULES:
        return &game_state.game_rules;
    case MENU_INITIAL_STONES:
        return &game_state.init_stones;
    default:
        return &game_state.level;
    }
}

using menu_value = menu_table<value_case>;

// Left and right step a value down and up, X and B2 step it down; B0 then leaves
// without touching game_state.
TEST_P(menu_value, buttons_step_the_working_copy)
{
    const value_case &c = GetParam();
    *setting(c.selected) = c.start;
    menu_selected = c.selected;
    click(100, c.button);
    click(400, JOY_B0);
    EXPECT_TRUE(run_menu(2000));
    EXPECT_EQ(*working_copy(c.selected), c.expected);
    EXPECT_EQ(*setting(c.selected), c.start);
}

INSTANTIATE_TEST_SUITE_P(
    menu, menu_value,
    testing::Values(value_case{"level 10 right", MENU_LEVEL, JOY_RIGHT, 10, LEVEL_MASTER},
                    value_case{"level Master right", MENU_LEVEL, JOY_RIGHT, LEVEL_MASTER, 1},
                    value_case{"level 1 left", MENU_LEVEL, JOY_LEFT, 1, LEVEL_MASTER},
                    value_case{"level 5 right", MENU_LEVEL, JOY_RIGHT, 5, 6},
                    value_case{"stones 4 X", MENU_INITIAL_STONES, JOY_X, 4, 8},
                    value_case{"stones 4 B2", MENU_INITIAL_STONES, JOY_B2, 4, 8},
                    value_case{"stones 8 right", MENU_INITIAL_STONES, JOY_RIGHT, 8, 4},
                    value_case{"mode 2 right", MENU_GAME_MODE, JOY_RIGHT, 2, 0},
                    value_case{"mode 0 left", MENU_GAME_MODE, JOY_LEFT, 0, 2},
                    value_case{"mode 1 X", MENU_GAME_MODE, JOY_X, 1, 0},
                    value_case{"rules 0 right", MENU_GAME_RULES, JOY_RIGHT, 0, 1},
                    value_case{"rules 1 X", MENU_GAME_RULES, JOY_X, 1, 0},
                    value_case{"stones from file 12 right", MENU_INITIAL_STONES, JOY_RIGHT, 12, 4},
                    value_case{"level from file 0 left", MENU_LEVEL, JOY_LEFT, 0, LEVEL_MASTER}));

// Right together with B2 is not exactly either: holding both steps nothing.
// One button always lands first, so B2 alone acts once on the way in (5 to 4)
// and once on the way out when right comes up first (4 to 3).
TEST_F(menu_test, right_with_b2_held_steps_nothing)
{
    game_state.level = 5;
    menu_selected = MENU_LEVEL;
    press(100, JOY_B2);
    press(200, JOY_RIGHT);
    release(1200, JOY_RIGHT); // a second of repeats of the combination
    release(1300, JOY_B2);
    click(1600, JOY_B0);
    EXPECT_TRUE(run_menu(3000));
    EXPECT_EQ(menu_values[MENU_LEVEL], 3);
}

struct sideways_case {
    int item;
    int button;
};

void PrintTo(const sideways_case &c, std::ostream *os)
{
    *os << menu_items[c.item].label << (c.button == JOY_LEFT ? " left" : " right");
}

using menu_sideways = menu_table<sideways_case>;

// A stray left or right never resigns, restarts, leaves, saves or asks anything.
TEST_P(menu_sideways, left_and_right_do_nothing_on_action_items)
{
    set_game_in_progress();
    menu_selected = GetParam().item;
    click(100, GetParam().button);
    click(400, JOY_B0);
    EXPECT_TRUE(run_menu(2000));
    EXPECT_GE(fake.now_ms, 400u) << "left before B0";
    EXPECT_EQ(menu_selected, GetParam().item);
    EXPECT_EQ(game_state.game_over, GAME_PLAYING);
    EXPECT_EQ(game_state.player, NORTH);
    EXPECT_EQ(game_state.pits[0], 0);
    EXPECT_EQ(game_state.screenshot_no, 0);
    EXPECT_EQ(help_line_count, -1) << "the help was opened";
    EXPECT_EQ(one_second_pauses(), 0);
    struct stat info;
    EXPECT_NE(stat("mancala.cfg", &info), 0);
}

std::vector<sideways_case> sideways_cases()
{
    std::vector<sideways_case> cases;
    for (int item = MENU_SCREENSHOT; item <= MENU_EXIT; ++item)
        for (int button : {JOY_LEFT, JOY_RIGHT})
            cases.push_back({item, button});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(menu, menu_sideways, testing::ValuesIn(sideways_cases()));

// The stylus resting away from the items must not hurry a held button's repeat.
TEST_F(menu_test, resting_stylus_keeps_the_button_repeat)
{
    menu_selected = 0;
    stylus_at(50, 250, 200);
    press(100, JOY_DOWN);
    release(600, JOY_DOWN);
    stylus_up(1000);
    click(1100, JOY_B0);
    std::vector<uint32_t> moves;
    int selected = menu_selected;
    uint32_t previous_poll_ms = 0;
    ui_script.on_poll = [&] {
        if (menu_selected != selected) {
            selected = menu_selected;
            moves.push_back(previous_poll_ms);
        }
        previous_poll_ms = fake.now_ms;
    };
    EXPECT_TRUE(run_menu(3000));
    // As with no stylus (menu_hold above): the first move on the first poll after
    // the press, then one on the first poll more than 150 ms after the last. A poll
    // cycle is at most 10 ms plus a 5 ms rest.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_LE(moves[0], 100u + 15u);
    for (size_t i = 1; i < moves.size(); ++i) {
        EXPECT_GT(moves[i] - moves[i - 1], 150u);
        EXPECT_LE(moves[i] - moves[i - 1], 150u + 15u);
    }
}

// Each save shows its message for a second; holding X through several of
// those seconds still saves once.
TEST_F(menu_test, held_x_on_save_config_saves_once_per_press)
{
    menu_selected = MENU_SAVE_CONFIG;
    press(100, JOY_X);
    release(3500, JOY_X);
    click(3800, JOY_X);
    click(5500, JOY_B0);
    EXPECT_TRUE(run_menu(8000));
    EXPECT_EQ(one_second_pauses(), 2);
    EXPECT_EQ(remove("mancala.cfg"), 0);
}

struct stepper_case {
    int item;
    int start, direction, expected;
};

void PrintTo(const stepper_case &c, std::ostream *os)
{
    *os << menu_items[c.item].label << "from " << c.start << " direction " << c.direction;
}

// What a step changes: the sound itself, heard at once; any other setting's working value.
int32_t *stepped_value(int item)
{
    return item == MENU_SOUND ? &sound_volume : &menu_values[item];
}

class menu_stepper : public testing::TestWithParam<stepper_case> {};

TEST_P(menu_stepper, wraps_at_both_ends_and_brings_strays_into_range)
{
    const stepper_case &c = GetParam();
    *stepped_value(c.item) = c.start;
    step_item(c.item, c.direction);
    const int stepped = *stepped_value(c.item);
    EXPECT_EQ(stepped, c.expected);
}

// Ranges: modes 0 to 2, rules 0 and 1, stones 4 to 8, level 1 to 10 and the
// master at 11, sound 0 to 5, counts 0 and 1, speed 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    menu, menu_stepper,
    testing::Values(stepper_case{MENU_GAME_MODE, 0, 1, 1},
                    stepper_case{MENU_GAME_MODE, 2, 1, 0},
                    stepper_case{MENU_GAME_MODE, 0, 0, 2},
                    stepper_case{MENU_GAME_MODE, 1, -1, 0},
                    stepper_case{MENU_GAME_MODE, -3, 1, 0},
                    stepper_case{MENU_GAME_MODE, 5, -1, 2},
                    stepper_case{MENU_INITIAL_STONES, 7, 1, 8},
                    stepper_case{MENU_INITIAL_STONES, 8, 1, 4},
                    stepper_case{MENU_INITIAL_STONES, 4, 0, 8},
                    stepper_case{MENU_INITIAL_STONES, 2, -1, 8},
                    stepper_case{MENU_INITIAL_STONES, 20, 1, 4},
                    stepper_case{MENU_INITIAL_STONES, 2, 1, 4},
                    stepper_case{MENU_INITIAL_STONES, 20, -1, 8},
                    stepper_case{MENU_LEVEL, 10, 1, 11},
                    stepper_case{MENU_LEVEL, 11, 1, 1},
                    stepper_case{MENU_LEVEL, 11, -1, 10},
                    stepper_case{MENU_LEVEL, 1, -1, 11},
                    stepper_case{MENU_LEVEL, 0, -1, 11},
                    stepper_case{MENU_LEVEL, 99, 5, 1},
                    stepper_case{MENU_LEVEL, 99, -1, 11},
                    stepper_case{MENU_GAME_RULES, 0, 1, 1},
                    stepper_case{MENU_GAME_RULES, 1, -1, 0},
                    stepper_case{MENU_GAME_RULES, 0, 0, 1},
                    stepper_case{MENU_GAME_RULES, 1, 1, 0},
                    // any other number plays Mancala, so a step leaves it for Awari
                    stepper_case{MENU_GAME_RULES, 7, 1, 0},
                    stepper_case{MENU_GAME_RULES, 7, 0, 0},
                    stepper_case{MENU_GAME_RULES, -1, -1, 0},
                    stepper_case{MENU_SOUND, 3, 1, 4},
                    stepper_case{MENU_SOUND, 5, 1, 0},
                    stepper_case{MENU_SOUND, 0, -1, 5},
                    stepper_case{MENU_SOUND, 1, 0, 0},
                    stepper_case{MENU_SOUND, 0, 1, 1},
                    stepper_case{MENU_COUNTS, 0, 0, 1},
                    stepper_case{MENU_COUNTS, 1, 1, 0},
                    stepper_case{MENU_SPEED, 0, 1, 1},
                    stepper_case{MENU_SPEED, 2, 1, 0},
                    stepper_case{MENU_SPEED, 0, 0, 2},
                    stepper_case{MENU_SPEED, 1, -1, 0},
                    stepper_case{MENU_SPEED, 9, 1, 0}));

TEST_F(menu_test, hit_boxes_span_labels_and_the_values_of_the_four_settings)
{
    const std::vector<row_place> places = expected_places();
    for (int i = 0; i < MENU_ITEM_COUNT; ++i) {
        SCOPED_TRACE(menu_items[i].label);
        menu_selected = i; // its page shown
        draw_options_menu();
        const menu_item &item = menu_items[i];
        // A value's box runs to the end of its column at x 130, 6 pixels a
        // character; any other reaches 12 pixels past its label.
        const bool has_value = item.setting.home && item.action == ACTION_NONE;
        const int right = has_value ? 130 + 6 * item.value_width - 1
                                    : 10 + 6 * (int)strlen(item.label) + 12;
        EXPECT_EQ(menu_boxes[i].x1, 10);
        EXPECT_EQ(menu_boxes[i].x2, right);
        EXPECT_EQ(menu_boxes[i].y1, places[(size_t)i].y + 1);
        EXPECT_EQ(menu_boxes[i].y2, places[(size_t)i].y + 8);
        // The rows of other pages answer no tap.
        for (int other = 0; other < MENU_ITEM_COUNT; ++other)
            if (places[(size_t)other].page != places[(size_t)i].page) {
                EXPECT_GT(menu_boxes[other].x1, menu_boxes[other].x2) << menu_items[other].label;
            }
    }
    menu_selected = MENU_LEVEL;
    draw_options_menu();
    // The design's values: x 130 plus 15, 8, 4 and 4 characters.
    EXPECT_EQ(menu_boxes[MENU_GAME_MODE].x2, 219);
    EXPECT_EQ(menu_boxes[MENU_GAME_RULES].x2, 177);
    EXPECT_EQ(menu_boxes[MENU_INITIAL_STONES].x2, 153);
    // The level's box: left half, right half, just outside.
    input_sample s{};
    const std::vector<std::tuple<int, int, int>> probes = {
        {10, 46, -1}, {87, 53, -1}, {88, 46, 1}, {165, 53, 1},
        {9, 50, 0},   {166, 50, 0}, {50, 45, 0}, {50, 54, 0}};
    for (auto [x, y, half] : probes) {
        s.touch_x = x;
        s.touch_y = y;
        EXPECT_EQ(menu_hit(&menu_boxes[MENU_LEVEL], &s), half) << x << ", " << y;
    }
}

struct tap_case {
    const char *what;
    point where;
    int item;       // the value expected to change
    int value_after; // from mode 1, rules 0, stones 6, level 5
    int selected_after;
};

void PrintTo(const tap_case &c, std::ostream *os)
{
    *os << c.what;
}

using menu_tap = menu_table<tap_case>;

// A tap highlights and activates: the right half of a value's box, which runs
// over the value itself, steps it up, the left half down.
TEST_P(menu_tap, tap_on_a_value_steps_it_by_the_half_it_hits)
{
    const tap_case &c = GetParam();
    game_state.game_mode = MODE_HUMAN_HUMAN;
    game_state.init_stones = 6;
    game_state.level = 5;
    tap(100, c.where);
    click(400, JOY_B0);
    EXPECT_TRUE(run_menu(2000));
    const int starts[] = {MODE_HUMAN_HUMAN, RULES_AWARI, 6, 5};
    for (int item = MENU_GAME_MODE; item <= MENU_LEVEL; ++item)
        EXPECT_EQ(*working_copy(item), item == c.item ? c.value_after : starts[item]) << item;
    EXPECT_EQ(menu_selected, c.selected_after);
}

INSTANTIATE_TEST_SUITE_P(
    menu, menu_tap,
    testing::Values(tap_case{"level, right half", LEVEL_RIGHT, MENU_LEVEL, 6, MENU_LEVEL},
                    tap_case{"level, left half", LEVEL_LEFT, MENU_LEVEL, 4, MENU_LEVEL},
                    tap_case{"level, on its value", {132, 50}, MENU_LEVEL, 6, MENU_LEVEL},
                    tap_case{"level, end of the value column", {165, 50}, MENU_LEVEL, 6, MENU_LEVEL},
                    tap_case{"level, past the value column", {166, 50}, -1, 0, MENU_BACK},
                    tap_case{"level, last pixel of the left half", {87, 50}, MENU_LEVEL, 4, MENU_LEVEL},
                    tap_case{"stones, on the value", {135, 40}, MENU_INITIAL_STONES, 7, MENU_INITIAL_STONES},
                    tap_case{"stones, on the label", {20, 40}, MENU_INITIAL_STONES, 5, MENU_INITIAL_STONES},
                    tap_case{"mode, on the value", {200, 20}, MENU_GAME_MODE, MODE_CPU_CPU, MENU_GAME_MODE},
                    tap_case{"mode, left of its middle", {114, 20}, MENU_GAME_MODE, MODE_HUMAN_CPU, MENU_GAME_MODE},
                    tap_case{"rules, on the value", {170, 30}, MENU_GAME_RULES, RULES_MANCALA, MENU_GAME_RULES},
                    tap_case{"screenshot number is no value", {135, 60}, -1, 0, MENU_BACK},
                    tap_case{"between rows", {40, 64}, -1, 0, MENU_BACK}));

TEST_F(menu_test, tap_on_game_rules_toggles_them)
{
    tap(100, GAME_RULES);
    click(400, JOY_B0);
    EXPECT_TRUE(run_menu(2000));
    EXPECT_EQ(menu_selected, MENU_GAME_RULES);
    EXPECT_EQ(menu_values[MENU_GAME_RULES], RULES_MANCALA);
}

// Dragging over the items highlights each one under the stylus and activates none.
TEST_F(menu_test, dragging_highlights_without_activating)
{
    set_game_in_progress();
    stylus_at(100, NEW_GAME.x, NEW_GAME.y);
    stylus_at(150, RESIGN.x, RESIGN.y);
    stylus_at(200, BACK.x, BACK.y);
    stylus_up(700); // held too long for a tap, moved too little for a swipe
    click(800, JOY_B0);
    std::vector<int> highlights;
    ui_script.on_poll = [&] {
        if (highlights.empty() || highlights.back() != menu_selected)
            highlights.push_back(menu_selected);
    };
    uint32_t returned_ms = 0;
    EXPECT_TRUE(run_menu(2000));
    returned_ms = fake.now_ms;
    EXPECT_EQ(highlights, (std::vector<int>{MENU_BACK, MENU_NEW_GAME, MENU_RESIGN, MENU_BACK}));
    EXPECT_GE(returned_ms, 800u);
    EXPECT_EQ(game_state.game_over, GAME_PLAYING);
    EXPECT_EQ(game_state.player, NORTH);
}

struct apply_case {
    const char *what;
    point where;
    bool new_game;
};

void PrintTo(const apply_case &c, std::ostream *os)
{
    *os << c.what;
}

using menu_apply = menu_table<apply_case>;

// MENU applies the working copies; only new rules or stones need a new board.
TEST_P(menu_apply, menu_button_applies_and_renews_the_game_only_for_rules_or_stones)
{
    set_game_in_progress();
    tap(100, GetParam().where);
    click(400, JOY_MENU);
    EXPECT_TRUE(run_menu(2000));
    EXPECT_EQ(game_state.game_mode, menu_values[MENU_GAME_MODE]);
    EXPECT_EQ(game_state.game_rules, menu_values[MENU_GAME_RULES]);
    EXPECT_EQ(game_state.level, menu_values[MENU_LEVEL]);
    EXPECT_EQ(game_state.init_stones, menu_values[MENU_INITIAL_STONES]);
    EXPECT_EQ(game_is_fresh(game_state.init_stones), GetParam().new_game);
    if (!GetParam().new_game) {
        EXPECT_EQ(game_state.pits[0], 0);
        EXPECT_EQ(game_state.player, NORTH);
    }
}

INSTANTIATE_TEST_SUITE_P(menu, menu_apply,
                         testing::Values(apply_case{"mode", GAME_MODE_RIGHT, false},
                                         apply_case{"level", LEVEL_RIGHT, false},
                                         apply_case{"rules", GAME_RULES, true},
                                         apply_case{"stones", STONES_RIGHT, true}));

TEST_F(menu_test, mode_change_keeps_the_running_game_and_its_cpu_side)
{
    game_state.game_mode = MODE_CPU_CPU;
    set_game_in_progress();
    game_state.cpu_side = SOUTH;
    tap(100, GAME_MODE_RIGHT); // CPU vs CPU wraps to Human vs CPU
    tap(300, BACK);
    EXPECT_TRUE(run_menu(2000));
    EXPECT_EQ(game_state.game_mode, MODE_HUMAN_CPU);
    EXPECT_EQ(game_state.cpu_side, SOUTH);
    EXPECT_EQ(game_state.player, NORTH);
    EXPECT_EQ(game_state.pits[0], 0);
    EXPECT_EQ(cpu_to_move(), 0); // the computer now plays SOUTH, and NORTH is to move
}

// Every start of a game seats the players: in "Human vs CPU" the human on the
// side "You play" names, the computer on the other, whatever side the
// computer held before (CPU vs CPU swaps it after every move).
struct seating_case {
    const char *what;
    void (*start)(menu_test &); // begins a game, from the options or from a past game
};

void PrintTo(const seating_case &c, std::ostream *os)
{
    *os << c.what;
}

using menu_seating = menu_table<seating_case>;

// A past game of another rule set and other stones than the settings': Oware
// from 5, two moves in.
game_line oware_past_game()
{
    game_line line;
    start_line(line, RULES_OWARE, 5);
    EXPECT_EQ(line_play(line, 2, nullptr), 1);
    EXPECT_EQ(line_play(line, 8, nullptr), 1);
    return line;
}

TEST_P(menu_seating, seats_the_human_on_the_side_chosen)
{
    for (int side : {SOUTH, NORTH}) {
        SCOPED_TRACE(side == SOUTH ? "the human plays South" : "the human plays North");
        human_side = side;
        game_state.game_mode = MODE_CPU_CPU;
        game_state.cpu_side = side; // where CPU vs CPU left it: the human's side
        ui_script = ui_script_state{};
        ui_script.input.set_stylus = fake_stylus;
        GetParam().start(*this);
        EXPECT_EQ(game_state.game_mode, MODE_HUMAN_CPU);
        EXPECT_EQ(game_state.cpu_side, side == SOUTH ? NORTH : SOUTH);
    }
    human_side = SOUTH;
}

INSTANTIATE_TEST_SUITE_P(
    menu, menu_seating,
    testing::Values(
        seating_case{"mode changed, then New game",
                     [](menu_test &t) {
                         menu_selected = MENU_GAME_MODE;
                         click(fake.now_ms + 100, JOY_RIGHT); // CPU vs CPU wraps to Human vs CPU
                         tap(fake.now_ms + 400, NEW_GAME);
                         EXPECT_TRUE(t.run_menu(fake.now_ms + 2000));
                     }},
        seating_case{"mode changed, then a board set up and played from",
                     [](menu_test &t) {
                         menu_selected = MENU_GAME_MODE;
                         const uint32_t ms = fake.now_ms;
                         click(ms + 100, JOY_RIGHT);
                         // Up round from the first row to "Set up board".
                         const int ups = MENU_ITEM_COUNT - MENU_SETUP;
                         for (int i = 0; i < ups; ++i)
                             click(ms + 400 + 300 * i, JOY_UP);
                         click(ms + 400 + 300 * ups, JOY_X);
                         click(ms + 800 + 300 * ups, JOY_X); // "Play from here"
                         EXPECT_TRUE(t.run_menu(ms + 3000 + 300 * ups));
                         EXPECT_EQ(menu_selected, MENU_SETUP);
                     }},
        seating_case{"playing on from a past game", [](menu_test &) {
                         game_state.game_mode = MODE_HUMAN_CPU; // as the options applied it
                         play_on_from(oware_past_game());
                     }}));

// Playing on from a past game under other rules makes its rule set and
// stones the settings': the levels search them, the options show them and
// the next new game is played under them.
TEST_F(menu_test, playing_on_from_a_past_game_takes_its_rule_set_and_stones)
{
    game_state.game_rules = RULES_MANCALA;
    game_state.rules_variant = 0;
    game_state.init_stones = 4;
    play_on_from(oware_past_game());
    const int levels_rules = chosen_rule_set();
    EXPECT_EQ(levels_rules, RULES_OWARE);
    EXPECT_EQ(game_in_play().line.moves.size(), 2u);
    click(fake.now_ms + 100, JOY_B0);
    EXPECT_TRUE(run_menu(fake.now_ms + 1000));
    EXPECT_EQ(menu_values[MENU_GAME_RULES], RULES_AWARI);
    EXPECT_EQ(menu_values[MENU_VARIANT], 1) << "Oware, the Awari family's second";
    EXPECT_EQ(menu_values[MENU_INITIAL_STONES], 5);
    new_game();
    EXPECT_EQ(game_in_play().line.rules, RULES_OWARE);
    EXPECT_EQ(game_in_play().line.stones, 5);
    EXPECT_TRUE(game_is_fresh(5));
}

TEST_F(menu_test, new_game_uses_the_changed_rules_and_stones)
{
    set_game_in_progress();
    tap(100, GAME_RULES);
    tap(300, STONES_RIGHT);
    tap(500, NEW_GAME);
    EXPECT_TRUE(run_menu(2000));
    EXPECT_EQ(game_state.game_rules, RULES_MANCALA);
    EXPECT_EQ(game_state.init_stones, 5);
    EXPECT_TRUE(game_is_fresh(5));
}

struct resign_case {
    int before, after;
};

void PrintTo(const resign_case &c, std::ostream *os)
{
    *os << "game_over " << c.before;
}

using menu_resign = menu_table<resign_case>;

TEST_P(menu_resign, resign_marks_only_a_running_game)
{
    set_game_in_progress(GetParam().before);
    ASSERT_EQ(game_state.game_over, GetParam().before);
    tap(100, RESIGN);
    EXPECT_TRUE(run_menu(2000));
    EXPECT_EQ(game_state.game_over, GetParam().after);
    EXPECT_EQ(game_state.pits[1], 5); // the count is the game loop's business
}

INSTANTIATE_TEST_SUITE_P(menu, menu_resign,
                         testing::Values(resign_case{GAME_PLAYING, GAME_RESIGNED},
                                         resign_case{GAME_OVER, GAME_OVER},
                                         resign_case{GAME_RESIGNED, GAME_RESIGNED}));

// B0 leaves without applying, and the next visit starts from game_state again.
TEST_F(menu_test, b0_discards_the_working_copies)
{
    set_game_in_progress();
    tap(100, LEVEL_RIGHT);
    tap(300, GAME_RULES);
    click(500, JOY_B0);
    EXPECT_TRUE(run_menu(2000));
    EXPECT_EQ(menu_values[MENU_LEVEL], 2);
    EXPECT_EQ(game_state.level, 1);
    EXPECT_EQ(game_state.game_rules, RULES_AWARI);
    EXPECT_EQ(game_state.pits[0], 0);

    click(1000, JOY_B0);
    EXPECT_TRUE(run_menu(3000));
    EXPECT_EQ(menu_values[MENU_LEVEL], 1);
    EXPECT_EQ(menu_values[MENU_GAME_RULES], RULES_AWARI);
}

TEST_F(menu_test, highlight_is_kept_from_one_visit_to_the_next)
{
    click(100, JOY_DOWN);
    click(400, JOY_B0);
    EXPECT_TRUE(run_menu(1000));
    click(1200, JOY_X); // "Save config" is still highlighted: it saves and stays
    click(3000, JOY_B0);
    EXPECT_TRUE(run_menu(4000));
    EXPECT_EQ(menu_selected, MENU_SAVE_CONFIG);
    struct stat info;
    EXPECT_EQ(stat("mancala.cfg", &info), 0);
}

// What the screen showed while a message was held for a second; the snapshot is
// taken by the pause itself.
std::vector<uint16_t> shown_during_pause;
void (*real_pause)(uint32_t);
void snapshot_pause(uint32_t us)
{
    if (us == 1000000)
        shown_during_pause = screen_pixels();
    real_pause(us);
}

std::string file_text(const char *name)
{
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct save_case {
    bool writable;
    const char *message;
    int red, green, blue;
};

void PrintTo(const save_case &c, std::ostream *os)
{
    *os << c.message;
}

using menu_save = menu_table<save_case>;

// "Save config" applies, writes, shows its message for one second, and stays.
TEST_P(menu_save, save_config_applies_writes_and_reports_for_a_second)
{
    const save_case &c = GetParam();
    if (!c.writable) {
        ASSERT_EQ(mkdir("mancala.cfg", 0755), 0); // nothing can replace a folder
    }
    real_pause = platform.pause_us;
    platform.pause_us = snapshot_pause;
    tap(100, LEVEL_RIGHT);
    tap(300, SAVE_CONFIG);
    click(2000, JOY_B0);
    EXPECT_TRUE(run_menu(4000));
    EXPECT_EQ(one_second_pauses(), 1);
    EXPECT_EQ(std::count(fake.pauses_us.begin(), fake.pauses_us.end(), IDLE_PAUSE_US),
              (long)fake.pauses_us.size() - 1); // every other pause is a rest after a quiet poll
    EXPECT_EQ(game_state.level, 2); // applied before saving, kept after B0
    EXPECT_EQ(menu_selected, MENU_SAVE_CONFIG);
    EXPECT_TRUE(shown_during_pause == expected_menu(MENU_SAVE_CONFIG, {0, 0, 4, 2, 0}, c.message,
                                                    map_rgb(c.red, c.green, c.blue)));
    if (c.writable) {
        EXPECT_EQ(file_text("mancala.cfg"), "mancala_game_mode=0\nmancala_game_rules=0\n"
                                            "mancala_level=2\nmancala_init_stones=4\n"
                                            "mancala_sound=3\nmancala_counts=0\nmancala_speed=0\nmancala_side=0\nmancala_variant=0\n");
    } else {
        EXPECT_EQ(rmdir("mancala.cfg"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(menu, menu_save,
                         testing::Values(save_case{true, "File saved !", 255, 255, 0},
                                         save_case{false, "Can't save file !", 255, 0, 0}));

TEST_F(menu_test, help_item_opens_the_pager_and_comes_back)
{
    tap(100, HELP);
    click(400, JOY_MENU); // leaves the pager
    click(700, JOY_B0);   // then the menu
    EXPECT_TRUE(run_menu(2000));
    ASSERT_EQ(help_line_count, 1);
    EXPECT_STREQ(help_lines[0], "no help file found !");
    EXPECT_EQ(menu_selected, MENU_HELP);
}

using exit_cancel = menu_table<int>;

// Only X confirms the exit; a tap does nothing and any other button cancels.
TEST_P(exit_cancel, any_other_button_cancels_the_exit)
{
    tap(100, EXIT);
    std::vector<uint16_t> shown;
    ui_script.on_poll = [&] {
        if (fake.now_ms == 250)
            shown = screen_pixels();
    };
    ::tap(300, 160, 100); // where the message stands
    click(600, GetParam());
    click(1000, JOY_B0);
    try {
        EXPECT_TRUE(run_menu(2000));
    } catch (const program_exit &e) {
        ADD_FAILURE() << "the program ended with status " << e.status;
    }
    EXPECT_EQ(menu_selected, MENU_EXIT);
    EXPECT_TRUE(shown == expected_menu(MENU_EXIT, DEFAULT_VALUES, "press X to confirm !",
                                       map_rgb(255, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(menu, exit_cancel,
                         testing::Values(JOY_B0, JOY_B2, JOY_B3, JOY_MENU, JOY_UP, JOY_LEFT));

struct picture_case {
    const char *what;
    shown_values values;
    int selected;
};

void PrintTo(const picture_case &c, std::ostream *os)
{
    *os << c.what;
}

using menu_picture = menu_table<picture_case>;

TEST_P(menu_picture, screen_follows_the_design_table)
{
    const picture_case &c = GetParam();
    game_state.game_mode = c.values.mode;
    game_state.game_rules = c.values.rules;
    game_state.init_stones = c.values.stones;
    game_state.level = c.values.level;
    game_state.screenshot_no = c.values.screenshot;
    sound_volume = c.values.sound;
    game_view.show_counts = c.values.counts;
    game_view.speed = c.values.speed;
    human_side = c.values.side;
    game_state.rules_variant = c.values.variant;
    menu_selected = c.selected;
    std::vector<uint16_t> shown;
    ui_script.on_poll = [&] {
        if (shown.empty() && fake.now_ms >= 50)
            shown = screen_pixels();
    };
    click(100, JOY_B0);
    EXPECT_TRUE(run_menu(1000));
    const std::vector<uint16_t> expected = expected_menu(c.selected, c.values);
    EXPECT_TRUE(shown == expected);
    game_view.show_counts = 0;
    game_view.speed = SPEED_NORMAL;
    human_side = SOUTH;
    game_state.rules_variant = 0;
}

INSTANTIATE_TEST_SUITE_P(
    menu, menu_picture,
    testing::Values(picture_case{"defaults", DEFAULT_VALUES, MENU_BACK},
                    picture_case{"Human vs Human, Mancala, help highlighted", {1, 1, 7, 10, 3}, MENU_HELP},
                    picture_case{"CPU vs CPU, exit highlighted", {2, 0, 8, 5, 9}, MENU_EXIT},
                    picture_case{"first item highlighted", {0, 1, 5, 2, 0}, MENU_GAME_MODE},
                    picture_case{"sound off, sound highlighted", {0, 0, 4, 1, 0, 0}, MENU_SOUND},
                    picture_case{"loudest sound", {1, 0, 6, 3, 2, 5}, MENU_LEVEL},

picture_case{"counts on, instant, speed highlighted", {0, 0, 4, 1, 0, 3, 1, 2}, MENU_SPEED},
                    picture_case{"fast, counts highlighted", {0, 0, 4, 1, 0, 3, 0, 1}, MENU_COUNTS},
                    // The game a variant plays, named beside the rules; the master's figure.
                    picture_case{"Oware, level 10", {0, 0, 4, 10, 0, 3, 0, 0, 0, 1}, MENU_VARIANT},
                    picture_case{"Kalah, empty capture, Master, North",
                                 {2, 1, 3, 11, 0, 3, 0, 0, 1, 2}, MENU_GAME_RULES},
                    picture_case{"Kalah, level 7", {1, 1, 6, 7, 0, 3, 0, 0, 0, 1}, MENU_SIDE}));

// Counts and Speed are applied on the way out like the other settings, and B0
// leaves them as they were.
TEST_F(menu_test, counts_and_speed_apply_on_leaving_and_b0_discards_them)
{
    set_game_in_progress();
    // Counts on, Speed one step back (to Instant), then out with `leave`.
    const auto change_and_leave = [this](uint32_t from_ms, int leave) {
        menu_selected = MENU_COUNTS;
        click(from_ms + 100, JOY_RIGHT);
        click(from_ms + 400, JOY_DOWN);
        click(from_ms + 700, JOY_LEFT);
        click(from_ms + 1000, leave);
        return run_menu(from_ms + 2000);
    };
    EXPECT_TRUE(change_and_leave(0, JOY_B0));
    EXPECT_EQ(game_view.show_counts, 0);
    EXPECT_EQ(game_view.speed, SPEED_NORMAL);
    EXPECT_TRUE(change_and_leave(2000, JOY_MENU));
    EXPECT_EQ(game_view.show_counts, 1);
    EXPECT_EQ(game_view.speed, SPEED_INSTANT);
    EXPECT_EQ(game_state.pits[1], 5) << "the game in progress goes on";
    game_view.show_counts = 0;
    game_view.speed = SPEED_NORMAL;
}

// The game screen as saved: each 8-bit channel back to the screen's 5-6-5 pixel.
std::vector<uint16_t> saved_pixels(const char *file)
{
    std::vector<uint16_t> pixels;
    SDL_Surface *picture = IMG_Load(file);
    if (!picture)
        return pixels;
    SDL_Surface *same_format = SDL_ConvertSurface(picture, screen->format, SDL_SWSURFACE);
    SDL_FreeSurface(picture);
    if (!same_format)
        return pixels;
    for (int y = 0; y < same_format->h; ++y)
        for (int x = 0; x < same_format->w; ++x)
            pixels.push_back(((uint16_t *)same_format->pixels)[y * same_format->pitch / 2 + x]);
    SDL_FreeSurface(same_format);
    return pixels;
}

TEST_F(menu_test, screenshot_saves_the_game_screen_and_goes_back)
{
    set_game_in_progress();
    remove("scr/screenshot_0.png");
    tap(100, SCREENSHOT);
    EXPECT_TRUE(run_menu(2000));
    EXPECT_LT(fake.now_ms, 1000u);
    EXPECT_EQ(game_state.screenshot_no, 1);
    EXPECT_EQ(one_second_pauses(), 0);
    const std::vector<uint16_t> saved = saved_pixels("scr/screenshot_0.png");
    draw_game();
    const std::vector<uint16_t> game_screen = screen_pixels();
    EXPECT_TRUE(saved == game_screen);
    EXPECT_EQ(remove("scr/screenshot_0.png"), 0);
}

// A hint's mark is part of the game screen, so the picture keeps it.
TEST_F(menu_test, screenshot_shows_the_hint_mark)
{
    set_game_in_progress(); // NORTH to move
    game_in_play().hint = hint_mark{NORTH, 2, 6, 1};
    remove("scr/screenshot_0.png");
    tap(100, SCREENSHOT);
    EXPECT_TRUE(run_menu(2000));
    game_in_play().hint = hint_mark{-1, 0, 0, 0};
    const std::vector<uint16_t> saved = saved_pixels("scr/screenshot_0.png");
    ASSERT_EQ(saved.size(), 320u * 240u);
    // The frame inside the cell of column 2 in NORTH's row, left edge two pixels in.
    const int x = 10 + 50 * 2 + 2, y = 56 + 25;
    const uint16_t shot = saved[y * 320 + x];
    EXPECT_EQ(shot, (uint16_t)map_rgb(255, 255, 0));
    EXPECT_EQ(remove("scr/screenshot_0.png"), 0);
}

// Ways a screenshot cannot be saved, each with its repair.
struct shot_failure_case {
    const char *what;
    void (*spoil)();
    void (*mend)();
    bool needs_permissions; // the superuser writes into read-only folders anyway
};

void PrintTo(const shot_failure_case &c, std::ostream *os)
{
    *os << c.what;
}

class menu_screenshot_failure : public menu_test,
                                public testing::WithParamInterface<shot_failure_case> {
protected:
    void TearDown() override
    {
        GetParam().mend();
        menu_test::TearDown();
    }
};

// Told the way "Save config" tells it, in silence on the error stream; the menu stays.
TEST_P(menu_screenshot_failure, is_told_on_the_options_screen_for_a_second)
{
    if (GetParam().needs_permissions && geteuid() == 0)
        GTEST_SKIP() << "the superuser may write into a read-only folder";
    GetParam().spoil();
    real_pause = platform.pause_us;
    platform.pause_us = snapshot_pause;
    tap(100, SCREENSHOT);
    click(2000, JOY_B0);
    testing::internal::CaptureStderr();
    const bool returned = run_menu(4000);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(returned);
    EXPECT_GE(fake.now_ms, 2000u) << "left before B0";
    EXPECT_EQ(printed, "");
    EXPECT_EQ(one_second_pauses(), 1);
    EXPECT_EQ(game_state.screenshot_no, 1);
    EXPECT_EQ(menu_selected, MENU_SCREENSHOT);
    EXPECT_TRUE(shown_during_pause == expected_menu(MENU_SCREENSHOT, {0, 0, 4, 1, 1},
                                                    "Can't save file !", map_rgb(255, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    menu, menu_screenshot_failure,
    testing::Values(
        shot_failure_case{"no scr folder", [] { ASSERT_EQ(rename("scr", "scr.away"), 0); },
                          [] { rename("scr.away", "scr"); }, false},
        shot_failure_case{"full card", [] { limit_file_size(100); }, unlimit_file_size, false},
        shot_failure_case{"read-only scr folder", [] { ASSERT_EQ(chmod("scr", 0555), 0); },
                          [] { chmod("scr", 0755); }, true}));

} // namespace
