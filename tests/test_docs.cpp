// The README and the pages of docs/ against the code. What a page shows of a
// table the code holds (keys, numbers, rule sets, level figures, the files'
// formats) must be what the code holds, and what a page names (files, test
// programs, the code's names) must exist. The pages are the things under test:
// every expected value here is read from the code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "button_names.h"
#include "cpu/endgame_table.h"
#include "gfx/game_view.h"
#include "platform/key_table.h"
#include "platform/sound.h"
#include "rules/game_facts.h"
#include "rules/rule_set.h"
#include "test_support.h"
#include "ui/config.h"
#include "ui/game_records.h"
#include "ui/level_strength.h"
#include "ui/option_rows.h"
#include "ui/saved_game.h"

namespace fs = std::filesystem;

namespace {

const std::string SOURCE = MANCALA_SOURCE_DIR;

std::string file_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The pages, as named from the top of the source tree.
std::vector<std::string> pages()
{
    std::vector<std::string> names = {"README.md"};
    for (const fs::directory_entry &entry : fs::directory_iterator(SOURCE + "/docs"))
        if (entry.path().extension() == ".md")
            names.push_back("docs/" + entry.path().filename().string());
    return names;
}

std::vector<std::string> page_lines(const std::string &page)
{
    return lines_of(file_text(SOURCE + "/" + page));
}

int heading_level(const std::string &line)
{
    size_t hashes = 0;
    while (hashes < line.size() && line[hashes] == '#')
        ++hashes;
    return hashes > 0 && hashes < line.size() && line[hashes] == ' ' ? (int)hashes : 0;
}

// The lines of the page's section whose heading begins with `title`, up to
// the next heading of its level or above; empty when there is none.
std::vector<std::string> section(const std::string &page, const std::string &title)
{
    const std::vector<std::string> lines = page_lines(page);
    std::vector<std::string> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int level = heading_level(lines[i]);
        if (!level || lines[i].compare(level + 1, title.size(), title) != 0)
            continue;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const int next = heading_level(lines[j]);
            if (next && next <= level)
                break;
            found.push_back(lines[j]);
        }
        break;
    }
    return found;
}

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rows of the first table in these lines, header first, the line under
// the header left out; each row's cells trimmed.
std::vector<std::vector<std::string>> first_table(const std::vector<std::string> &lines)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string &line : lines) {
        if (line.rfind("|", 0) != 0) {
            if (!rows.empty())
                break;
            continue;
        }
        if (line.rfind("|---", 0) == 0)
            continue;
        std::vector<std::string> cells;
        size_t at = 1;
        for (size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
            cells.push_back(trimmed(line.substr(at, bar - at)));
        rows.push_back(cells);
    }
    return rows;
}

// The first block of code (lines indented by four spaces) in these lines, its
// indent taken off, every line ending in a line feed. A blank line inside the
// block belongs to it.
std::string first_code_block(const std::vector<std::string> &lines)
{
    std::string block;
    size_t i = 0;
    while (i < lines.size() && lines[i].rfind("    ", 0) != 0)
        ++i;
    for (; i < lines.size(); ++i) {
        if (lines[i].rfind("    ", 0) == 0) {
            block += lines[i].substr(4) + "\n";
        } else if (lines[i].empty() && i + 1 < lines.size() && lines[i + 1].rfind("    ", 0) == 0) {
            block += "\n";
        } else {
            break;
        }
    }
    return block;
}

std::vector<std::string> split(const std::string &text, const std::string &by)
{
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        const size_t next = text.find(by, at);
        parts.push_back(text.substr(at, next - at));
        if (next == std::string::npos)
            return parts;
        at = next + by.size();
    }
}

// 9657700 as "9,657,700".
std::string with_commas(unsigned long long n)
{
    std::string digits = std::to_string(n);
    for (int at = (int)digits.size() - 3; at > 0; at -= 3)
        digits.insert((size_t)at, ",");
    return digits;
}

// Every name in backticks on the page: `live_game`, `src/rules/rule_set.cpp`.
std::vector<std::string> quoted_names(const std::string &text)
{
    std::vector<std::string> names;
    static const std::regex quoted("`([^`\n]+)`");
    for (std::sregex_iterator m(text.begin(), text.end(), quoted), end; m != end; ++m)
        names.push_back((*m)[1]);
    return names;
}

// ---- what the pages name -------------------------------------------------------

