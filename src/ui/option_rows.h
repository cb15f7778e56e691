// The options screen's rows, top to bottom, one each: how the row looks, the
// setting it shows and steps, or the action it runs. The menu (options_menu.h)
// and the configuration file (config.h) work over this table alone, so a new
// option is one row here plus the int32_t it sets (and its line in the help).
// The menu lays the rows out in table order and pages them once they pass the
// screen.
#pragma once

#include <stdint.h>

// When a value the player steps to reaches the setting.
const int APPLY_AT_ONCE = 0;    // as it is stepped, so the player hears it (the sound)
const int APPLY_ON_LEAVING = 1; // from its working value, when the menu is left applying them
const int APPLY_NEW_GAME = 2;   // likewise, and a change starts a new game on a new board

struct menu_setting {
    int32_t *home;                  // the setting itself; null for a row without a value
    int lowest, highest;            // what the row steps through, wrapping at both ends
    int default_value;              // before the configuration file is read
    const char *(*name)(int value); // the value's name; null, or a null name, shows the number
    // How a value outside the range plays, where the game reads one its own way
    // (the rule set: any number but 0 is Mancala); null: stepping or the file
    // brings it to an end of the range.
    int (*read_as)(int value);
    const char *config_key; // its line in mancala.cfg, or null when it is not kept
    int config_line;        // where that line stands in the file, from 0
    int applies;            // APPLY_*
    void (*set)(int value); // writes the setting so it is heard or seen; null: it is stored
    // Where the range and the names hang on other rows (the variants of the
    // rules chosen, the stones they allow): the row as it stands with those
    // rows' values (by row); null when it never changes. Its range lies
    // within the row's own.
    menu_setting (*in_context)(const menu_setting &row, const int32_t *row_values);
    // How the row's working value steps (direction > 0 up, else down); null:
    // step_working_value, within the range, wrapping at both ends.
    void (*step)(int direction);
};

// What an action row does when chosen; the menu runs it.
const int ACTION_NONE = 0; // a setting row: chosen, it steps
const int ACTION_SCREENSHOT = 1;
const int ACTION_HELP = 2;
const int ACTION_NEW_GAME = 3;
const int ACTION_RESIGN = 4;
const int ACTION_BACK = 5;
const int ACTION_SAVE_CONFIG = 6;
const int ACTION_EXIT = 7;
const int ACTION_SET_UP = 8;
const int ACTION_PAST_GAMES = 9;

struct menu_item {
    const char *label;
    bool gap_above;       // an empty row above it sets its group apart
    int red, green, blue; // colour when not highlighted
    int value_width;      // characters of the value column, padded with spaces; 0: none
    menu_setting setting; // the value shown after the label, if any
    int action;           // ACTION_*
    bool once_per_press;  // a held X or B2 does not run the action again
};

// Positions of the rows on the screen, top to bottom.
const int MENU_GAME_MODE = 0;
const int MENU_GAME_RULES = 1;
const int MENU_INITIAL_STONES = 2;
const int MENU_LEVEL = 3;
const int MENU_SCREENSHOT = 4;
const int MENU_HELP = 5;
const int MENU_NEW_GAME = 6;
const int MENU_RESIGN = 7;
const int MENU_BACK = 8;
const int MENU_SAVE_CONFIG = 9;
const int MENU_EXIT = 10;
// Rows added later follow "Exit", so the rows above keep their places. A row
// the code never names needs no number here.
const int MENU_SOUND = 11;
const int MENU_COUNTS = 12;
const int MENU_SPEED = 13;
const int MENU_SIDE = 14;
const int MENU_VARIANT = 15;
const int MENU_SETUP = 16; // "Set up board"
const int MENU_PAST_GAMES = 17;

// The rows of the table, counted from it.
extern const menu_item menu_items[];
extern const int MENU_ITEM_COUNT;
// Room for that many rows in what is kept by row (working values, hit boxes).
const int MENU_ROOM = 40;

// The working values of the settings applied on leaving, by row; the menu
// loads them from the settings on every entry.
extern int32_t menu_values[MENU_ROOM];

// The setting of `row` as the other rows' values (by row) have it.
menu_setting setting_in_context(int row, const int32_t *row_values);
// Brings every value (by row) into the range the others leave it, to the nearer end.
void fit_to_context(int32_t *row_values);

// `value` one step up (direction > 0) or down within the setting's range,
// wrapping at both ends; a value from outside the range (a hand-edited
// configuration file) comes back into it.
int step_value(const menu_setting &setting, int value, int direction);
// Steps the working value of `row` so, within the range the other rows'
// values leave it, and fits the others to it.
void step_working_value(int row, int direction);

// The stepping of the design's four settings, on their working values: the
// mode, the stones and the level wrap at both ends of their ranges; the rules
// toggle between Awari and Mancala whatever the direction, any other value
// becoming Awari.
void step_mode(int direction);
void step_stones(int direction);
void step_level(int direction);
void toggle_rules(int direction);

// A setting row is stepped by left, right, X, B2 and a tap; an action row is run.
inline bool is_setting_row(const menu_item &item)
{
    return item.setting.home && item.action == ACTION_NONE;
}

// A setting applied on leaving is stepped on a working value, not on the setting.
inline bool has_working_value(const menu_item &item)
{
    return is_setting_row(item) && item.setting.applies != APPLY_AT_ONCE;
}
