// The records folder and the files kept beside it as they stand after cuts
// and over years of play: numbers one past the highest without trying every
// earlier one, what a cut write left put right at the next start, a game
// whose record a cut stopped getting it when taken up, a save or settings
// file left only under its temporary name taken up, the list reading only
// each record's tags, and a study the card refuses kept for the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/game_keeping.h"
#include "app/game_loop.h"
#include "event_watch.h"
#include "fat_card.h"
#include "file_bytes.h"
#include "platform/button_names.h"
#include "platform/card.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "test_support.h"
#include "ui/config.h"
#include "ui/game_records.h"
#include "ui/past_games.h"
#include "ui/saved_game.h"
#include "ui_script.h"

namespace fs = std::filesystem;

namespace {

// A finished game of Awari from 4 stones by random legal moves, counted.
saved_game finished_game(unsigned seed, int mode = MODE_HUMAN_CPU)
{
    std::mt19937 rng(seed);
    saved_game game{};
    game.mode = mode;
    game.level = 2;
    game.cpu_side = NORTH;
    start_line(game.line, RULES_AWARI, 4);
    while (!line_finish(game.line, nullptr)) {
        const int first = row_start(game.line.now.player);
        int pit = first + (int)(rng() % 6);
        while (!line_play(game.line, pit, nullptr))
            pit = first + (pit - first + 1) % 6;
    }
    return game;
}

std::string record_of(const saved_game &game, bool studied = false)
{
    game_record record{};
    record.game = game;
    if (studied)
        for (int8_t move : game.line.moves)
            record.worths.push_back({0, 0, move});
    return game_record_text(record);
}

bool reads_as(const std::string &text, const saved_game &game)
{
    game_record record{};
    return read_record_text(text.data(), text.size(), record) == 1 &&
           record.game.line.moves == game.line.moves;
}

// Opens that fail, counted while installed over the card's calls.
int failed_opens = 0;
int (*counted_open)(const char *, int, mode_t) = nullptr;

int counting_open(const char *path, int flags, mode_t mode)
{
    const int fd = counted_open(path, flags, mode);
    failed_opens += fd < 0;
    return fd;
}

struct opens_counted {
    opens_counted()
    {
        failed_opens = 0;
        counted_open = card.open;
        card.open = counting_open;
    }
    ~opens_counted() { card.open = counted_open; }
};

class RecordsFolder : public testing::Test {
protected:
    void SetUp() override
    {
        make_temp_dir(true);
        fs::create_directory("records");
    }
    on_fat_card fat;
};

} // namespace

// Hundreds of records: the next is one past the highest (named in any case),
// found without a failed open; another writer taking that number meanwhile
// costs one failed open, and its file stays as it was.
TEST_F(RecordsFolder, NumbersGoOnPastTheHighestWithoutTryingEveryEarlierOne)
{
    for (int n = 1; n <= 400; ++n)
        ASSERT_TRUE(write_bytes("records/" + std::string(n % 7 ? "game_" : "GAME_") + std::to_string(n) +
                                    (n % 7 ? ".txt" : ".TXT"),
                                "a record\n"));
    ASSERT_TRUE(write_bytes("records/game_12.txt.new", "a temporary file is not a record\n"));
    const saved_game game = finished_game(1);
    {
        opens_counted counted;
        ASSERT_EQ(write_game_record(game), 1);
        EXPECT_EQ(failed_opens, 0);
    }
    EXPECT_TRUE(reads_as(read_bytes("records/game_401.txt"), game));
    // Another writer makes the next number's file behind the game's back.
    ASSERT_TRUE(write_bytes("records/game_402.txt", "by another program\n"));
    {
        opens_counted counted;
        ASSERT_EQ(write_game_record(game), 1);
        EXPECT_LE(failed_opens, 1);
    }
    EXPECT_EQ(read_bytes("records/game_402.txt"), "by another program\n");
    EXPECT_TRUE(reads_as(read_bytes("records/game_403.txt"), game));
    const std::vector<std::string> names = names_in("records");
    EXPECT_EQ(names.size(), 404u); // 400, the temporary file and three more
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string &n) { return n.size() > 4 && n.substr(n.size() - 4) == ".new"; }),
              1);
}

