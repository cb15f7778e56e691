#include "ui/option_rows.h"

#include <cstddef>

#include "gfx/game_view.h"
#include "platform/sound.h"
#include "rules/game_state.h"
#include "rules/rule_set.h"

namespace {

const char *rules_name(int rules)
{
    return rules_for(rules).name;
}

const char *level_name(int level)
{
    return level == LEVEL_MASTER ? "Master" : NULL;
}

const char *volume_name(int volume)
{
    return volume == VOLUME_OFF ? "Off" : NULL;
}

const char *counts_name(int counts)
{
    return counts ? "On" : "Off";
}

const char *side_name(int side)
{
    return side == NORTH ? "North, second" : "South, first";
}

const char *speed_name(int speed)
{
    return speed == SPEED_FAST ? "Fast" : speed == SPEED_INSTANT ? "Instant" : "Normal";
}

const char *awari_variant(int variant)
{
    return RULE_SETS[rule_set_of(RULES_AWARI, variant)].variant;
}

const char *mancala_variant(int variant)
{
    return RULE_SETS[rule_set_of(RULES_MANCALA, variant)].variant;
}

int family_in(const int32_t *row_values)
{
    return rule_set_number(row_values[MENU_GAME_RULES]) == RULES_AWARI ? RULES_AWARI
                                                                       : RULES_MANCALA;
}

// The variants the chosen family has.
menu_setting variants(const menu_setting &row, const int32_t *row_values)
{
    menu_setting fitted = row;
    const int family = family_in(row_values);
    fitted.highest = variant_count(family) - 1;
    fitted.name = family == RULES_AWARI ? awari_variant : mancala_variant;
    return fitted;
}

// The stones the chosen rule set starts with.
menu_setting stones_allowed(const menu_setting &row, const int32_t *row_values)
{
    menu_setting fitted = row;
    fitted.lowest = rules_for(rule_set_of(family_in(row_values), row_values[MENU_VARIANT]))
                        .fewest_stones;
    return fitted;
}

// As few as any rule set starts with: the file may hold that before the rules' line is read.
const int STONES_FEWEST_OF_ALL = 3;

const menu_setting NO_SETTING = {NULL, 0, 0, 0, NULL, NULL, NULL, 0, 0, NULL,
                                     NULL, NULL};

} // namespace

int32_t menu_values[MENU_ROOM];