// The file or folder, or a program named by its source (tools/make_pictures).
bool tree_has(const std::string &name)
{
    if (name.find('*') == std::string::npos)
        return fs::exists(SOURCE + "/" + name) || fs::exists(SOURCE + "/" + name + ".cpp");
    // A pattern in its last part: tests/test_*.cpp.
    const fs::path pattern(name);
    const fs::path folder = SOURCE / pattern.parent_path();
    if (!fs::is_directory(folder))
        return false;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (fnmatch(pattern.filename().c_str(), entry.path().filename().c_str(), 0) == 0)
            return true;
    return false;
}

TEST(docs, every_file_they_name_is_there)
{
    // A path from the top of the tree, at the start of a word or after a
    // backtick or a bracket (so build/tools/... is not one).
    static const std::regex path(
        R"((?:^|[\s`(])((?:src|tests|bench|tools|scripts|fuzz|data|docs|cmake|\.ci)/[A-Za-z0-9_./*-]*))");
    for (const std::string &page : pages()) {
        const std::string text = file_text(SOURCE + "/" + page);
        for (std::sregex_iterator m(text.begin(), text.end(), path), end; m != end; ++m) {
            std::string name = (*m)[1];
            while (!name.empty() && (name.back() == '.' || name.back() == '/'))
                name.pop_back();
            EXPECT_TRUE(tree_has(name)) << page << " names " << name;
        }
        // Links to other pages, relative to the page.
        static const std::regex link(R"(\]\(([^)#:]+)(#[^)]*)?\))");
        const fs::path folder = fs::path(page).parent_path();
        for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
            const std::string name = (folder / std::string((*m)[1])).lexically_normal().string();
            EXPECT_TRUE(tree_has(name)) << page << " links to " << name;
        }
    }
}

TEST(docs, every_test_program_they_name_is_there)
{
    static const std::regex program(R"(test_[a-z0-9_]+(\.[0-9]+of[0-9]+)?)");
    for (const std::string &page : pages())
        for (const std::string &name : quoted_names(file_text(SOURCE + "/" + page)))
            if (std::regex_match(name, program)) {
                const std::string source = "tests/" + split(name, ".")[0] + ".cpp";
                EXPECT_TRUE(tree_has(source)) << page << " names " << name;
            }
}

// All the text of the code, the build and the scripts, for looking names up.
const std::string &all_code()
{
    static std::string all;
    if (!all.empty())
        return all;
    const char *roots[] = {"src", "tests", "bench", "tools", "scripts", "fuzz", "cmake", ".ci"};
    for (const char *root : roots)
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(SOURCE + "/" + root))
            if (entry.is_regular_file() && entry.path().filename().string().find('.') != 0)
                all += file_text(entry.path().string()) + "\n";
    all += file_text(SOURCE + "/CMakeLists.txt");
    return all;
}

bool names_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The name as a whole word somewhere in the code.
bool code_has_word(const std::string &name)
{
    const std::string &all = all_code();
    for (size_t at = all.find(name); at != std::string::npos; at = all.find(name, at + 1)) {
        const bool starts = at == 0 || !names_char(all[at - 1]);
        const bool ends = at + name.size() == all.size() || !names_char(all[at + name.size()]);
        if (starts && ends)
            return true;
    }
    return false;
}

// A name in backticks made like the code's (with an underscore: `live_game`,
// `RULE_SETS`, `MANCALA_CXX98`) is the code's, and a GoogleTest case
// `suite.case_name` is one of the tests'. SDL's own names are SDL's.
TEST(docs, every_code_name_they_quote_is_in_the_code)
{
    static const std::regex identifier(R"([A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]*)");
    static const std::regex test_case(R"(([a-z_]+)\.([a-z]+_[a-z0-9_]+))");
    for (const std::string &page : pages())
        for (const std::string &name : quoted_names(file_text(SOURCE + "/" + page))) {
            std::smatch parts;
            if (std::regex_match(name, parts, test_case)) {
                const std::regex declared("TEST(_F|_P)?\\(\\s*" + parts[1].str() + ",\\s*" +
                                          parts[2].str() + "\\)");
                EXPECT_TRUE(std::regex_search(all_code(), declared)) << page << " names " << name;
            } else if (std::regex_match(name, identifier) && name.rfind("test_", 0) != 0 &&
                       name.rfind("SDL_", 0) != 0) {
                EXPECT_TRUE(code_has_word(name)) << page << " names " << name;
            }
        }
}

// ---- the keys ----------------------------------------------------------------