namespace {

struct leftover_case {
    const char *what;
    // Files the cut left beside game_1.txt and game_2.txt, each a name and
    // what it holds: "whole" a record (game A), "studied" the same studied,
    // "cut" the first half of it, "empty" nothing, "other" another record (game B).
    std::vector<std::pair<std::string, std::string>> before;
    // What the folder holds once put right, likewise.
    std::vector<std::pair<std::string, std::string>> after;
};

void PrintTo(const leftover_case &c, std::ostream *out)
{
    *out << c.what;
}

const leftover_case leftover_cases[] = {
    {"a whole record under its temporary name beside the empty file that took its number",
     {{"game_3.txt", "empty"}, {"game_3.txt.new", "whole"}},
     {{"game_3.txt", "whole"}}},
    {"a whole record under its temporary name, its number not yet taken",
     {{"game_3.txt.new", "whole"}},
     {{"game_3.txt", "whole"}}},
    {"a record cut short under its temporary name",
     {{"game_3.txt.new", "cut"}},
     {}},
    {"the empty file that took a number, its record never written",
     {{"game_3.txt", "empty"}},
     {}},
    {"a record's study cut before its rename",
     {{"game_3.txt", "whole"}, {"game_3.txt.new", "studied"}},
     {{"game_3.txt", "studied"}}},
    {"a record's study cut short",
     {{"game_3.txt", "whole"}, {"game_3.txt.new", "cut"}},
     {{"game_3.txt", "whole"}}},
    {"named in capitals, as a FAT card may show it",
     {{"GAME_3.TXT", "empty"}, {"GAME_3.TXT.NEW", "whole"}},
     {{"GAME_3.TXT", "whole"}}},
    {"under the second temporary name",
     {{"game_3.txt.1.new", "whole"}},
     {{"game_3.txt", "whole"}}},
    {"an earlier version's whole temporary record",
     {{"record.new", "whole"}},
     {{"game_3.txt", "whole"}}},
    {"an earlier version's, beside the empty file of the number it took",
     {{"game_3.txt", "empty"}, {"record.new", "whole"}},
     {{"game_3.txt", "whole"}}},
    {"an earlier version's cut short",
     {{"record.new", "cut"}},
     {}},
    {"two records cut at once",
     {{"game_3.txt.new", "whole"}, {"record.new", "other"}},
     {{"game_3.txt", "whole"}, {"game_4.txt", "other"}}},
};

class LeftoversOfCuts : public RecordsFolder, public testing::WithParamInterface<leftover_case> {};

} // namespace

// At the start, what a cut write left in the records folder is put right:
// whole records take their place, cut ones go, and no empty record file
// stays; the records before are untouched.
TEST_P(LeftoversOfCuts, ArePutRightAtTheNextStart)
{
    const leftover_case &c = GetParam();
    const saved_game a = finished_game(5), b = finished_game(6);
    const std::string whole = record_of(a);
    const std::map<std::string, std::string> content = {
        {"whole", whole},
        {"studied", record_of(a, true)},
        {"cut", whole.substr(0, whole.size() / 2)},
        {"empty", ""},
        {"other", record_of(b)},
    };
    const std::string first = record_of(finished_game(1)), second = record_of(finished_game(2));
    ASSERT_TRUE(write_bytes("records/game_1.txt", first));
    ASSERT_TRUE(write_bytes("records/game_2.txt", second));
    for (const auto &[name, kind] : c.before)
        ASSERT_TRUE(write_bytes("records/" + name, content.at(kind)));
    tidy_records_folder();
    std::vector<std::string> expected = {"game_1.txt", "game_2.txt"};
    for (const auto &file : c.after)
        expected.push_back(file.first);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in("records"), expected);
    EXPECT_EQ(read_bytes("records/game_1.txt"), first);
    EXPECT_EQ(read_bytes("records/game_2.txt"), second);
    for (const auto &[name, kind] : c.after)
        EXPECT_EQ(read_bytes("records/" + name), content.at(kind)) << name;
    // The next record goes on past them.
    const int next = next_record_number();
    EXPECT_EQ(next, 3 + (int)c.after.size());
}

