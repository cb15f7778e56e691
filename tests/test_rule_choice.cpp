// How the player chooses Oware and Kalah and how the choice is kept: the
// options' "Variant" row beside the design's "Game rules", the stones each
// allows, mancala.cfg, the save and the record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rules/game_state.h"
#include "rules/rule_set.h"
#include "ui/config.h"
#include "ui/game_records.h"
#include "ui/option_rows.h"
#include "ui/options_menu.h"
#include "ui/saved_game.h"

namespace {

struct chosen {
    int rules, variant, stones;
    bool operator==(const chosen &o) const
    {
        return rules == o.rules && variant == o.variant && stones == o.stones;
    }
};

std::ostream &operator<<(std::ostream &out, const chosen &c)
{
    return out << "{rules " << c.rules << ", variant " << c.variant << ", stones " << c.stones << "}";
}

chosen read_text(const std::string &text)
{
    game_state.game_rules = RULES_AWARI;
    game_state.rules_variant = 0;
    game_state.init_stones = 4;
    FILE *file = tmpfile();
    fwrite(text.data(), 1, text.size(), file);
    rewind(file);
    read_config(file);
    fclose(file);
    return {game_state.game_rules, game_state.rules_variant, game_state.init_stones};
}

struct file_case {
    const char *name;
    const char *text;
    chosen expected; // written by hand: the family's variants, Kalah's 3 stones
};

std::ostream &operator<<(std::ostream &out, const file_case &c)
{
    return out << c.name;
}

struct file_test : testing::TestWithParam<file_case> {};

TEST_P(file_test, the_file_keeps_family_variant_and_stones_together)
{
    const file_case &c = GetParam();
    const chosen read = read_text(c.text);
    EXPECT_EQ(read, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    config, file_test,
    testing::Values(
        file_case{"design_file_without_variant", "mancala_game_rules=1\nmancala_init_stones=6\n", {1, 0, 6}},
        file_case{"oware", "mancala_game_rules=0\nmancala_init_stones=5\nmancala_variant=1\n", {0, 1, 5}},
        file_case{"kalah_with_three", "mancala_init_stones=3\nmancala_game_rules=1\nmancala_variant=1\n", {1, 1, 3}},
        file_case{"kalah_empty_capture", "mancala_game_rules=1\nmancala_variant=2\nmancala_init_stones=3\n", {1, 2, 3}},
        // What the family lacks comes to its nearest end; three stones are Kalah's alone.
        file_case{"awari_has_two_variants", "mancala_game_rules=0\nmancala_variant=2\n", {0, 1, 4}},
        file_case{"three_stones_under_awari", "mancala_init_stones=3\n", {0, 0, 4}},
        file_case{"three_stones_under_mancala", "mancala_game_rules=1\nmancala_init_stones=3\n", {1, 0, 4}},
        file_case{"negative_variant", "mancala_game_rules=1\nmancala_variant=-4\n", {1, 0, 4}}),
    [](const testing::TestParamInfo<file_case> &info) { return std::string(info.param.name); });

// The working values of the three rows, stepped as the menu steps them.
chosen step(chosen start, int row, int direction)
{
    menu_values[MENU_GAME_RULES] = start.rules;
    menu_values[MENU_VARIANT] = start.variant;
    menu_values[MENU_INITIAL_STONES] = start.stones;
    step_item(row, direction);
    return {menu_values[MENU_GAME_RULES], menu_values[MENU_VARIANT], menu_values[MENU_INITIAL_STONES]};
}

TEST(variant_row, steps_through_the_family_of_the_rules_shown)
{
    struct step_case {
        chosen start;
        int row, direction;
        chosen expected;
    };
    const step_case cases[] = {
        {{0, 0, 4}, MENU_VARIANT, 1, {0, 1, 4}},  // Awari: Awari, Oware
        {{0, 1, 4}, MENU_VARIANT, 1, {0, 0, 4}},  // and round again
        {{1, 1, 4}, MENU_VARIANT, 1, {1, 2, 4}},  // Mancala: Mancala, Kalah, Kalah with empty capture
        {{1, 0, 4}, MENU_VARIANT, -1, {1, 2, 4}},
        {{1, 2, 5}, MENU_GAME_RULES, 1, {0, 1, 5}}, // Awari has no third variant
        {{1, 1, 4}, MENU_INITIAL_STONES, -1, {1, 1, 3}}, // Kalah goes down to 3
        {{1, 1, 3}, MENU_INITIAL_STONES, -1, {1, 1, 8}},
        {{1, 0, 4}, MENU_INITIAL_STONES, -1, {1, 0, 8}}, // the design's Mancala to 4
        {{0, 1, 4}, MENU_INITIAL_STONES, -1, {0, 1, 8}}, // Oware too
        {{1, 1, 3}, MENU_VARIANT, -1, {1, 0, 4}},   // leaving Kalah takes the 3 away
    };
    for (const step_case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " row " << c.row << " by " << c.direction);
        const chosen stepped = step(c.start, c.row, c.direction);
        EXPECT_EQ(stepped, c.expected);
    }
}

// By the names players know the games by, the family's own first.
TEST(variant_row, names_the_rule_set_of_the_family)
{
    struct name_case {
        int rules, variant;
        const char *name;
    };
    for (const name_case &c : {name_case{0, 0, "Awari"}, name_case{0, 1, "Oware (Abapa)"}, name_case{1, 0, "Mancala"},
                               name_case{1, 1, "Kalah"}, name_case{1, 2, "Kalah, empty capture"}}) {
        menu_values[MENU_GAME_RULES] = c.rules;
        const menu_setting shown = setting_in_context(MENU_VARIANT, menu_values);
        ASSERT_NE(shown.name, nullptr);
        EXPECT_STREQ(shown.name(c.variant), c.name);
    }
    // The design's row still shows its two names.
    const menu_setting rules = setting_in_context(MENU_GAME_RULES, menu_values);
    EXPECT_STREQ(rules.name(0), "Awari");
    EXPECT_STREQ(rules.name(1), "Mancala");
    EXPECT_EQ(rules.highest, 1);
}

TEST(chosen_rules, family_and_variant_name_one_rule_set)
{
    struct choice_case {
        int rules, variant;
        const char *played;
    };
    for (const choice_case &c : {choice_case{0, 0, "Awari"}, choice_case{0, 1, "Oware"},
                                 choice_case{1, 0, "Mancala"}, choice_case{1, 1, "Kalah"},
                                 choice_case{1, 2, "Kalah, empty capture"}}) {
        game_state.game_rules = c.rules;
        game_state.rules_variant = c.variant;
        const int number = chosen_rule_set();
        EXPECT_STREQ(rules_for(number).name, c.played);
        game_state.game_rules = 7;
        game_state.rules_variant = 7;
        choose_rule_set(number);
        EXPECT_EQ(game_state.game_rules, c.rules);
        EXPECT_EQ(game_state.rules_variant, c.variant);
    }
}

const char KALAH_SAVE[] = "mancala_save 3\n"
                          "mode=1\n"
                          "level=11\n"
                          "cpu_side=1\n"
                          "rules=4\n"
                          "stones=3\n"
                          "start=3 3 3 3 3 3 3 3 3 3 3 3 0 0 0\n"
                          "moves=3 0\n"
                          "played=2\n"
                          "end=0 0\n"
                          "record=0 0\n";

TEST(saved_rules, a_kalah_game_is_saved_and_read_back_with_its_rules)
{
    // Kalah with empty capture from 3 stones: South's pit 3 ends in the store,
    // then pit 0 sows 1, 2, 3; the last lands in the emptied pit 3, North's
    // pit 8 across holds 3: 1 + 3 banked.
    saved_game game;
    ASSERT_EQ(read_save_text(KALAH_SAVE, sizeof KALAH_SAVE - 1, game), 1);
    EXPECT_EQ(game.line.rules, RULES_KALAH_EMPTY_CAPTURE);
    EXPECT_EQ(game.line.stones, 3);
    EXPECT_EQ(game.line.now.store[SOUTH], 5);
    EXPECT_EQ(game.line.now.pits[3], 0);
    EXPECT_EQ(game.line.now.pits[8], 0);
    EXPECT_EQ(game.line.now.player, NORTH);
    EXPECT_EQ(save_text(game), KALAH_SAVE);
    game_record kept;
    kept.game = game;
    const std::string record = game_record_text(kept);
    EXPECT_NE(record.find("[Rules \"Kalah, empty capture\"]\n"), std::string::npos) << record;
}

TEST(saved_rules, the_design_save_reads_as_the_design_rules_and_three_stones_are_kalah_s)
{
    // As a program before the rule sets wrote it: version 1, no start line.
    std::string text = KALAH_SAVE;
    text.replace(text.find("mancala_save 3"), 14, "mancala_save 1");
    text.erase(text.find("start="), text.find("moves=") - text.find("start="));
    text.erase(text.find("record="));
    text.replace(text.find("rules=4"), 7, "rules=1");
    saved_game game;
    // Three stones under the design's Mancala: not a game it allows.
    EXPECT_EQ(read_save_text(text.data(), text.size(), game), 0);
    text.replace(text.find("stones=3"), 8, "stones=4");
    text.replace(text.find("moves=3 0"), 9, "moves=2 0");
    ASSERT_EQ(read_save_text(text.data(), text.size(), game), 1);
    EXPECT_EQ(game.line.rules, RULES_MANCALA);
}

} // namespace
