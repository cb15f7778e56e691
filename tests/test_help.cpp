// The help text reader and the pager, driven through its real input path.
#include <fstream>
#include <map>
#include <set>

#include <cstring>

#include "button_names.h"
#include "child_process.h"
#include "platform/button_names.h"
#include "platform/key_table.h"
#include "rules/game_facts.h"
#include "rules/rule_set.h"
#include "ui/option_rows.h"
#include "ui_script.h"

namespace {

std::vector<std::string> stored_lines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < help_line_count; ++i)
        lines.push_back(help_lines[i]);
    return lines;
}

void write_help(const std::string &text)
{
    std::ofstream("help.txt", std::ios::binary) << text;
}

// A help file of n lines "line 1" to "line n".
void write_numbered_help(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "line " + std::to_string(i) + "\n";
    write_help(text);
}

// The pager's picture for these row texts, each cut or padded to 53 characters:
// row r at (0, 10 r) in cyan over the help picture.
std::vector<uint16_t> page_showing(const std::vector<std::string> &rows)
{
    draw_help_picture();
    for (int r = 0; r < HELP_ROWS; ++r) {
        std::string row = r < (int)rows.size() ? rows[r] : "";
        row.resize(HELP_COLUMNS, ' ');
        draw_text_on_backdrop(0, 10 * r, row.c_str(), map_rgb(0, 255, 255));
    }
    return screen_pixels();
}

struct read_case {
    const char *what;
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const read_case &c, std::ostream *os)
{
    *os << c.what;
}

class help_reader : public ui_test, public testing::WithParamInterface<read_case> {};

TEST_P(help_reader, splits_the_text_into_lines_without_their_ends)
{
    FILE *file = tmpfile();
    ASSERT_NE(file, nullptr);
    fwrite(GetParam().text.data(), 1, GetParam().text.size(), file);
    rewind(file);
    read_help_file(file);
    fclose(file);
    EXPECT_EQ(stored_lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    help, help_reader,
    testing::Values(read_case{"line feeds", "one\ntwo\n", {"one", "two"}},
                    read_case{"carriage return and line feed", "one\r\ntwo\r\n", {"one", "two"}},
                    read_case{"carriage return inside a line", "ab\rcd\nef\n", {"ab", "ef"}},
                    read_case{"last line without line feed", "one\ntwo", {"one", "two"}},
                    read_case{"empty lines", "\n\nx\n", {"", "", "x"}},
                    read_case{"empty file", "", {}},
                    read_case{"600 characters", std::string(600, 'a') + "\n",
                              {std::string(511, 'a'), std::string(89, 'a')}},
                    // the buffer is full before the line feed, which comes as a piece of its own
                    read_case{"511 characters", std::string(511, 'b') + "\nc\n",
                              {std::string(511, 'b'), "", "c"}}));

struct not_regular_case {
    const char *what;
    void (*make)();
};

void PrintTo(const not_regular_case &c, std::ostream *os)
{
    *os << c.what;
}

class help_not_regular : public ui_test, public testing::WithParamInterface<not_regular_case> {
protected:
    void TearDown() override
    {
        remove("help.txt");
        ui_test::TearDown();
    }
};

// Opening a FIFO would wait for a writer for good, and /dev/zero never ends:
// anything but a plain file counts as missing.
TEST_P(help_not_regular, counts_as_missing)
{
    GetParam().make();
    EXPECT_EQ(check_in_a_child([] {
        load_help_text();
        return help_line_count == 1 && strcmp(help_lines[0], "no help file found !") == 0;
    }), "held");
}

INSTANTIATE_TEST_SUITE_P(
    help, help_not_regular,
    testing::Values(
        not_regular_case{"FIFO", [] { ASSERT_EQ(mkfifo("help.txt", 0644), 0); }},
        not_regular_case{"link to /dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", "help.txt"), 0); }},
        not_regular_case{"folder", [] { ASSERT_EQ(mkdir("help.txt", 0755), 0); }}));

