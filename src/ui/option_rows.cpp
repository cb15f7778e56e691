#include "ui/option_rows.h"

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
    return level == LEVEL_MASTER ? "Master" : nullptr;
}

const char *volume_name(int volume)
{
    return volume == VOLUME_OFF ? "Off" : nullptr;
}

const char *counts_name(int counts)
{
    return counts ? "On" : "Off";
}

const char *speed_name(int speed)
{
    return speed == SPEED_FAST ? "Fast" : speed == SPEED_INSTANT ? "Instant" : "Normal";
}

constexpr menu_setting NO_SETTING = {nullptr, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, nullptr};

} // namespace

// Each row: label, text row, colour, value width;
//   its setting: where it lives, lowest, highest, default, value names, how a
//   stray value plays, file key, file line, when applied, what sets it;
//   its action, and whether a held button runs it once only.
// Gaps after the screenshot, help and save-config rows set the groups apart.
const menu_item menu_items[] = {
    {"Game mode       : ", 15, 192, 192, 192, 15,
     {&game_state.game_mode, MODE_HUMAN_CPU, MODE_CPU_CPU, MODE_HUMAN_CPU, game_mode_name, nullptr,
      "mancala_game_mode", 0, APPLY_ON_LEAVING, nullptr},
     ACTION_NONE, false},
    {"Game rules      : ", 25, 192, 192, 192, 8,
     {&game_state.game_rules, 0, RULE_SET_COUNT - 1, RULES_AWARI, rules_name, rule_set_number,
      "mancala_game_rules", 1, APPLY_NEW_GAME, nullptr},
     ACTION_NONE, false},
    {"Initial stones  : ", 35, 192, 192, 192, 4,
     {&game_state.init_stones, STONES_LOWEST, STONES_HIGHEST, 4, nullptr, nullptr,
      "mancala_init_stones", 3, APPLY_NEW_GAME, nullptr},
     ACTION_NONE, false},
    {"Level           : ", 45, 192, 192, 192, 6,
     {&game_state.level, LEVEL_LOWEST, LEVEL_MASTER, 1, level_name, nullptr,
      "mancala_level", 2, APPLY_ON_LEAVING, nullptr},
     ACTION_NONE, false},
    // The number of the next picture, shown as it stands.
    {"Save Screenshot : ", 55, 192, 192, 192, 4,
     {&game_state.screenshot_no, 0, 9, 0, nullptr, nullptr, nullptr, 0, APPLY_AT_ONCE, nullptr},
     ACTION_SCREENSHOT, false},
    {"Help", 75, 0, 255, 0, 0, NO_SETTING, ACTION_HELP, false},
    {"New game", 95, 192, 192, 192, 0, NO_SETTING, ACTION_NEW_GAME, false},
    {"Resign game", 105, 192, 192, 192, 0, NO_SETTING, ACTION_RESIGN, false},
    {"Back to game", 115, 192, 192, 192, 0, NO_SETTING, ACTION_BACK, false},
    {"Save config", 125, 192, 192, 192, 0, NO_SETTING, ACTION_SAVE_CONFIG, true},
    {"Exit", 145, 255, 0, 0, 0, NO_SETTING, ACTION_EXIT, false},
    // Heard at once, so the player hears the level chosen.
    {"Sound           : ", 165, 192, 192, 192, 4,
     {&sound_volume, VOLUME_OFF, VOLUME_HIGHEST, VOLUME_DEFAULT, volume_name, nullptr,
      "mancala_sound", 4, APPLY_AT_ONCE, set_volume},
     ACTION_NONE, false},
    // How the game screen shows the play.
    {"Counts          : ", 175, 192, 192, 192, 3,
     {&game_view.show_counts, 0, 1, 0, counts_name, nullptr,
      "mancala_counts", 5, APPLY_ON_LEAVING, nullptr},
     ACTION_NONE, false},
    {"Speed           : ", 185, 192, 192, 192, 7,
     {&game_view.speed, SPEED_NORMAL, SPEED_INSTANT, SPEED_NORMAL, speed_name, nullptr,
      "mancala_speed", 6, APPLY_ON_LEAVING, nullptr},
     ACTION_NONE, false},
    // An editor of the position to play from, on the game screen.
    {"Set up board", 215, 192, 192, 192, 0, NO_SETTING, ACTION_SET_UP, false},
};