INSTANTIATE_TEST_SUITE_P(Cuts, LeftoversOfCuts, testing::ValuesIn(leftover_cases));

namespace {

// A save of a finished game with its record line.
std::string save_of(const saved_game &game, int number, int state)
{
    return save_text(game, kept_record{number, state});
}

} // namespace

// A game taken up from a save that names a record still to come gets it, as
// that number; one whose record is in place, or from a save of an earlier
// version, gets none again, though the record is not in the folder.
TEST_F(ui_test, a_finished_game_taken_up_gets_the_record_a_cut_stopped_and_only_that)
{
    struct take_up_case {
        const char *what;
        int number, state;
        bool version_2;
        const char *written; // the record file then in the folder, or null
        const char *record_line; // the save's record line after
    } cases[] = {
        {"its record still to come", 7, RECORD_DUE, false, "records/game_7.txt", "record=7 2\n"},
        {"its record in place", 7, RECORD_IN_PLACE, false, nullptr, "record=7 2\n"},
        {"a save of the second version", 0, RECORD_IN_PLACE, true, nullptr, "record=0 2\n"},
    };
    for (const take_up_case &c : cases) {
        SCOPED_TRACE(c.what);
        make_run_folder();
        const saved_game game = finished_game(9, MODE_HUMAN_HUMAN);
        std::string text = save_of(game, c.number, c.state);
        if (c.version_2) {
            text.replace(0, 14, "mancala_save 2");
            text.erase(text.find("record="));
        }
        ASSERT_TRUE(write_bytes("mancala.sav", text));
        set_defaults();
        EXPECT_EQ(game_in_play().line.moves, game.line.moves);
        EXPECT_EQ(game_state.game_over, GAME_OVER);
        if (c.written) {
            EXPECT_EQ(names_in("records"), std::vector<std::string>{fs::path(c.written).filename().string()});
            EXPECT_TRUE(reads_as(read_bytes(c.written), game));
        } else {
            EXPECT_TRUE(fs::is_empty("records"));
        }
        const std::string save = read_bytes("mancala.sav");
        EXPECT_NE(save.find(c.record_line), std::string::npos) << save;
    }
}

// A game played to its end gets one record; playing on from that finished
// game as a past game, or taking it back and playing it again to the same
// end, gets none more.
TEST_F(ui_test, a_finished_game_has_one_record_however_it_is_taken_up_again)
{
    make_run_folder();
    game_state.game_mode = MODE_HUMAN_HUMAN;
    new_game();
    const saved_game game = finished_game(12, MODE_HUMAN_HUMAN);
    for (size_t i = 0; i < game.line.moves.size(); ++i)
        ASSERT_EQ(live_play(game.line.moves[i]), 1);
    ASSERT_EQ(live_finish(), 1);
    EXPECT_EQ(names_in("records"), std::vector<std::string>{"game_1.txt"});
    EXPECT_TRUE(reads_as(read_bytes("records/game_1.txt"), game));
    ASSERT_EQ(undo_turn(MODE_HUMAN_HUMAN, game_state.cpu_side), 1);
    ASSERT_EQ(redo_turn(MODE_HUMAN_HUMAN, game_state.cpu_side), 1);
    play_on_from(game.line);
    EXPECT_EQ(names_in("records"), std::vector<std::string>{"game_1.txt"});
    // A new game's end is a new record.
    new_game();
    const saved_game next = finished_game(13, MODE_HUMAN_HUMAN);
    for (int8_t move : next.line.moves)
        ASSERT_EQ(live_play(move), 1);
    ASSERT_EQ(live_finish(), 1);
    EXPECT_EQ(names_in("records"), (std::vector<std::string>{"game_1.txt", "game_2.txt"}));
}