// The README's keys: each row names keys and the buttons they stand for, one
// button for all of them or one for each in turn.
TEST(docs, readme_keys_are_the_key_table)
{
    const std::vector<std::vector<std::string>> rows = first_table(section("README.md", "Keys"));
    ASSERT_GT(rows.size(), 1u);
    std::map<std::string, int> table;
    for (const key_binding &binding : KEY_TABLE)
        table[binding.name] = binding.button;
    for (size_t r = 1; r < rows.size(); ++r) {
        ASSERT_GE(rows[r].size(), 2u);
        const std::vector<std::string> keys = split(rows[r][0], ", ");
        const std::vector<std::string> buttons = split(rows[r][1], ", ");
        ASSERT_TRUE(buttons.size() == 1 || buttons.size() == keys.size()) << rows[r][0];
        for (size_t k = 0; k < keys.size(); ++k) {
            ASSERT_TRUE(table.count(keys[k])) << keys[k] << " is no key of KEY_TABLE";
            const int button = table[keys[k]];
            EXPECT_EQ(buttons[buttons.size() == 1 ? 0 : k], button_word(button)) << keys[k];
        }
    }
}

// ---- formats -----------------------------------------------------------------

#define NUMBER(name) {#name, name}

TEST(docs, formats_numbers_are_the_codes)
{
    const std::map<std::string, int> code = {
        NUMBER(MODE_HUMAN_CPU), NUMBER(MODE_HUMAN_HUMAN), NUMBER(MODE_CPU_CPU),
        NUMBER(SOUTH), NUMBER(NORTH),
        NUMBER(LEVEL_LOWEST), NUMBER(LEVEL_HIGHEST), NUMBER(LEVEL_MASTER),
        NUMBER(RULES_AWARI), NUMBER(RULES_MANCALA), NUMBER(RULES_OWARE), NUMBER(RULES_KALAH),
        NUMBER(RULES_KALAH_EMPTY_CAPTURE),
        NUMBER(GAME_PLAYING), NUMBER(GAME_OVER),
        NUMBER(END_NONE), NUMBER(END_NO_MOVE), NUMBER(END_RESIGNED), NUMBER(END_REPETITION),
        NUMBER(END_MAJORITY), NUMBER(END_ROW_EMPTY),
        NUMBER(SPEED_NORMAL), NUMBER(SPEED_FAST), NUMBER(SPEED_INSTANT),
        NUMBER(VOLUME_OFF),
    };
    const std::vector<std::vector<std::string>> rows =
        first_table(section("docs/formats.md", "Numbers the files keep"));
    std::map<std::string, int> told;
    for (size_t r = 1; r < rows.size(); ++r) {
        ASSERT_GE(rows[r].size(), 2u);
        std::string name = rows[r][0];
        ASSERT_TRUE(name.size() > 2 && name.front() == '`' && name.back() == '`') << name;
        told[name.substr(1, name.size() - 2)] = std::atoi(rows[r][1].c_str());
    }
    EXPECT_EQ(told, code);
    // A rule set's line begins with its row's name and names its family.
    for (size_t r = 1; r < rows.size(); ++r)
        if (rows[r][0].rfind("`RULES_", 0) == 0) {
            const rule_set &rules = RULE_SETS[std::atoi(rows[r][1].c_str())];
            const std::string &what = rows[r][2];
            EXPECT_EQ(what.rfind(std::string(rules.name) + ":", 0), 0u) << what;
            EXPECT_NE(what.find(std::string("of the ") + RULE_SETS[rules.family].name + " family"),
                      std::string::npos)
                << what;
        }
}

// In a scratch folder of its own, which goes with the test.
class docs_in_a_folder : public ::testing::Test {
protected:
    void SetUp() override { make_temp_dir(true); }
    void TearDown() override { set_default_settings(); }
};

// The page's settings file is what "Save config" writes with every setting
// at its default, and reads back to the same file.
TEST_F(docs_in_a_folder, formats_settings_file_is_the_defaults_as_saved)
{
    const std::string shown = first_code_block(section("docs/formats.md", "The settings"));
    ASSERT_FALSE(shown.empty());
    set_default_settings();
    ASSERT_EQ(save_config(), 0);
    const std::string defaults = file_text("mancala.cfg");
    EXPECT_EQ(shown, defaults);

    // Every kept setting elsewhere, then the page's file read.
    for (int row = 0; row < MENU_ITEM_COUNT; ++row)
        if (menu_items[row].setting.config_key)
            *menu_items[row].setting.home = menu_items[row].setting.highest;
    std::ofstream("mancala.cfg", std::ios::binary) << shown;
    load_config();
    ASSERT_EQ(save_config(), 0);
    EXPECT_EQ(file_text("mancala.cfg"), shown);
}