// The game's own help text fits the pager: every line whole in one row of 53
// characters, in plain ASCII that the font shows as typed.
TEST(help_file, every_line_fits_a_row)
{
    std::ifstream in(MANCALA_SOURCE_DIR "/data/help.txt", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        EXPECT_LE(line.size(), (size_t)HELP_COLUMNS) << "line " << number;
        for (char c : line)
            EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << number << " holds byte " << (int)c;
    }
    EXPECT_GT(number, HELP_ROWS);
    EXPECT_LE(number, HELP_MAX_LINES);
}

// The game's own help, line by line.
std::vector<std::string> game_help_lines()
{
    std::ifstream in(MANCALA_SOURCE_DIR "/data/help.txt", std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// A heading: a line of capitals, not indented.
bool is_heading(const std::string &line)
{
    if (line.empty() || line[0] < 'A' || line[0] > 'Z')
        return false;
    for (char c : line)
        if (c >= 'a' && c <= 'z')
            return false;
    return true;
}

// The lines of a help section, from its heading to the next one.
std::vector<std::string> help_section(const std::vector<std::string> &help, const std::string &heading)
{
    std::vector<std::string> section;
    size_t i = 0;
    while (i < help.size() && help[i].rfind(heading, 0) != 0)
        ++i;
    for (++i; i < help.size() && !is_heading(help[i]); ++i)
        section.push_back(help[i]);
    return section;
}

// The desktop keys section: "  Page Up, L               B4: take back a turn",
// the keys split at ", " before a gap of two spaces, then the button's word.
TEST(help_file, names_every_desktop_key_with_its_button_and_no_other)
{
    const std::vector<std::string> section = help_section(game_help_lines(), "DESKTOP KEYS");
    std::map<std::string, std::string> told; // key name -> first word of what it does
    for (const std::string &line : section) {
        if (line.rfind("  ", 0) != 0)
            continue;
        const size_t gap = line.find("  ", 2);
        ASSERT_NE(gap, std::string::npos) << line;
        const std::string keys = line.substr(2, gap - 2);
        std::string does = line.substr(line.find_first_not_of(' ', gap));
        does = does.substr(0, does.find_first_of(": "));
        for (size_t at = 0;;) {
            const size_t comma = keys.find(", ", at);
            told[keys.substr(at, comma - at)] = does;
            if (comma == std::string::npos)
                break;
            at = comma + 2;
        }
    }
    std::map<std::string, std::string> table;
    for (const key_binding &binding : KEY_TABLE) {
        ASSERT_NE(binding.name, nullptr);
        table[binding.name] = button_word(binding.button);
    }
    EXPECT_EQ(told, table);
}

// Every row of the options and every named value of a setting is told in the
// options list of the help, a row at the start of its own line.
TEST(help_file, names_every_option_row_and_its_named_values)
{
    const std::vector<std::string> section = help_section(game_help_lines(), "OPTIONS SCREEN");
    std::string all;
    for (const std::string &line : section)
        all += line + "\n";
    for (int row = 0; row < MENU_ITEM_COUNT; ++row) {
        const menu_item &item = menu_items[row];
        std::string label = item.label;
        label = label.substr(0, label.find("  "));
        label = label.substr(0, label.find(" :"));
        EXPECT_NE(all.find("\n  " + label + "  "), std::string::npos) << label;
        const menu_setting &setting = item.setting;
        if (!setting.name || !setting.config_key)
            continue;
        for (int value = setting.lowest; value <= setting.highest; ++value) {
            const char *name = setting.name(value);
            if (name) {
                EXPECT_NE(all.find(name), std::string::npos) << label << ": " << name;
            }
        }
    }
}

// An option's entry in the options list of the help: its line, "  Level
// ...", and the lines under it indented to its text, joined by spaces.
std::string option_entry(const std::string &label)
{
    const std::vector<std::string> section = help_section(game_help_lines(), "OPTIONS SCREEN");
    std::string entry;
    bool in = false;
    for (const std::string &line : section) {
        const bool starts_entry = line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ';
        if (starts_entry)
            in = line.rfind("  " + label + "  ", 0) == 0;
        else if (line.rfind("   ", 0) != 0)
            in = false;
        if (in)
            entry += line.substr(line.find_first_not_of(' ')) + " ";
    }
    return entry;
}

// The help tells every rule set of the game's table: the families under
// "Game rules", each game of a family under "Variant" as the row names it,
// and each rule set by its name where the variants are told.
TEST(help_file, tells_every_rule_set)
{
    const std::string rules = option_entry("Game rules");
    const std::string variant = option_entry("Variant");
    std::string variants_told;
    for (const std::string &line : help_section(game_help_lines(), "OWARE AND KALAH"))
        variants_told += line + " ";
    ASSERT_FALSE(rules.empty());
    ASSERT_FALSE(variant.empty());
    for (const rule_set &set : RULE_SETS) {
        EXPECT_NE(rules.find(rules_for(set.family).name), std::string::npos) << set.name;
        EXPECT_NE(variant.find(set.variant), std::string::npos) << set.variant;
        EXPECT_NE(variants_told.find(set.name), std::string::npos) << set.name;
    }
}

// The stones a pit may start with: the usual range, and every rule set that
// starts with fewer named with its own lowest.
TEST(help_file, tells_the_stones_every_rule_set_starts_with)
{
    const std::string stones = option_entry("Initial stones");
    ASSERT_FALSE(stones.empty());
    EXPECT_NE(stones.find(std::to_string(STONES_LOWEST) + " to " + std::to_string(STONES_HIGHEST)),
              std::string::npos)
        << stones;
    for (const rule_set &set : RULE_SETS) {
        if (set.fewest_stones == STONES_LOWEST)
            continue;
        EXPECT_NE(stones.find(set.name), std::string::npos) << set.name << " in: " << stones;
        EXPECT_NE(stones.find("from " + std::to_string(set.fewest_stones)), std::string::npos)
            << set.name << " in: " << stones;
    }
}

// The list of buttons tells each of the handheld's buttons by the name a
// legend gives it there, and each button the desktop alone has (its volume,
// the pits' worths) by a key of the key table: "  +, -   louder, softer".
TEST(help_file, lists_every_button_the_game_answers)
{
    std::set<std::string> named;
    for (const std::string &line : help_section(game_help_lines(), "BUTTONS")) {
        if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ')
            continue;
        const std::string keys = line.substr(2, line.find("  ", 2) - 2);
        for (size_t at = 0;;) {
            const size_t comma = keys.find(", ", at);
            named.insert(keys.substr(at, comma - at));
            if (comma == std::string::npos)
                break;
            at = comma + 2;
        }
    }
    for (int button : {JOY_X, JOY_B0, JOY_B2, JOY_B3, JOY_B4, JOY_B5, JOY_MENU, JOY_SELECT})
        EXPECT_EQ(named.count(handheld_button_name(button)), 1u) << handheld_button_name(button);
    for (int button = JOY_VOLUME_UP; button < JOY_BUTTON_COUNT; ++button) {
        bool told = false;
        for (const key_binding &binding : KEY_TABLE)
            told = told || (binding.button == button && named.count(binding.name));
        EXPECT_TRUE(told) << "button " << button << ", a desktop key";
    }
}

TEST_F(ui_test, reader_keeps_the_first_4096_lines)
{
    write_numbered_help(5000);
    load_help_text();
    ASSERT_EQ(help_line_count, HELP_MAX_LINES);
    EXPECT_STREQ(help_lines[HELP_MAX_LINES - 1], "line 4096");
}

class help_test : public ui_test {
protected:
    // Opens the pager, gives it the clicks 300 ms apart from 100 ms after now,
    // then leaves it with MENU half a second after the last one.
    void run_pager(const std::vector<int> &buttons)
    {
        uint32_t t = fake.now_ms + 100;
        for (int b : buttons) {
            click(t, b);
            t += 300;
        }
        click(t + 500, JOY_MENU);
        stop_at(t + 3000);
        help_viewer();
        EXPECT_LT(fake.now_ms, t + 3000);
    }
};

TEST_F(help_test, missing_file_shows_one_line_and_is_not_looked_for_again)
{
    run_pager({});
    EXPECT_EQ(stored_lines(), std::vector<std::string>{"no help file found !"});
    const std::vector<uint16_t> shown = screen_pixels();
    EXPECT_TRUE(shown == page_showing({"no help file found !"}));
    write_numbered_help(3);
    ui_script = ui_script_state{};
    run_pager({});
    EXPECT_EQ(help_line_count, 1);
}

TEST_F(help_test, empty_file_is_read_again_at_the_next_visit)
{
    write_help("");
    run_pager({});
    EXPECT_EQ(help_line_count, 0);
    write_numbered_help(3);
    ui_script = ui_script_state{};
    run_pager({});
    EXPECT_EQ(stored_lines(), (std::vector<std::string>{"line 1", "line 2", "line 3"}));
}

struct page_case {
    int lines;
    int start_top;
    std::vector<int> buttons;
    int top;
};

void PrintTo(const page_case &c, std::ostream *os)
{
    *os << c.lines << " lines from " << c.start_top << ", joystick buttons";
    for (int button : c.buttons)
        *os << " " << button;
}

class help_paging : public help_test, public testing::WithParamInterface<page_case> {};

TEST_P(help_paging, buttons_scroll_by_line_and_page)
{
    const page_case &c = GetParam();
    write_numbered_help(c.lines);
    load_help_text();
    help_top = c.start_top;
    run_pager(c.buttons);
    EXPECT_EQ(help_top, c.top);
}

INSTANTIATE_TEST_SUITE_P(
    help, help_paging,
    testing::Values(page_case{30, 0, {JOY_RIGHT}, 24},
                    page_case{30, 0, {JOY_RIGHT, JOY_RIGHT}, 24},
                    page_case{26, 0, {JOY_RIGHT}, 24},
                    // the next page would hold only line 25: refused
                    page_case{25, 0, {JOY_RIGHT}, 0},
                    page_case{25, 0, {JOY_DOWN}, 1},
                    page_case{40, 10, {JOY_LEFT}, 0},
                    page_case{40, 30, {JOY_LEFT}, 6},
                    page_case{40, 0, {JOY_UP}, 0},
                    page_case{40, 5, {JOY_UP}, 4},
                    page_case{3, 1, {JOY_DOWN, JOY_DOWN}, 2},
                    // up wins over the other directions held with it
                    page_case{40, 5, {JOY_UP_RIGHT}, 4}));

TEST_F(help_test, page_forward_of_30_lines_shows_the_last_six_over_blank_rows)
{
    write_numbered_help(30);
    run_pager({JOY_RIGHT});
    const std::vector<uint16_t> shown = screen_pixels();
    EXPECT_TRUE(shown ==
                page_showing({"line 25", "line 26", "line 27", "line 28", "line 29", "line 30"}));
}

TEST_F(help_test, long_lines_are_cut_to_the_row_and_line_ends_never_shown)
{
    const std::string long_line = std::string(53, 'a') + std::string(7, 'b');
    write_help(long_line + "\r\nshort\r\n");
    run_pager({});
    const std::vector<uint16_t> shown = screen_pixels();
    EXPECT_TRUE(shown == page_showing({std::string(53, 'a'), "short"}));
}

TEST_F(help_test, reopening_shows_the_same_first_line)
{
    write_numbered_help(60);
    run_pager({JOY_RIGHT, JOY_DOWN});
    EXPECT_EQ(help_top, 25);
    char *first = help_lines[0];
    ui_script = ui_script_state{};
    run_pager({});
    EXPECT_EQ(help_top, 25);
    EXPECT_EQ(help_lines[0], first); // not read again
}

struct stylus_case {
    const char *what;
    int start_top;
    std::function<void()> gesture; // starts at 100 ms
    int top;
};

void PrintTo(const stylus_case &c, std::ostream *os)
{
    *os << c.what;
}

class help_stylus : public help_test, public testing::WithParamInterface<stylus_case> {};

TEST_P(help_stylus, strips_scroll_while_held_and_swipes_page)
{
    write_numbered_help(60);
    load_help_text();
    help_top = GetParam().start_top;
    GetParam().gesture();
    run_pager({});
    EXPECT_EQ(help_top, GetParam().top);
}

// Held from 100 to 150 ms: a still stylus brings nothing new, so the pager
// rests 5 ms after each poll that finds it held; held at the polls at 100,
// 110, 125 and 140 ms, lifted at 155 ms.
void hold_at(int x, int y)
{
    stylus_at(100, x, y);
    stylus_up(150);
}

// Held from 100 ms for the given time; polls come every 10 ms.
std::function<void()> hold_for(int x, int y, uint32_t ms)
{
    return [x, y, ms] {
        stylus_at(100, x, y);
        stylus_up(100 + ms);
    };
}

// A stylus resting in a strip scrolls a line at once and then one more each
// 100 ms it stays, however often the screen is drawn.
INSTANTIATE_TEST_SUITE_P(
    help, help_stylus,
    testing::Values(
        stylus_case{"bottom strip, 50 ms", 0, [] { hold_at(160, 221); }, 1},
        stylus_case{"top strip, 50 ms", 10, [] { hold_at(160, 19); }, 9},
        stylus_case{"bottom strip, 100 ms", 0, hold_for(160, 230, 100), 1},
        stylus_case{"bottom strip, 110 ms", 0, hold_for(160, 239, 110), 2},
        stylus_case{"bottom strip, 350 ms", 0, hold_for(160, 221, 350), 4},
        stylus_case{"top strip, 350 ms", 10, hold_for(160, 0, 350), 6},
        stylus_case{"top strip, 450 ms", 30, hold_for(300, 10, 450), 25},
        stylus_case{"just above the bottom strip", 10, [] { hold_at(160, 220); }, 10},
        stylus_case{"just below the top strip", 10, [] { hold_at(160, 20); }, 10},
        stylus_case{"swipe left", 30, [] { swipe(100, 200, 100, 100, 100); }, 6},
        stylus_case{"swipe up", 30, [] { swipe(100, 160, 150, 160, 60); }, 6},
        stylus_case{"swipe right", 0, [] { swipe(100, 100, 100, 200, 100); }, 24},
        stylus_case{"swipe down", 0, [] { swipe(100, 160, 60, 160, 150); }, 24},
        // the one held sample in the strip scrolls a line; the swipe itself does nothing
        stylus_case{"swipe down into the bottom strip", 0,
                    [] { swipe(100, 160, 100, 160, 230); }, 1},
        stylus_case{"tap in the middle", 10, [] { tap(100, 160, 100); }, 10}));

// The stylus resting in the middle of the page must not hurry a held button.
TEST_F(help_test, resting_stylus_keeps_the_button_repeat)
{
    write_numbered_help(60);
    load_help_text();
    stylus_at(50, 160, 120);
    press(100, JOY_DOWN);
    release(350, JOY_DOWN);
    stylus_up(1000);
    click(1100, JOY_MENU);
    stop_at(3000);
    help_viewer();
    EXPECT_EQ(help_top, 2); // at 100 ms and again 160 ms later
}

} // namespace