namespace {

class TemporaryOnly : public testing::Test {
protected:
    void SetUp() override { make_temp_dir(true); }
    on_fat_card fat;
};

} // namespace

// A cut in the middle of the rename that puts a save in place (on FAT no
// single step) can leave its new content only under the temporary name: a
// whole one is the save; a damaged one is kept aside as a damaged save is;
// beside a save, the temporary file is only the stray of a write cut before
// its rename, and the save stands.
TEST_F(TemporaryOnly, AWholeSaveLeftUnderItsTemporaryNameIsTakenUp)
{
    const saved_game game = finished_game(3), other = finished_game(4);
    const std::string text = save_text(game);
    ASSERT_TRUE(write_bytes("mancala.sav.new", text));
    saved_game read;
    ASSERT_EQ(take_up_save_file(read), 1);
    EXPECT_EQ(read.line.moves, game.line.moves);
    EXPECT_EQ(names_in("."), std::vector<std::string>{"mancala.sav"});
    EXPECT_EQ(read_bytes("mancala.sav"), text);

    fs::remove("mancala.sav");
    const std::string damaged = text.substr(0, text.size() - 3);
    ASSERT_TRUE(write_bytes("mancala.sav.new", damaged));
    EXPECT_EQ(take_up_save_file(read), 0);
    EXPECT_EQ(names_in("."), std::vector<std::string>{"mancala.sav.unread"});
    EXPECT_EQ(read_bytes("mancala.sav.unread"), damaged);

    fs::remove("mancala.sav.unread");
    ASSERT_TRUE(write_bytes("mancala.sav", save_text(other)));
    ASSERT_TRUE(write_bytes("mancala.sav.new", text));
    ASSERT_EQ(take_up_save_file(read), 1);
    EXPECT_EQ(read.line.moves, other.line.moves);
}

// The same for the settings: a whole file as the game writes it, left under
// its temporary name alone, is the settings; a cut one is not read, and the
// defaults stay.
TEST_F(TemporaryOnly, WholeSettingsLeftUnderTheirTemporaryNameAreRead)
{
    set_default_settings();
    game_state.level = 7;
    ASSERT_EQ(save_config(), 0);
    const std::string written = read_bytes("mancala.cfg");
    ASSERT_TRUE(fs::remove("mancala.cfg"));
    struct settings_case {
        const char *what;
        std::string text;
        int level;
        bool taken;
    } cases[] = {
        {"whole", written, 7, true},
        {"cut in its last line", written.substr(0, written.size() - 2), 1, false},
        {"cut after a line", written.substr(0, written.find('\n') + 1), 1, false},
        {"a line the game does not write", written + "mancala_colour=3\n", 1, false},
    };
    for (const settings_case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("mancala.cfg");
        ASSERT_TRUE(write_bytes("mancala.cfg.new", c.text));
        set_default_settings();
        load_config();
        EXPECT_EQ(game_state.level, c.level);
        EXPECT_EQ(fs::exists("mancala.cfg"), c.taken);
        EXPECT_EQ(fs::exists("mancala.cfg.new"), !c.taken);
        fs::remove("mancala.cfg.new");
    }
    set_default_settings();
}