// The page's save is read by the game's reader and written back byte for byte.
TEST(docs, formats_save_is_read_and_written_back)
{
    const std::string shown = first_code_block(section("docs/formats.md", "The save"));
    ASSERT_FALSE(shown.empty());
    saved_game game;
    ASSERT_EQ(read_save_text(shown.data(), shown.size(), game), 1) << shown;
    EXPECT_EQ(save_text(game), shown);
}

// The page's record likewise, by the records' reader and writer.
TEST(docs, formats_record_is_read_and_written_back)
{
    const std::string shown = first_code_block(section("docs/formats.md", "Records"));
    ASSERT_FALSE(shown.empty());
    game_record record;
    ASSERT_EQ(read_record_text(shown.data(), shown.size(), record), 1) << shown;
    EXPECT_EQ(game_record_text(record), shown);
}

// The records' Variant tags: a row for each rule set, named as the options
// name it, with the tag its row in the table gives.
TEST(docs, formats_variant_tags_are_the_rule_sets)
{
    const std::vector<std::vector<std::string>> rows =
        first_table(section("docs/formats.md", "Variant names"));
    ASSERT_EQ(rows.size(), (size_t)RULE_SET_COUNT + 1);
    for (int number = 0; number < RULE_SET_COUNT; ++number) {
        const rule_set &rules = RULE_SETS[number];
        const std::vector<std::string> row = {rules.name, rules.variant, rules.notation_variant};
        EXPECT_EQ(rows[(size_t)number + 1], row) << rules.name;
    }
}

// The endgame tables' figures: for each rule set's table, the stones it
// covers, whether by need, its entries and the file's bytes.
TEST(docs, formats_endgame_tables_are_their_layouts)
{
    const std::vector<std::vector<std::string>> rows =
        first_table(section("docs/formats.md", "The endgame tables"));
    std::map<std::string, std::vector<std::string>> told;
    for (size_t r = 1; r < rows.size(); ++r)
        told[rows[r][0]] = std::vector<std::string>(rows[r].begin() + 1, rows[r].end());
    std::map<std::string, std::vector<std::string>> code;
    for (const rule_set &rules : RULE_SETS) {
        if (!rules.endgame_file)
            continue;
        const endgame_layout &layout = endgame_layout_of(rules);
        const size_t bytes = ENDGAME_HEADER + endgame_book_size(layout) + endgame_body_size(layout);
        code["`" + std::string(rules.endgame_file).substr(2) + "`"] = {
            "0 to " + std::to_string(layout.stones), layout.by_need ? "yes" : "no",
            with_commas(endgame_entries_below(layout, layout.stones + 1)), with_commas(bytes)};
    }
    EXPECT_EQ(told, code);
}

// ---- rules -------------------------------------------------------------------

std::string yes_no(int flag)
{
    return flag ? "yes" : "no";
}

// Each row of the page's table, as the rule set's row has it.
const std::map<std::string, std::string (*)(const rule_set &)> &rule_facts()
{
    static const std::map<std::string, std::string (*)(const rule_set &)> facts = {
        {"number", [](const rule_set &r) { return std::to_string(&r - RULE_SETS); }},
        {"family", [](const rule_set &r) { return std::string(RULE_SETS[r.family].name); }},
        {"variant", [](const rule_set &r) { return std::string(r.variant); }},
        {"stones a pit",
         [](const rule_set &r) {
             return std::to_string(r.fewest_stones) + " to " + std::to_string(STONES_HIGHEST);
         }},
        {"a lap skips the pit sown from", [](const rule_set &r) { return yes_no(r.skips_origin); }},
        {"the mover's store on the path", [](const rule_set &r) { return yes_no(r.sows_own_store); }},
        {"a last stone in the own store moves again",
         [](const rule_set &r) { return yes_no(r.store_gives_extra_turn); }},
        {"capture",
         [](const rule_set &r) {
             return std::string(r.capture == CAPTURE_TWOS_AND_THREES ? "twos and threes"
                                : r.capture == CAPTURE_FACING_PIT     ? "facing pit"
                                                                      : "?");
         }},
        {"a grand slam takes nothing",
         [](const rule_set &r) { return yes_no(r.grand_slam_takes_nothing); }},
        {"an empty facing pit still banks the last stone",
         [](const rule_set &r) { return yes_no(r.empty_capture); }},
        {"must feed an empty row",
         [](const rule_set &r) {
             return std::string(r.must_feed == FEED_BY_COUNT    ? "by count"
                                : r.must_feed == FEED_BY_SOWING ? "by sowing"
                                : r.must_feed == FEED_NOT_NEEDED ? "no"
                                                                 : "?");
         }},
        {"over at a majority", [](const rule_set &r) { return yes_no(r.ends_at_majority); }},
        {"over when either row empties",
         [](const rule_set &r) { return yes_no(r.ends_when_a_row_empties); }},
        {"at the end each row to its owner",
         [](const rule_set &r) { return yes_no(r.rows_to_owner_at_end); }},
        {"levels' model",
         [](const rule_set &r) {
             return std::string(r.levels_model == LEVELS_MODEL_AWARI     ? "Awari"
                                : r.levels_model == LEVELS_MODEL_MANCALA ? "Mancala"
                                : r.levels_model == LEVELS_MODEL_OWARE   ? "Oware"
                                : r.levels_model == LEVELS_MODEL_KALAH   ? "Kalah"
                                : r.levels_model == LEVELS_MODEL_KALAH_EMPTY_CAPTURE
                                    ? "Kalah, empty capture"
                                    : "?");
         }},
        {"master's endgame table",
         [](const rule_set &r) {
             return r.endgame_file ? "`" + std::string(r.endgame_file).substr(2) + "`"
                                   : std::string("none");
         }},
    };
    return facts;
}