// Each row: label, whether a gap sets it apart, colour, value width;
//   its setting: where it lives, lowest, highest, default, value names, how a
//   stray value plays, file key, file line, when applied, what sets it, what
//   its range hangs on, how it steps;
//   its action, and whether a held button runs it once only.
// Gaps before "Help", "New game" and "Exit" set the groups apart.
const menu_item menu_items[] = {
    {"Game mode       : ", false, 192, 192, 192, 15,
     {&game_state.game_mode, MODE_HUMAN_CPU, MODE_CPU_CPU, MODE_HUMAN_CPU, game_mode_name, NULL,
      "mancala_game_mode", 0, APPLY_ON_LEAVING, NULL, NULL, step_mode},
     ACTION_NONE, false},
    {"Game rules      : ", false, 192, 192, 192, 8,
     {&game_state.game_rules, RULES_AWARI, RULES_MANCALA, RULES_AWARI, rules_name, rule_set_number,
      "mancala_game_rules", 1, APPLY_NEW_GAME, NULL, NULL, toggle_rules},
     ACTION_NONE, false},
    {"Initial stones  : ", false, 192, 192, 192, 4,
     {&game_state.init_stones, STONES_FEWEST_OF_ALL, STONES_HIGHEST, 4, NULL, NULL,
      "mancala_init_stones", 3, APPLY_NEW_GAME, NULL, stones_allowed, step_stones},
     ACTION_NONE, false},
    {"Level           : ", false, 192, 192, 192, 6,
     {&game_state.level, LEVEL_LOWEST, LEVEL_MASTER, 1, level_name, NULL,
      "mancala_level", 2, APPLY_ON_LEAVING, NULL, NULL, step_level},
     ACTION_NONE, false},
    // The number of the next picture, shown as it stands.
    {"Save Screenshot : ", false, 192, 192, 192, 4,
     {&game_state.screenshot_no, 0, 9, 0, NULL, NULL, NULL, 0, APPLY_AT_ONCE, NULL, NULL, NULL},
     ACTION_SCREENSHOT, false},
    {"Help", true, 0, 255, 0, 0, NO_SETTING, ACTION_HELP, false},
    {"New game", true, 192, 192, 192, 0, NO_SETTING, ACTION_NEW_GAME, false},
    {"Resign game", false, 192, 192, 192, 0, NO_SETTING, ACTION_RESIGN, false},
    {"Back to game", false, 192, 192, 192, 0, NO_SETTING, ACTION_BACK, false},
    {"Save config", false, 192, 192, 192, 0, NO_SETTING, ACTION_SAVE_CONFIG, true},
    {"Exit", true, 255, 0, 0, 0, NO_SETTING, ACTION_EXIT, false},
    // Heard at once, so the player hears the level chosen.
    {"Sound           : ", false, 192, 192, 192, 4,
     {&sound_volume, VOLUME_OFF, VOLUME_HIGHEST, VOLUME_DEFAULT, volume_name, NULL,
      "mancala_sound", 4, APPLY_AT_ONCE, set_volume, NULL, NULL},
     ACTION_NONE, false},
    // How the game screen shows the play.
    {"Counts          : ", false, 192, 192, 192, 3,
     {&game_view.show_counts, 0, 1, 0, counts_name, NULL,
      "mancala_counts", 5, APPLY_ON_LEAVING, NULL, NULL, NULL},
     ACTION_NONE, false},
    {"Speed           : ", false, 192, 192, 192, 7,
     {&game_view.speed, SPEED_NORMAL, SPEED_INSTANT, SPEED_NORMAL, speed_name, NULL,
      "mancala_speed", 6, APPLY_ON_LEAVING, NULL, NULL, NULL},
     ACTION_NONE, false},
    // The human's side against the computer; a change starts a new game on that side.
    {"You play        : ", false, 192, 192, 192, 13,
     {&human_side, SOUTH, NORTH, SOUTH, side_name, NULL,
      "mancala_side", 7, APPLY_NEW_GAME, NULL, NULL, NULL},
     ACTION_NONE, false},
    // Which rule set of the family "Game rules" names; the family's own first.
    {"Variant         : ", false, 192, 192, 192, 20,
     {&game_state.rules_variant, 0, RULE_SET_COUNT - 1, 0, NULL, NULL,
      "mancala_variant", 8, APPLY_NEW_GAME, NULL, variants, NULL},
     ACTION_NONE, false},
    // An editor of the position to play from, on the game screen.
    {"Set up board", false, 192, 192, 192, 0, NO_SETTING, ACTION_SET_UP, false},
    // The records of finished games, to step through and play on from.
    {"Past games", false, 192, 192, 192, 0, NO_SETTING, ACTION_PAST_GAMES, false},
};

const int MENU_ITEM_COUNT = (int)(sizeof menu_items / sizeof menu_items[0]);
// A row past the room kept for rows would not compile: the array's size is negative.
typedef char menu_rows_fit_their_room[sizeof menu_items / sizeof menu_items[0] <= MENU_ROOM ? 1 : -1];

menu_setting setting_in_context(int row, const int32_t *row_values)
{
    const menu_setting &setting = menu_items[row].setting;
    return setting.in_context ? setting.in_context(setting, row_values) : setting;
}

void fit_to_context(int32_t *row_values)
{
    // A row's range may hang on a row below it (the stones on the variant), so twice.
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < MENU_ITEM_COUNT; ++row) {
            if (!menu_items[row].setting.in_context)
                continue;
            const menu_setting fitted = setting_in_context(row, row_values);
            int32_t &value = row_values[row];
            value = value < fitted.lowest ? fitted.lowest : value > fitted.highest ? fitted.highest : value;
        }
}

int step_value(const menu_setting &setting, int value, int direction)
{
    if (setting.read_as)
        value = setting.read_as(value);
    if (direction > 0)
        return value >= setting.lowest && value < setting.highest ? value + 1 : setting.lowest;
    return value > setting.lowest && value <= setting.highest ? value - 1 : setting.highest;
}

void step_working_value(int row, int direction)
{
    int32_t &value = menu_values[row];
    value = step_value(setting_in_context(row, menu_values), value, direction);
    // Other rules may leave another variant or fewer stones.
    fit_to_context(menu_values);
}

void step_mode(int direction)
{
    step_working_value(MENU_GAME_MODE, direction);
}

void step_stones(int direction)
{
    step_working_value(MENU_INITIAL_STONES, direction);
}

void step_level(int direction)
{
    step_working_value(MENU_LEVEL, direction);
}

void toggle_rules(int)
{
    int32_t &rules = menu_values[MENU_GAME_RULES];
    rules = rules == RULES_AWARI || rules == RULES_MANCALA ? RULES_MANCALA - rules : RULES_AWARI;
    fit_to_context(menu_values);
}
