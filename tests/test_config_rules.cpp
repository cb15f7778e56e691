// The rule set read from the configuration file: 0 is Awari, and every other
// value, a negative one too, plays Mancala and is kept as Mancala.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rules/game_state.h"
#include "ui/config.h"

namespace {

struct rules_case {
    const char *value;
    int rules;
};

// GoogleTest finds this by argument-dependent lookup and shows the setting in place of the
// struct's raw bytes.
void PrintTo(const rules_case &c, std::ostream *out)
{
    *out << "mancala_game_rules=" << c.value;
}

class config_rules : public testing::TestWithParam<rules_case> {};

TEST_P(config_rules, any_value_but_zero_reads_as_mancala)
{
    // Both starting values are needed: from RULES_AWARI alone, the "0" row would pass even if
    // read_config stored nothing.
    for (int before : {RULES_AWARI, RULES_MANCALA}) {
        game_state.game_rules = before;
        const std::string text = std::string("mancala_game_rules=") + GetParam().value + "\n";
        FILE *file = tmpfile();
        ASSERT_NE(file, nullptr);
        fputs(text.c_str(), file);
        // The stream stands at its end after the write; without going back, read_config would find
        // no line to read.
        rewind(file);
        read_config(file);
        fclose(file);
        EXPECT_EQ(game_state.game_rules, GetParam().rules) << "was " << before;
    }
}

// The twenty-digit rows lie outside the 64-bit range, on either side of zero.
INSTANTIATE_TEST_SUITE_P(
    config, config_rules,
    testing::Values(rules_case{"0", RULES_AWARI}, rules_case{"-0", RULES_AWARI},
                    rules_case{"1", RULES_MANCALA}, rules_case{"-1", RULES_MANCALA},
                    rules_case{"-7", RULES_MANCALA}, rules_case{"7", RULES_MANCALA},
                    rules_case{"-99999999999999999999", RULES_MANCALA},
                    rules_case{"99999999999999999999", RULES_MANCALA}),
    [](const testing::TestParamInfo<rules_case> &info) {
        std::string name = info.param.value;
        // Test names can't hold a minus sign: "-1" becomes value_m1, still distinct from value_1.
        for (char &c : name)
            if (c == '-')
                c = 'm';
        return "value_" + name;
    });

} // namespace