TEST(docs, rules_table_is_the_rule_sets)
{
    const std::vector<std::vector<std::string>> rows =
        first_table(section("docs/rules.md", "The rule sets as rows"));
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows[0].size(), (size_t)RULE_SET_COUNT + 1);
    for (int number = 0; number < RULE_SET_COUNT; ++number)
        EXPECT_EQ(rows[0][number + 1], RULE_SETS[number].name);
    std::set<std::string> told;
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::string &fact = rows[r][0];
        told.insert(fact);
        ASSERT_TRUE(rule_facts().count(fact)) << "the table tells " << fact << ", which the test knows not";
        ASSERT_EQ(rows[r].size(), (size_t)RULE_SET_COUNT + 1) << fact;
        for (int number = 0; number < RULE_SET_COUNT; ++number)
            EXPECT_EQ(rows[r][number + 1], rule_facts().at(fact)(RULE_SETS[number]))
                << fact << " of " << RULE_SETS[number].name;
    }
    for (const auto &fact : rule_facts())
        EXPECT_TRUE(told.count(fact.first)) << "the table leaves out " << fact.first;
}

// ---- levels and benchmarks ---------------------------------------------------

// The level table as src/ui/level_table.cpp holds it, points per thousand
// shown as a percentage with one decimal.
TEST(docs, levels_table_is_the_level_table)
{
    const std::vector<std::vector<std::string>> rows =
        first_table(section("docs/levels.md", "How strong each level is"));
    ASSERT_EQ(rows.size(), (size_t)LEVEL_HIGHEST + 1);
    ASSERT_EQ(rows[0].size(), (size_t)RULE_SET_COUNT + 1);
    for (int number = 0; number < RULE_SET_COUNT; ++number)
        EXPECT_EQ(rows[0][number + 1], RULE_SETS[number].name);
    for (int level = LEVEL_LOWEST; level <= LEVEL_HIGHEST; ++level) {
        const std::vector<std::string> &row = rows[level];
        const std::string against =
            level == LEVEL_HIGHEST ? std::string("master") : std::to_string(level + 1);
        EXPECT_EQ(row[0], std::to_string(level) + " v " + against);
        ASSERT_EQ(row.size(), (size_t)RULE_SET_COUNT + 1);
        for (int number = 0; number < RULE_SET_COUNT; ++number) {
            const int score = LEVEL_SCORE_AGAINST_NEXT[number][level];
            char shown[32];
            snprintf(shown, sizeof shown, "%d.%d %%", score / 10, score % 10);
            EXPECT_EQ(row[number + 1], shown) << row[0] << " under " << RULE_SETS[number].name;
        }
    }
}

// The search benchmark's table shows the engine's nodes at level 10, which are
// the search's signature.
TEST(docs, search_figures_hold_the_signature)
{
    const std::vector<std::vector<std::string>> rows =
        first_table(section("docs/benchmarks.md", "Search"));
    std::string signature = file_text(SOURCE + "/bench/signature.txt");
    signature = signature.substr(0, signature.find_first_of("\r\n"));
    bool found = false;
    for (const std::vector<std::string> &row : rows)
        if (row.size() > 3 && row[0] == "10") {
            found = true;
            EXPECT_EQ(row[3], with_commas(std::stoull(signature)));
        }
    EXPECT_TRUE(found);
}

} // namespace
