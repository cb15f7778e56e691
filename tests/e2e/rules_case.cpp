// A whole game of a tournament rule set in the real window, against the
// computer, from a board set up by hand to its end: Oware (Abapa) with a grand
// slam that takes nothing and an end by a majority, or Kalah with the empty
// capture, a last stone banked alone and the end when a row empties.
//
//   rules_case CASE TWIN_FOLDER OUT_FOLDER      CASE: oware | kalah
//
// The line is worked out by hand below, and the tests' own model of the rules
// must agree with it move by move: every position, the grand slam or the
// empty capture where the case says, the end and the final count. Every
// answer of the computer is the only legal move, so the line is the rules'
// alone, whatever the computer thinks of it. The same game is then played
// here without a window by the game's own code, which must reach the model's
// positions, and the screens the window must show are drawn from it: the
// options after each step, the board set up, each cursor step and move, the
// game taken up from its save after a restart, its end. The move list pages
// are drawn from the lines written below by hand. OUT_FOLDER also gets the
// save and the record the window's game must leave (by hand as well), and
// plan.txt, the steps for the window test (rules_in_window.sh), one a line:
//   option LINE KEY FRAME   from the options' line LINE, press KEY
//   setup FRAME KEY...      "Set up board", the editor keys, "Play from here"
//   play KEYS FRAME...      keys on the game screen (joined by commas), then
//                           each screen in turn
//   save FILE               the save must come to equal FILE
//   restart FRAME           leave by "Exit", start again, "Back to game"
//   list FRAME BACK         the move list (SELECT) and back to the game
//   record FILE             the first record must equal FILE but for its clock
// Frames are OUT_FOLDER/FRAME.png.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/startup.h"
#include "cpu/cpu_turn.h"
#include "editor_keys.h"
#include "gfx/screen.h"
#include "offscreen_game.h"
#include "rules/board_coords.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/move_notes.h"
#include "ui/help_viewer.h"
#include "ui/option_rows.h"
#include "ui/options_menu.h"