// The list reads of each record only its tags, from one open: a record whose
// moves are damaged far down the file is listed by its tags (it is refused
// when opened), and the list keeps no record whole.
TEST_F(RecordsFolder, TheListReadsOfEachRecordItsTagsOnce)
{
    const saved_game game = finished_game(8);
    std::string damaged = record_of(game);
    damaged.insert(damaged.size() - 6, std::string(1 << 20, 'z'));
    ASSERT_TRUE(write_bytes("records/game_1.txt", damaged));
    ASSERT_TRUE(write_bytes("records/game_2.txt", record_of(finished_game(9))));
    ASSERT_TRUE(write_bytes("records/game_3.txt", "[Event \"Mancala game\"]\n" + std::string(2000, 'x')));
    int opens = 0;
    static int *counter;
    counter = &opens;
    static int (*real_open)(const char *, int, mode_t);
    real_open = card.open;
    card.open = [](const char *path, int flags, mode_t mode) {
        ++*counter;
        return real_open(path, flags, mode);
    };
    const past_games_list list = read_past_games();
    card.open = real_open;
    EXPECT_EQ(opens, 3);
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[0].summary.kind, SUMMARY_NOT_A_RECORD); // no end to its tags
    EXPECT_EQ(list.entries[1].summary.kind, SUMMARY_RECORD);
    EXPECT_EQ(list.entries[2].summary.kind, SUMMARY_RECORD);
    game_record refused{};
    EXPECT_EQ(read_record_text(damaged.data(), damaged.size(), refused), 0);
}

namespace {

int studies = 0;

// The master's study stood in for: each move judged the best, worth 0.
void fake_study(game_record &record, long, void (*)(int, int))
{
    ++studies;
    record.worths.clear();
    for (int8_t move : record.game.line.moves)
        record.worths.push_back({0, 0, move});
}

bool row_shows(int y, const std::string &text, uint32_t ink)
{
    std::string wrong;
    return event_watch::row_shows(y, text, ink, wrong);
}

const int KEYS_ROW_Y = 226; // the viewer's last line

} // namespace

// A record the card will not let the game rewrite (read-only) is studied
// once: the viewer says so on its last line the first time, and shows the
// study the next times it is opened in the session, without studying again.
TEST_F(ui_test, a_read_only_record_keeps_its_study_for_the_session_and_says_so_once)
{
    make_run_folder();
    const saved_game game = finished_game(14, MODE_HUMAN_HUMAN);
    const std::string text = record_of(game);
    ASSERT_TRUE(write_bytes("records/game_1.txt", text));
    ASSERT_EQ(chmod("records/game_1.txt", 0444), 0);
    set_defaults();
    study_past_game = fake_study;
    studies = 0;
    const uint32_t red = map_rgb(255, 64, 64), yellow = map_rgb(255, 255, 0);
    // The legend's last line, in this build's names of the buttons.
    const std::string keys_line = std::string(button_name(JOY_X)) + ": play on from here  " +
                                  button_name(JOY_B0) + ": the list";
    std::vector<std::string> seen;
    bool studied_row_shown = false;
    auto look = [&] {
        seen.push_back(row_shows(KEYS_ROW_Y, "Study not saved to the card: kept until exit", red) ? "notice"
                       : row_shows(KEYS_ROW_Y, keys_line, yellow) ? "keys"
                                                                                             : "other");
    };
    menu_selected = MENU_PAST_GAMES;
    uint32_t ms = 20;
    click(ms, JOY_X);             // Past games
    click(ms += 300, JOY_X);      // the record
    at(ms += 300, look);          // first opened: studied, and told
    click(ms += 10, JOY_RIGHT);   // a move on
    at(ms += 300, look);
    click(ms += 10, JOY_B0);      // back to the list
    click(ms += 300, JOY_X);      // opened again
    at(ms += 300, look);
    at(ms += 10, [&] {
        // The study kept is shown beside the first move.
        const char pit = (char)('A' + game.line.moves[0]);
        // A worth of nothing either way is a draw, "=".
        const std::string row = std::string("  1. South ") + pit + " = (best " + pit + " =) ";
        studied_row_shown = row_shows(166, row, map_rgb(192, 192, 192));
    });
    click(ms += 10, JOY_B0);
    click(ms += 300, JOY_B0);     // back to the options
    stop_at(ms + 300);
    run_until_stopped(options_menu);
    chmod("records/game_1.txt", 0644);
    EXPECT_EQ(seen, (std::vector<std::string>{"notice", "keys", "keys"}));
    EXPECT_EQ(studies, 1);
    EXPECT_TRUE(studied_row_shown);
    EXPECT_EQ(read_bytes("records/game_1.txt"), text);
}
