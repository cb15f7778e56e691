// The design's four steppers, step_mode, step_stones, step_level and
// toggle_rules: the stepping of their rows in the options' table, on the
// working values, by the wrap rules of the options screen.
#include <gtest/gtest.h>

#include <ostream>

#include "rules/game_facts.h"
#include "ui/option_rows.h"
#include "ui/options_menu.h"

namespace {

struct stepper_case {
    const char *name;
    void (*step)(int direction);
    int row;
    int start, direction, expected; // from the wrap rules, by hand
};

std::ostream &operator<<(std::ostream &out, const stepper_case &c)
{
    return out << c.name;
}

const stepper_case stepper_cases[] = {
    {"mode_up", step_mode, MENU_GAME_MODE, 1, 1, 2},
    {"mode_up_wraps", step_mode, MENU_GAME_MODE, 2, 1, 0},
    {"mode_down_wraps", step_mode, MENU_GAME_MODE, 0, -1, 2},
    {"mode_direction_0_steps_down", step_mode, MENU_GAME_MODE, 2, 0, 1},
    {"stones_up", step_stones, MENU_INITIAL_STONES, 5, 1, 6},
    {"stones_up_wraps", step_stones, MENU_INITIAL_STONES, 8, 1, 4},
    {"stones_down_wraps", step_stones, MENU_INITIAL_STONES, 4, 0, 8},
    {"level_up", step_level, MENU_LEVEL, 3, 1, 4},
    {"level_down_wraps_to_the_master", step_level, MENU_LEVEL, 1, -1, LEVEL_MASTER},
    {"level_past_the_master_wraps", step_level, MENU_LEVEL, LEVEL_MASTER, 1, 1},
    {"rules_toggle", toggle_rules, MENU_GAME_RULES, RULES_AWARI, 1, RULES_MANCALA},
    {"rules_toggle_back_whatever_the_direction", toggle_rules, MENU_GAME_RULES, RULES_MANCALA,
     -1, RULES_AWARI},
    {"rules_stray_value_becomes_awari", toggle_rules, MENU_GAME_RULES, 9, 1, RULES_AWARI},
    {"rules_stray_value_becomes_awari_stepping_down", toggle_rules, MENU_GAME_RULES, 2, -1,
     RULES_AWARI},
};

struct stepper_test : testing::TestWithParam<stepper_case> {};

TEST_P(stepper_test, steps_the_working_value_and_is_the_rows_stepping)
{
    const stepper_case &c = GetParam();
    // Awari's own rules, which start with 4 to 8 stones.
    menu_values[MENU_GAME_RULES] = RULES_AWARI;
    menu_values[MENU_VARIANT] = 0;
    menu_values[c.row] = c.start;
    c.step(c.direction);
    const int stepped = menu_values[c.row];
    EXPECT_EQ(stepped, c.expected);

    // The options step the row the same way.
    menu_values[MENU_GAME_RULES] = RULES_AWARI;
    menu_values[c.row] = c.start;
    step_item(c.row, c.direction);
    EXPECT_EQ(menu_values[c.row], c.expected);
}

INSTANTIATE_TEST_SUITE_P(design_rows, stepper_test, testing::ValuesIn(stepper_cases),
                         [](const testing::TestParamInfo<stepper_case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