namespace {

struct option_step {
    int row;       // of the options table
    int direction; // +1 Right, -1 Left
};

// What the model must find at one move of the line.
enum feature { GRAND_SLAM, EMPTY_CAPTURE };

struct game_case {
    const char *name;
    int family, variant; // as "Game rules" and "Variant" choose them
    int rules;           // the rule set's number in the save
    int level;           // of the computer, NORTH
    std::vector<option_step> options;
    model_position start; // SOUTH to move, the human
    std::vector<int> moves;
    int feature_at;
    feature what;
    const char *feature_text; // the event line under the board after that move
    int moves_before_restart;
    int south_final, north_final;
    std::vector<std::string> list_before_end; // the move list taken up after the restart
    std::vector<std::string> list_end;        // the lines it has more at the end
    std::string record;                                     // as written, without Date and Time
    int end_reason;                                         // as the save keeps it
};

model_position position_of(std::vector<int> south, std::vector<int> north_from_left,
                           int south_store, int north_store)
{
    model_position m;
    for (int column = 0; column < 6; ++column) {
        m.pits[(size_t)column] = south[(size_t)column];
        m.pits[(size_t)(11 - column)] = north_from_left[(size_t)column];
    }
    m.store = {south_store, north_store};
    return m;
}

// The move list's heading: how pits and captures are named.
const std::string MOVES_HEAD = "Moves: pits A-F South's from the left, a-f North's";
const std::string MOVES_HEAD_2 = "from the right; D+5: D captured 5";

const game_case CASES[] = {
    // Oware from 22 - 18: SOUTH's rightmost pit (F, pit 5) gives NORTH's only
    // stone (a, pit 6, the pit after F) a second one, which would take all
    // NORTH has: a grand slam, so nothing is taken and both stay. NORTH must
    // play a (b and c get one each); E's four stones reach F, a, b and c,
    // making 1, 2, 2: c and b are taken, 4 stones, 26 of the 48 banked, a
    // majority. The 4 stones left on the board are nobody's: 26 - 18.
    {"oware", 0, 1, 2, 11, {{MENU_LEVEL, -1}, {MENU_VARIANT, +1}},
     position_of({2, 0, 0, 0, 4, 1}, {0, 0, 0, 0, 0, 1}, 22, 18), {5, 6, 4}, 0, GRAND_SLAM,
     "Grand slam takes nothing", 2, 26, 18,
     {MOVES_HEAD, MOVES_HEAD_2, "Rules: Oware, 4 stones", "", "Set up board, South to move:",
      "  North  0  0  0  0  0  1  store 18", "  South  2  0  0  0  4  1  store 22", "",
      "1. South F (grand slam, nothing taken)", "1. North a"},
     {"2. South E+4", "South wins 26 - 18", "Ended by a majority"},
     "[Variant \"Oware Abapa\"]\n[Event \"Mancala game\"]\n[Site \"?\"]\n[Round \"?\"]\n"
     "[South \"Human\"]\n[North \"Master\"]\n[Result \"26-18\"]\n"
     "[FEN \"2-0-0-0-4-1-1-0-0-0-0-0-22-18-S\"]\n[Rules \"Oware\"]\n[Stones \"4\"]\n"
     "[Termination \"majority\"]\n\n1. F a\n2. E+4\n26-18\n",
     4},
    // Kalah with the empty capture from 24 - 18, against level 10: C (pit 2)
    // ends in SOUTH's empty D across from NORTH's empty c and is banked alone.
    // NORTH must play a (pit 6, 3 stones: b, c, d), whose last stone ends in
    // its empty d across from the C just emptied, banked alone too. F sows one
    // stone into SOUTH's store and one into a: SOUTH's row is empty with NORTH
    // to move, the game is over and NORTH takes the 3 in its row: 26 - 22.
    {"kalah", 1, 2, 4, 10,
     {{MENU_GAME_RULES, +1}, {MENU_LEVEL, -1}, {MENU_LEVEL, -1}, {MENU_VARIANT, +1},
      {MENU_VARIANT, +1}},
     position_of({0, 0, 1, 0, 0, 2}, {0, 0, 0, 0, 0, 3}, 24, 18), {2, 6, 5}, 0, EMPTY_CAPTURE,
     "South captures 1", 2, 26, 22,
     {MOVES_HEAD, MOVES_HEAD_2, "Rules: Kalah, empty capture, 4 stones", "",
      "Set up board, South to move:", "  North  0  0  0  0  0  3  store 18",
      "  South  0  0  1  0  0  2  store 24", "", "1. South C+1", "1. North a+1"},
     {"2. South F", "South wins 26 - 22", "South has no stones"},
     "[Variant \"Kalah Empty Capture\"]\n[Event \"Mancala game\"]\n[Site \"?\"]\n"
     "[Round \"?\"]\n[South \"Human\"]\n[North \"Level 10\"]\n[Result \"26-22\"]\n"
     "[FEN \"0-0-1-0-0-2-3-0-0-0-0-0-24-18-S\"]\n[Rules \"Kalah, empty capture\"]\n"
     "[Stones \"4\"]\n[Termination \"empty row\"]\n\n1. C+1 a+1\n2. F\n26-22\n",
     5},
};

constexpr int STONES = 4;
constexpr int HUMAN = 0; // SOUTH

int failures = 0;

void fail(const std::string &why)
{
    fprintf(stderr, "%s\n", why.c_str());
    ++failures;
}

std::string model_text(const model_position &m)
{
    std::string text;
    for (int pit : m.pits)
        text += std::to_string(pit) + " ";
    return text + "stores " + std::to_string(m.store[0]) + " " + std::to_string(m.store[1]) +
           ", " + (m.player == 0 ? "South" : "North") + " to move";
}

// The model's positions along the line, checked against what the case says,
// and the final count.
std::vector<model_position> model_line(const game_case &c, model_position &final_count)
{
    const model_rules rules = model_rules_chosen(c.family, c.variant);
    std::vector<model_position> line = {c.start};
    for (size_t i = 0; i < c.moves.size(); ++i) {
        const model_position &now = line.back();
        const int pit = c.moves[i];
        if (model_over(now, rules) || !model_legal(now, pit, rules)) {
            fail("the model does not let move " + std::to_string(i + 1) + " be played");
            return line;
        }
        int legal = 0;
        for (int p = 6 * now.player; p < 6 * now.player + 6; ++p)
            legal += model_legal(now, p, rules);
        if (now.player != HUMAN && legal != 1)
            fail("the computer's move " + std::to_string(i + 1) + " is not its only one");
        const model_position after = model_play(now, pit, rules);
        if ((int)i == c.feature_at) {
            // The same move without the rule that the case shows.
            model_rules without = rules;
            if (c.what == GRAND_SLAM)
                without.grand_slam_void = false;
            else
                without.empty_capture = false;
            const model_position plain = model_play(now, pit, without);
            const bool shown =
                c.what == GRAND_SLAM
                    ? model_row_sum(plain, 1 - now.player) == 0 && after.store == now.store &&
                          plain.store[now.player] > now.store[now.player]
                    : plain.store == now.store && after.store[now.player] == now.store[now.player] + 1;
            if (!shown)
                fail("move " + std::to_string(i + 1) + " is not the case's " +
                     (c.what == GRAND_SLAM ? "grand slam" : "empty capture"));
        }
        line.push_back(after);
    }
    const model_position &end = line.back();
    if (!model_over(end, rules))
        fail("the model's game is not over after the line");
    const int total = model_total(end);
    if (c.what == GRAND_SLAM && !(2 * end.store[0] > total || 2 * end.store[1] > total))
        fail("the Oware game does not end by a majority");
    if (c.what == EMPTY_CAPTURE &&
        !(model_row_sum(end, 1 - end.player) == 0 && model_row_sum(end, end.player) > 0))
        fail("the Kalah game does not end by the row of the side not to move emptying");
    final_count = model_final(end, rules);
    if (final_count.store[0] != c.south_final || final_count.store[1] != c.north_final)
        fail("the model counts " + std::to_string(final_count.store[0]) + " - " +
             std::to_string(final_count.store[1]));
    return line;
}

// The game in play here must stand where the model does.
void check_board(const model_position &expected, const std::string &when)
{
    model_position shown;
    for (int pit = 0; pit < 12; ++pit)
        shown.pits[(size_t)pit] = game_state.pits[pit];
    shown.store = {game_state.store[SOUTH], game_state.store[NORTH]};
    shown.player = game_state.player;
    // Once the game is over the side to move no longer matters.
    if (game_state.game_over == GAME_OVER)
        shown.player = expected.player;
    if (shown != expected)
        fail(when + ": the game shows " + model_text(shown) + ", the model " + model_text(expected));
}

struct plan_writer {
    std::string out;
    std::ofstream plan;
    std::string last_key; // taken last on the game screen, which takes it again only 200 ms later

