// Every line a screen shows stands inside the screen and its frame, none
// runs on past the right edge into the line below, and none lies over
// another: each screen drawn, in every rule set, with the longest texts the
// game can make (record numbers to 99,999, the longest rule set and player
// names, the widest worths, long chains of extra turns), its legends named
// both as the desktop's keys and as the handheld's buttons.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/game_loop.h"
#include "gfx/text_area.h"
#include "platform/button_names.h"
#include "platform/key_table.h"
#include "platform/sound.h"
#include "gfx/game_view.h"
#include "rules/live_game.h"
#include "rules/rule_set.h"
#include "ui/board_editor.h"
#include "ui/game_records.h"
#include "ui/move_list.h"
#include "ui/past_games.h"
#include "ui_script.h"

namespace fs = std::filesystem;

namespace {

struct drawn_text {
    int x, y;
    std::string text;
};

std::vector<drawn_text> drawn; // since the last frame was presented
std::vector<std::string> every_text; // since the test began
void watch_text(int x, int y, const char *text)
{
    drawn.push_back({x, y, text});
    every_text.push_back(text);
}

// Whether a text beginning so was drawn.
bool was_drawn(const std::string &start)
{
    for (const std::string &text : every_text)
        if (text.rfind(start, 0) == 0)
            return true;
    return false;
}

struct box {
    int x1, y1, x2, y2;
    bool empty() const { return x2 < x1; }
};

// The pixels a text's glyphs set, by the font table: 6 by 10 a character
// from (x, y), on one line.
box ink_of(const drawn_text &t)
{
    box ink = {1 << 20, 1 << 20, -1, -1};
    for (size_t i = 0; i < t.text.size(); ++i) {
        const uint8_t code = (uint8_t)t.text[i];
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < 6; ++k)
                if ((font_6x10[code * 10 + r] >> (5 - k)) & 1) {
                    const int x = t.x + 6 * (int)i + k, y = t.y + r;
                    ink = {std::min(ink.x1, x), std::min(ink.y1, y), std::max(ink.x2, x),
                           std::max(ink.y2, y)};
                }
    }
    return ink;
}