    // The screen as it stands, as OUT_FOLDER/NAME.png.
    void write(const std::string &name)
    {
        if (!write_png((out + "/" + name + ".png").c_str()))
            fail("cannot write " + name + ".png");
    }

    void frame(const std::string &name, void (*draw)() = draw_game)
    {
        draw();
        write(name);
    }

    // A key of the game screen; Down, which does nothing there, comes between two the same.
    std::string game_key(const std::string &key)
    {
        const std::string keys = key == last_key ? "Down," + key : key;
        last_key = key;
        return keys;
    }

    void file(const std::string &name, const std::string &text)
    {
        std::ofstream(out + "/" + name, std::ios::binary) << text;
    }
};

// The pager with these lines, as the move list shows them (they fit one page).
void list_frame(plan_writer &w, const std::string &name, const std::vector<std::string> &text)
{
    std::vector<const char *> lines;
    for (const std::string &line : text)
        lines.push_back(line.c_str());
    int top = 0;
    draw_pager_page(text_pager{lines.data(), (int)lines.size(), &top});
    w.write(name);
}

// The save after `played` moves: at the end, the game's record is the first
// of the run folder's records, in place.
std::string save_text(const game_case &c, int played)
{
    std::string text = "mancala_save 3\nmode=0\nlevel=" + std::to_string(c.level) +
                       "\ncpu_side=1\nrules=" + std::to_string(c.rules) +
                       "\nstones=" + std::to_string(STONES) + "\nstart=";
    for (int pit : c.start.pits)
        text += std::to_string(pit) + " ";
    text += std::to_string(c.start.store[0]) + " " + std::to_string(c.start.store[1]) + " 0\nmoves=";
    for (int i = 0; i < played; ++i)
        text += (i ? " " : "") + std::to_string(c.moves[(size_t)i]);
    const bool over = played == (int)c.moves.size();
    return text + "\nplayed=" + std::to_string(played) + "\nend=" + (over ? "1 " : "0 ") +
           std::to_string(over ? c.end_reason : 0) + "\nrecord=" + (over ? "1 2" : "0 0") + "\n";
}

// The human's move `index` of the line: the cursor walked to its column the
// shorter way, each step drawn, then the pit played and the computer's
// answers, drawn as the window shows them.
void human_turn(plan_writer &w, const game_case &c, const std::vector<model_position> &line,
                const model_position &final_count, size_t &index)
{
    const int column = column_of_pit(c.moves[index]);
    const std::string turn = "move" + std::to_string(index + 1);
    for (int step = 1; game_state.cursor[HUMAN] != column; ++step) {
        const int right = (column - game_state.cursor[HUMAN] + 6) % 6;
        const std::string key = right <= 3 ? "Right" : "Left";
        if (right <= 3)
            cursor_right();
        else
            cursor_left();
        const std::string name = turn + "-cursor" + std::to_string(step);
        w.plan << "play " << w.game_key(key) << " " << name << "\n";
        w.frame(name);
    }
    w.plan << "play " << w.game_key("Return");
    if (!human_move()) {
        fail(turn + ": the game refused the pit");
        return;
    }
    ++index;
    check_board(line[index], turn);
    if ((int)index - 1 == c.feature_at &&
        turn_events_text(game_in_play().latest_turn) != c.feature_text)
        fail(turn + ": the event line says \"" + turn_events_text(game_in_play().latest_turn) +
             "\", not \"" + c.feature_text + "\"");
    if (cpu_to_move() && !no_move_left()) {
        // What "CPU Thinking" shows over while the computer's pause lasts.
        w.plan << " " << turn << "-sown";
        w.frame(turn + "-sown");
        while (cpu_to_move() && !no_move_left() && cpu_turn()) {
            ++index;
            check_board(line[index], "the computer's answer to " + turn);
        }
    }
    if (no_move_left() && game_state.game_over != GAME_OVER)
        end_game();
    if (game_state.game_over == GAME_OVER)
        check_board(final_count, "the end");
    w.plan << " " << turn << "-answered\n";
    w.frame(turn + "-answered");
}

// The options' working values as the menu takes them on entry.
void enter_options()
{
    for (int i = 0; i < MENU_ITEM_COUNT; ++i)
        if (has_working_value(menu_items[i]))
            menu_values[i] = *menu_items[i].setting.home;
}

void play_case(const game_case &c, plan_writer &w)
{
    model_position final_count;
    const std::vector<model_position> line = model_line(c, final_count);
    if (failures)
        return;
    remove("mancala.sav");
    set_defaults();
    enter_options();
    int step = 0;
    for (const option_step &o : c.options) {
        menu_selected = o.row;
        step_item(o.row, o.direction);
        const std::string name = "option" + std::to_string(++step);
        w.plan << "option " << menu_row_place(o.row).y << " " << (o.direction > 0 ? "Right" : "Left")
               << " " << name << "\n";
        w.frame(name, draw_options_menu);
    }
    // "Set up board", then "Play from here" on the case's board.
    w.plan << "setup setup " << editor_keys(c.start);
    apply_menu_settings();
    seat_players();
    int32_t pits[12];
    for (int pit = 0; pit < 12; ++pit)
        pits[pit] = c.start.pits[(size_t)pit];
    live_new_game_at(c.rules, STONES, position_at(pits, c.start.store[0], c.start.store[1], SOUTH));
    if (game_state.level != c.level || game_in_play().line.rules != c.rules)
        fail("the options do not set the case's level and rules");
    check_board(line[0], "the board set up");
    w.frame("setup");

    size_t index = 0;
    while ((int)index < c.moves_before_restart)
        human_turn(w, c, line, final_count, index);
    w.file("save-before-restart.txt", save_text(c, (int)index));
    w.plan << "save save-before-restart.txt\n";

    // The program again, the game taken up from its save.
    set_defaults();
    enter_options();
    apply_menu_settings(); // "Back to game"
    if (game_in_play().line.rules != c.rules)
        fail("the game taken up has other rules");
    check_board(line[index], "the game taken up");
    w.plan << "restart resumed\n";
    w.frame("resumed");
    w.last_key = "";
    list_frame(w, "list-resumed", c.list_before_end);
    w.plan << "list list-resumed resumed\n";

    while (index < c.moves.size())
        human_turn(w, c, line, final_count, index);
    if (game_state.game_over != GAME_OVER)
        fail("the game is not over at the end of the line");
    const std::string over = "move" + std::to_string(index) + "-answered";
    w.file("save-at-end.txt", save_text(c, (int)index));
    w.plan << "save save-at-end.txt\n";
    w.file("record.txt", c.record);
    w.plan << "record record.txt\n";
    std::vector<std::string> list_at_end = c.list_before_end;
    list_at_end.insert(list_at_end.end(), c.list_end.begin(), c.list_end.end());
    list_frame(w, "list-at-end", list_at_end);
    w.plan << "list list-at-end " << over << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s oware|kalah TWIN_FOLDER OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const game_case *chosen = nullptr;
    for (const game_case &c : CASES)
        if (strcmp(c.name, argv[1]) == 0)
            chosen = &c;
    if (!chosen) {
        fprintf(stderr, "no case called %s\n", argv[1]);
        return 2;
    }
    char out[4096];
    if (const int failed = open_offscreen(argv[3], argv[2], out))
        return failed;
    plan_writer w;
    w.out = out;
    w.plan.open(w.out + "/plan.txt", std::ios::binary);
    play_case(*chosen, w);
    w.plan.close();
    if (!w.plan)
        fail("cannot write the plan");
    return failures ? 1 : 0;
}