bool overlap(const box &a, const box &b)
{
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

struct area {
    box inside;
    const char *what;
};

// The options' and the past games' backdrop: its frame's inner line lies 5
// pixels in from each edge (the picture tool draws it there).
const area FRAMED = {{6, 6, 313, 233}, "inside the frame"};
// The game screen has no frame: its lines keep the same margin at the sides.
const area BOARD = {{6, 0, 313, 239}, "inside the game screen's margins"};
// The help's pages fill the screen, 53 characters by 24 rows from (0, 0).
const area PAGE = {{0, 0, 319, 239}, "inside the screen"};

std::string where(const drawn_text &t)
{
    return "\"" + t.text + "\" at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
}

// Which screen a frame shows, by its one-colour test picture at the corner
// nothing is ever drawn over.
const area &area_of_shown_screen()
{
    const backdrop_colours &c = test_backdrops();
    const uint16_t corner = *pixel_address(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    if (corner == (uint16_t)map_rgb(c.menu[0], c.menu[1], c.menu[2]))
        return FRAMED;
    if (corner == (uint16_t)map_rgb(c.help[0], c.help[1], c.help[2]))
        return PAGE;
    return BOARD;
}

int frames_checked;
std::string scene; // what the frames being checked show, for the failures

void check_frame(const std::vector<drawn_text> &frame, const area &inside)
{
    ++frames_checked;
    std::vector<std::pair<box, const drawn_text *>> inks;
    for (const drawn_text &t : frame) {
        // The pen goes down a line once it passes x 313.
        const int n = (int)t.text.size();
        if (n >= 2 && t.x + 6 * (n - 1) >= SCREEN_WIDTH - 6)
            ADD_FAILURE() << scene << ": " << where(t) << " runs past the right edge";
        const box ink = ink_of(t);
        if (ink.empty())
            continue;
        const box &a = inside.inside;
        if (ink.x1 < a.x1 || ink.y1 < a.y1 || ink.x2 > a.x2 || ink.y2 > a.y2)
            ADD_FAILURE() << scene << ": " << where(t) << " is not " << inside.what << " (ink "
                          << ink.x1 << "," << ink.y1 << " to " << ink.x2 << "," << ink.y2 << ")";
        for (const auto &[other_ink, other] : inks)
            if (overlap(ink, other_ink) && !(other->x == t.x && other->y == t.y && other->text == t.text))
                ADD_FAILURE() << scene << ": " << where(t) << " lies over " << where(*other);
        inks.push_back({ink, &t});
    }
}

void (*real_present)(SDL_Surface *, const SDL_Rect *, int);
void present_and_check(SDL_Surface *surface, const SDL_Rect *rects, int count)
{
    if (!drawn.empty())
        check_frame(drawn, area_of_shown_screen());
    drawn.clear();
    real_present(surface, rects, count);
}

// The two namings a legend may use.
struct naming {
    const char *what;
    const char *(*name)(int);
};
const naming NAMINGS[] = {{"desktop keys", desktop_key_name}, {"handheld buttons", handheld_button_name}};

class screen_text : public ui_test {
protected:
    void SetUp() override
    {
        ui_test::SetUp();
        drawn.clear();
        every_text.clear();
        frames_checked = 0;
        text_watch = watch_text;
        real_present = platform.present;
        platform.present = present_and_check;
    }

    void TearDown() override
    {
        text_watch = nullptr;
        platform.present = real_present;
        button_name = desktop_key_name;
        ui_test::TearDown();
    }
};

const int RULE_SETS_BY_FAMILY[][2] = {{RULES_AWARI, 0}, {RULES_AWARI, 1}, {RULES_MANCALA, 0},
                                      {RULES_MANCALA, 1}, {RULES_MANCALA, 2}};

// The options with their widest values, in every rule set and at every
// level, each row highlighted in turn (so every page shows); then the
// messages at (140, 100).
TEST_F(screen_text, options_in_every_rule_set_and_level)
{
    game_state.game_mode = MODE_HUMAN_HUMAN;
    game_state.screenshot_no = 9;
    game_state.init_stones = STONES_HIGHEST;
    sound_volume = VOLUME_HIGHEST;
    game_view.show_counts = 1;
    game_view.speed = SPEED_INSTANT;
    human_side = NORTH;
    for (const auto &[family, variant] : RULE_SETS_BY_FAMILY)
        for (int level = LEVEL_LOWEST; level <= LEVEL_MASTER; ++level)
            for (int row = 0; row < MENU_ITEM_COUNT; ++row) {
                for (int i = 0; i < MENU_ITEM_COUNT; ++i)
                    menu_values[i] = menu_items[i].setting.home ? *menu_items[i].setting.home : 0;
                menu_values[MENU_GAME_RULES] = family;
                menu_values[MENU_VARIANT] = variant;
                menu_values[MENU_LEVEL] = level;
                menu_values[MENU_SIDE] = NORTH;
                menu_selected = row;
                scene = std::string("options, ") + rules_for(rule_set_of(family, variant)).name +
                        ", level " + std::to_string(level) + ", row " + std::to_string(row);
                draw_options_menu();
                flip_screen();
            }
    EXPECT_EQ(frames_checked, 5 * 11 * MENU_ITEM_COUNT);
    game_view.show_counts = 0;
    game_view.speed = SPEED_NORMAL;
    human_side = SOUTH;
    sound_volume = VOLUME_DEFAULT;
}

TEST_F(screen_text, options_messages)
{
    scene = "options with a message";
    ASSERT_EQ(mkdir("mancala.cfg", 0755), 0); // "Can't save file !"
    menu_selected = MENU_SAVE_CONFIG;
    click(100, JOY_X);
    click(1500, JOY_DOWN);
    click(1800, JOY_X); // "Exit": "press X to confirm !"
    click(2100, JOY_B0);
    click(2400, JOY_B0);
    stop_at(5000);
    run_until_stopped(options_menu);
    EXPECT_EQ(rmdir("mancala.cfg"), 0);
    EXPECT_GE(frames_checked, 4);
}

// A turn of many moves, each taking stones, as a long chain of extra turns makes it.
turn_note long_turn(int side)
{
    turn_note turn;
    clear_turn(turn);
    turn.side = side;
    for (int i = 0; i < 24; ++i)
        turn.moves.push_back({row_start(side) + i % 6, 12, 1, 0});
    turn.moves.back().extra_turn = 0;
    turn.moves.back().grand_slam = 1;
    turn.seen = 0;
    return turn;
}

// The game screen while a game goes on: a long turn on the lines under the
// score, the hint with the widest worth, every pit's worth by the row, the
// counts on, "CPU Thinking", for either side to move.
TEST_F(screen_text, game_screen_at_play)
{
    game_view.show_counts = 1;
    for (const auto &[family, variant] : RULE_SETS_BY_FAMILY)
        for (int side : {SOUTH, NORTH})
            for (int mode : {MODE_HUMAN_CPU, MODE_HUMAN_HUMAN, MODE_CPU_CPU}) {
                const int rules = rule_set_of(family, variant);
                live_new_game(rules, STONES_HIGHEST);
                position p = game_in_play().line.now;
                p.player = side;
                for (int pit = 0; pit < 12; ++pit)
                    p.pits[pit] = 88;
                show_position(p);
                game_state.game_mode = mode;
                game_state.cpu_side = side;
                live_game &game = game_in_play();
                game.latest_turn = long_turn(other_side(side));
                game.last_side = other_side(side);
                game.last_pit[other_side(side)] = game.latest_turn.moves.back().pit;
                game.hint = {side, 5, -48, 1};
                game.worths.side = side;
                for (int c = 0; c < 6; ++c) {
                    game.worths.shown[c] = 1;
                    game.worths.worth[c] = c % 2 ? -48 : 48;
                    game.worths.exact[c] = c % 3 == 0;
                }
                scene = std::string("game screen, ") + rules_for(rules).name + ", " +
                        (side == SOUTH ? "South" : "North") + " to move, mode " + std::to_string(mode);
                draw_game();
                flip_screen();
                game.notice = "Nothing to take back";
                draw_game();
                flip_screen();
                game.notice = nullptr;
                game.hint.exact = 0;
                draw_game();
                flip_screen();
                clear_hint();
            }
    game_view.show_counts = 0;
    EXPECT_EQ(frames_checked, 5 * 2 * 3 * 3);
}

// A W worth stands clear of every other line: three pixel rows at least
// between its ink and theirs, so that it reads as the row's, not as a line of
// the text above or below it.
TEST_F(screen_text, worths_stand_clear_of_the_lines_around_them)
{
    for (int side : {SOUTH, NORTH}) {
        live_new_game(RULES_AWARI, 4);
        position p = game_in_play().line.now;
        p.player = side;
        show_position(p);
        game_state.game_mode = MODE_HUMAN_HUMAN;
        live_game &game = game_in_play();
        game.worths.side = side;
        for (int c = 0; c < 6; ++c) {
            game.worths.shown[c] = 1;
            game.worths.worth[c] = c == 0 ? 0 : -48;
            game.worths.exact[c] = 0;
        }
        drawn.clear();
        draw_game();
        std::vector<drawn_text> worths, others;
        for (const drawn_text &t : drawn)
            (t.text.find_first_of("=~+-") == 0 ? worths : others).push_back(t);
        ASSERT_EQ(worths.size(), 6u);
        for (const drawn_text &w : worths)
            for (const drawn_text &o : others) {
                const box a = ink_of(w), b = ink_of(o);
                if (a.x1 > b.x2 || b.x1 > a.x2)
                    continue;
                const int gap = a.y1 > b.y2 ? a.y1 - b.y2 - 1 : b.y1 - a.y2 - 1;
                EXPECT_GE(gap, 3) << where(w) << " and " << where(o);
            }
        clear_hint();
        drawn.clear();
    }
}

// The game screen once a game is counted: the result and why it ended, for
// every end, either side to move, in every rule set.
TEST_F(screen_text, game_screen_at_the_end)
{
    for (const auto &[family, variant] : RULE_SETS_BY_FAMILY)
        for (int reason : {END_NO_MOVE, END_RESIGNED, END_REPETITION, END_MAJORITY, END_ROW_EMPTY})
            for (int side : {SOUTH, NORTH})
                for (int own_row : {0, 9}) {
                    const int rules = rule_set_of(family, variant);
                    live_new_game(rules, STONES_HIGHEST);
                    live_game &game = game_in_play();
                    position &end = game.line.now;
                    end.player = side;
                    end.game_over = GAME_OVER;
                    end.end_reason = reason;
                    for (int pit = 0; pit < 12; ++pit)
                        end.pits[pit] = own_row && side_of_pit(pit) == side ? own_row : 0;
                    end.store[SOUTH] = 96;
                    end.store[NORTH] = 0;
                    show_position(end);
                    game.latest_turn = long_turn(other_side(side));
                    game.last_side = other_side(side);
                    game.last_pit[other_side(side)] = game.latest_turn.moves.back().pit;
                    scene = std::string("game over, ") + rules_for(rules).name + ", end " +
                            std::to_string(reason);
                    draw_game();
                    flip_screen();
                }
    EXPECT_EQ(frames_checked, 5 * 5 * 2 * 2);
}

// The board editor: its legend and every refusal, in every rule set, the
// legend named both ways.
TEST_F(screen_text, board_editor)
{
    for (const naming &n : NAMINGS)
        for (const auto &[family, variant] : RULE_SETS_BY_FAMILY) {
            const int rules = rule_set_of(family, variant);
            button_name = n.name;
            scene = std::string("board editor, ") + n.what + ", " + rules_for(rules).name;
            ui_script = ui_script_state{};
            ui_script.input.set_stylus = fake_stylus;
            uint32_t ms = fake.now_ms + 100;
            click(ms, JOY_DOWN); // "None left to take" on an emptied pit
            for (int i = 0; i < STONES_HIGHEST + 1; ++i)
                click(ms += 250, JOY_DOWN);
            click(ms += 250, JOY_UP); // "At most 96 stones in all"
            click(ms += 250, JOY_B4);  // the board cleared
            click(ms += 250, JOY_X);   // "Not playable: South has no stones"
            click(ms += 250, JOY_B3);
            click(ms += 250, JOY_X);   // North to move
            click(ms += 250, JOY_B0);
            stop_at(ms + 2000);
            position start;
            run_until_stopped([&] { board_editor(rules, STONES_HIGHEST, start); });
        }
    EXPECT_GE(frames_checked, 2 * 5 * 10);
}

// A record of a game between two level 10 players, studied, with the widest
// worths and marks on every move.
game_record longest_record(int rules, unsigned seed)
{
    game_record record{};
    record.game = {MODE_CPU_CPU, LEVEL_HIGHEST, NORTH, {}};
    start_line(record.game.line, rules, STONES_HIGHEST);
    std::mt19937 rng(seed);
    game_line &line = record.game.line;
    while (!line_finish(line, nullptr)) {
        const int first = row_start(line.now.player);
        int pit = first + (int)(rng() % 6);
        for (int tries = 0; !line_play(line, pit, nullptr) && tries < 6; ++tries)
            pit = first + (pit - first + 1) % 6;
    }
    for (size_t i = 0; i < line.moves.size(); ++i)
        record.worths.push_back({-88, 88, 11});
    return record;
}

void write_text(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The past games: the list with records numbered up to 99,999, the longest
// players and rule set, and above it the human's record against every level
// in every rule set; then the newest opened and stepped through, its moves
// judged.
TEST_F(screen_text, past_games_list_and_viewer)
{
    make_run_folder();
    int number = 99999;
    for (const auto &[family, variant] : RULE_SETS_BY_FAMILY) {
        const int rules = rule_set_of(family, variant);
        const game_record between_levels = longest_record(rules, (unsigned)number);
        write_text("records/game_" + std::to_string(number--) + ".txt",
                   game_record_text(between_levels));
        for (int level = LEVEL_LOWEST; level <= LEVEL_MASTER; ++level)
            for (int outcome = 0; outcome < 3; ++outcome) {
                game_record record = longest_record(rules, (unsigned)(number + outcome));
                record.game.mode = MODE_HUMAN_CPU;
                record.game.level = level;
                record.worths.clear();
                write_text("records/game_" + std::to_string(number--) + ".txt",
                           game_record_text(record));
            }
    }
    write_text("records/game_12.txt", "Mancala game record\nold\n");
    write_text("records/game_11.txt", "nothing of the kind\n");
    for (const naming &n : NAMINGS) {
        button_name = n.name;
        scene = std::string("past games, ") + n.what;
        ui_script = ui_script_state{};
        ui_script.input.set_stylus = fake_stylus;
        uint32_t ms = fake.now_ms + 100;
        for (int i = 0; i < 3; ++i)
            click(ms += 300, JOY_DOWN);
        click(ms += 300, JOY_RIGHT);
        click(ms += 300, JOY_LEFT);
        click(ms += 300, JOY_UP);
        click(ms += 300, JOY_UP);
        click(ms += 300, JOY_UP);
        click(ms += 300, JOY_X); // the newest, game 99999
        for (int i = 0; i < 8; ++i)
            click(ms += 300, JOY_RIGHT);
        click(ms += 300, JOY_DOWN); // its end
        click(ms += 300, JOY_B0);
        click(ms += 300, JOY_B0);
        stop_at(ms + 3000);
        game_line chosen;
        run_until_stopped([&] { EXPECT_FALSE(past_games_screen(chosen)); });
    }
    EXPECT_GE(frames_checked, 2 * 15);
}

// The master's study stood in for, with the widest worths and marks.
void widest_study(game_record &record, long, void (*)(int, int))
{
    record.worths.clear();
    position p = record.game.line.start;
    for (int8_t move : record.game.line.moves) {
        record.worths.push_back({-88, 88, row_start(p.player) + 5});
        play_pit(p, rules_for(record.game.line.rules), move, nullptr);
    }
}

// Files from elsewhere in the list and the viewer: a long file name, long
// players' names and result, a Variant not ours and moves that stop being
// legal, South playing North's a (two notes above the moves), long comments at the start and after
// moves; and a record of ours that the card will not let the game rewrite,
// whose viewer says so in place of its legend's last line.
TEST_F(screen_text, files_from_elsewhere_and_a_study_not_kept)
{
    make_run_folder();
    const std::string long_name(40, 'n');
    const std::string comment =
        "{a comment as long as a club's annotator likes to make them, on and on about the "
        "pits and what the stones might have done}";
    write_text("records/" + long_name + ".ogn",
               "[Variant \"Oware Nam-nam\"]\n"
               "[South \"Kwabena Asante-Mensah of the Kumasi club\"]\n"
               "[North \"Akosua Owusu-Boateng of the Accra club\"]\n"
               "[Result \"adjourned after a long dispute over the rules\"]\n\n" +
                   comment + " 1. C " + comment + " f " + comment + " 2. a b 3. B *\n");
    write_text("records/" + long_name + ".txt",
               "[Variant \"Kalah Empty Capture\"]\n[South \"?\"]\n[Result \"25-23\"]\n\n1. C\n");
    game_record ours = longest_record(RULES_KALAH_EMPTY_CAPTURE, 3);
    ours.worths.clear();
    write_text("records/game_99999.txt", game_record_text(ours));
    ASSERT_EQ(chmod("records/game_99999.txt", 0444), 0);
    study_past_game = widest_study;
    for (const naming &n : NAMINGS) {
        button_name = n.name;
        scene = std::string("files from elsewhere, ") + n.what;
        ui_script = ui_script_state{};
        ui_script.input.set_stylus = fake_stylus;
        uint32_t ms = fake.now_ms + 100;
        click(ms += 300, JOY_X); // ours, studied, not kept: the notice
        click(ms += 300, JOY_DOWN);
        click(ms += 300, JOY_B0);
        click(ms += 300, JOY_DOWN);
        click(ms += 300, JOY_X); // the file from elsewhere, its notes and comments
        for (int i = 0; i < 4; ++i)
            click(ms += 300, JOY_RIGHT);
        click(ms += 300, JOY_B0);
        click(ms += 300, JOY_DOWN);
        click(ms += 300, JOY_X); // the other, no notes
        click(ms += 300, JOY_B0);
        click(ms += 300, JOY_B0);
        stop_at(ms + 3000);
        game_line chosen;
        run_until_stopped([&] { EXPECT_FALSE(past_games_screen(chosen)); });
    }
    study_past_game = nullptr;
    chmod("records/game_99999.txt", 0644);
    EXPECT_GE(frames_checked, 2 * 12);
    // What the scene is for was drawn: the notice, both notes, the comments.
    EXPECT_TRUE(was_drawn("Study not saved to the card"));
    EXPECT_TRUE(was_drawn("Variant \"Oware Nam-nam"));
    EXPECT_TRUE(was_drawn("The moves stop being legal at 2. South a"));
    EXPECT_TRUE(was_drawn("  a comment as long"));
    EXPECT_TRUE(was_drawn("      a comment as long"));
    EXPECT_TRUE(was_drawn("Our rules play on after its last move"));
}

// The help, page by page, and a move list of long turns from a set-up board:
// the pager's 53 columns and 24 rows.
TEST_F(screen_text, help_and_move_list_pages)
{
    fs::copy_file(MANCALA_SOURCE_DIR "/data/help.txt", "help.txt");
    scene = "help";
    uint32_t ms = fake.now_ms + 100;
    for (int i = 0; i < 40; ++i)
        click(ms += 250, JOY_RIGHT);
    click(ms += 250, JOY_MENU);
    stop_at(ms + 2000);
    run_until_stopped(help_viewer);
    EXPECT_GE(frames_checked, 10);

    scene = "move list";
    const game_record record = longest_record(RULES_KALAH, 7);
    ui_script = ui_script_state{};
    ui_script.input.set_stylus = fake_stylus;
    ms = fake.now_ms + 100;
    for (int i = 0; i < 10; ++i)
        click(ms += 250, JOY_LEFT);
    click(ms += 250, JOY_B0);
    stop_at(ms + 2000);
    run_until_stopped([&] { move_list_viewer(record.game.line); });
}

} // namespace

namespace {

// The first key the desktop's key table binds to a button: the key a legend
// names for it there.
std::string first_key(int button)
{
    for (const key_binding &binding : KEY_TABLE)
        if (binding.button == button)
            return binding.name;
    return "";
}

// The editor's legend names the keys of the device in hand: on a desktop
// the keys of the key table (V, Page Up, Page Down, Backspace), on the
// handheld the buttons as the help names them.
TEST_F(screen_text, editor_legend_names_the_device_keys)
{
    struct told {
        int button;
        const char *does;
        const char *handheld;
    };
    const told legend[] = {{JOY_B3, "side to play", "B3"}, {JOY_B4, "clear", "B4"},
                           {JOY_B5, "start", "B5"},        {JOY_X, "Play from here", "X"},
                           {JOY_B0, "back", "B0"}};
    for (const naming &n : NAMINGS) {
        button_name = n.name;
        ui_script = ui_script_state{};
        click(fake.now_ms + 100, JOY_B0);
        stop_at(fake.now_ms + 2000);
        drawn.clear();
        text_watch = watch_text;
        platform.present = real_present; // the texts stay for this test to read
        position start;
        run_until_stopped([&] { board_editor(RULES_AWARI, 4, start); });
        std::string shown;
        for (const drawn_text &t : drawn)
            shown += t.text + "\n";
        const bool desktop = n.name == desktop_key_name;
        for (const told &t : legend) {
            const std::string key = desktop ? first_key(t.button) : t.handheld;
            EXPECT_NE(shown.find(key + ": " + t.does), std::string::npos)
                << n.what << ": " << key << " for " << t.does << " in\n" << shown;
        }
        platform.present = present_and_check;
    }
    EXPECT_EQ(first_key(JOY_B3), "V");
    EXPECT_EQ(first_key(JOY_B4), "Page Up");
}

} // namespace
