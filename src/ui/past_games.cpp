#include "ui/past_games.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "gfx/board_geometry.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "gfx/text_area.h"
#include "input/input.h"
#include "platform/joy_buttons.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/move_notes.h"
#include "rules/number_text.h"
#include "ui/help_viewer.h"
#include "ui/legend.h"
#include "ui/list_colours.h"
#include "ui/menu_repeat.h"

void (*study_past_game)(game_record &, long, void (*)(int, int)) = NULL;

namespace {

// Under the board: the moves around the one shown, and the legend below them.
const int MOVE_LIST_Y = 166;
const int MOVE_AND_LEGEND_ROWS = 7;
// In place of the keys' line, when a study could not be written into its record.
const char STUDY_NOT_KEPT[] = "Study not saved to the card: kept until exit";

std::string players_text(const saved_game &game)
{
    return record_player_name(game, SOUTH) + " v " + record_player_name(game, NORTH);
}

std::string final_result(const game_line &line)
{
    return result_text(line.now.store[SOUTH], line.now.store[NORTH]);
}

// "14. North c -2 (d +1) ?": a move of the line, its worth and the best.
std::string move_row(const past_game_view &view, int index)
{
    const game_line &line = view.record.game.line;
    const int move = line.moves[index];
    char text[80];
    if (move == MOVE_RESIGN) {
        snprintf(text, sizeof text, "%3d. resigns", index + 1);
        return text;
    }
    const char *side = move < 6 ? "South" : "North";
    if ((size_t)index < view.record.worths.size()) {
        const move_worth &w = view.record.worths[index];
        // Worths written as by the row and the hint: a draw is "=".
        char worth[16], best[16];
        worth_text(w.worth, 1, worth, sizeof worth);
        worth_text(w.best, 1, best, sizeof best);
        snprintf(text, sizeof text, "%3d. %s %c %s (best %c %s) %s", index + 1, side,
                 record_pit_letter(move), worth, record_pit_letter(w.best_pit), best, mistake_mark(w));
    } else {
        snprintf(text, sizeof text, "%3d. %s %c", index + 1, side, record_pit_letter(move));
    }
    return text;
}

void draw_row(int x, int y, const std::string &text, uint32_t colour)
{
    draw_text(x, y, fit_text(text, columns_from(x)).c_str(), colour);
}

const legend_entry VIEWER_LEGEND[] = {
    {JOY_LEFT, JOY_RIGHT, "a move"}, {JOY_UP, JOY_DOWN, "start, end"},
    {JOY_X, -1, "play on from here"}, {JOY_B0, -1, "the list"},
};
const int VIEWER_LEGEND_SIZE = (int)(sizeof VIEWER_LEGEND / sizeof VIEWER_LEGEND[0]);

void draw_past_game(const past_game_view &view, int number, const char *notice)
{
    draw_board();
    const game_line &line = view.record.game.line;
    const int length = (int)line.moves.size();
    const uint32_t yellow = map_rgb(255, 255, 0), white = map_rgb(255, 255, 255);
    char text[80];
    snprintf(text, sizeof text, "Past game %d: %s", number, players_text(view.record.game).c_str());
    draw_row(10, 6, text, yellow);
    snprintf(text, sizeof text, "%s %d, %s", rules_for(line.rules).name, line.stones,
             final_result(line).c_str());
    draw_row(10, 18, text, yellow);
    snprintf(text, sizeof text, "Move %d of %d   North %02d South %02d", view.shown, length,
             game_state.store[NORTH], game_state.store[SOUTH]);
    draw_row(10, 30, text, white);
    // Under the board the moves, then the legend, down to the screen's foot.
    const std::vector<std::string> legend =
        legend_lines(VIEWER_LEGEND, VIEWER_LEGEND_SIZE, columns_from(10));
    const int move_rows = MOVE_AND_LEGEND_ROWS - (int)legend.size();
    // The move just shown sits on the third row, with those around it.
    int first = view.shown - 3;
    if (first > length - move_rows)
        first = length - move_rows;
    if (first < 0)
        first = 0;
    for (int row = 0; row < move_rows && first + row < length; ++row) {
        const int index = first + row;
        draw_row(10, MOVE_LIST_Y + 10 * row, move_row(view, index),
                 list_line_colour(index == view.shown - 1));
    }
    // A study the card would not keep says so once, in place of the legend's last line.
    for (size_t row = 0; row < legend.size(); ++row) {
        const bool told = notice && row + 1 == legend.size();
        draw_row(10, MOVE_LIST_Y + 10 * (move_rows + (int)row), told ? notice : legend[row],
                 told ? map_rgb(255, 64, 64) : yellow);
    }
    flip_screen();
}

void show_study_progress(int done, int total)
{
    draw_background_picture();
    char text[64];
    snprintf(text, sizeof text, "Studying the game: %d of %d", done, total);
    draw_text_on_backdrop(10, 110, text, map_rgb(255, 255, 0));
    flip_screen();
}

// A study the card would not let the game keep in its record (a read-only
// file): kept here for the rest of the session, with the moves it judged.
struct unkept_study {
    std::vector<int8_t> moves;
    std::vector<move_worth> worths;
};
std::map<std::string, unkept_study> unkept_studies; // by the record's path

// Once per record: the master's judgement, kept in the file for the next
// time, or for the rest of the session when the card refuses the file. True
// when it refused just now, for the player to be told.
bool study_once(game_record &record, const std::string &path)
{
    if (!study_past_game || !record.worths.empty() || record.game.line.moves.empty())
        return false;
    const std::map<std::string, unkept_study>::const_iterator kept = unkept_studies.find(path);
    if (kept != unkept_studies.end() && kept->second.moves == record.game.line.moves) {
        record.worths = kept->second.worths;
        return false;
    }
    study_past_game(record, game_in_play().master_budget, show_study_progress);
    const std::string text = game_record_text(record);
    if (write_file_safely(path.c_str(), text.data(), text.size()))
        return false;
    const unkept_study study = {record.game.line.moves, record.worths};
    unkept_studies[path] = study;
    return true;
}

// Steps through the record until the player leaves or plays on.
bool view_record(game_record &record, const std::string &path, int number, game_line &chosen)
{
    const char *notice = study_once(record, path) ? STUDY_NOT_KEPT : NULL;
    live_game &playing = game_in_play();
    const game_state_record kept = game_state;
    live_game shown = {};
    shown.master_budget = playing.master_budget;
    attach_live_game(shown);
    game_state.game_mode = MODE_HUMAN_HUMAN; // nobody thinks: only the moves are shown
    past_game_view view = {record, 0};
    show_past_move(view);
    uint32_t prev_buttons = 0, prev_us = 0;
    input_sample sample;
    int asked = VIEW_MOVED;
    drain_input();
    for (;;) {
        if (asked == VIEW_MOVED)
            draw_past_game(view, number, notice);
        wait_menu_sample(&sample, &prev_buttons, &prev_us);
        notice = NULL; // said once, until the first press
        // A tap steps too: on the left half of the screen back, on the right half on.
        const uint32_t tapped = sample.touch_x < SCREEN_WIDTH / 2 ? BTN_LEFT : BTN_RIGHT;
        asked = step_past_game(view, (sample.touch & TOUCH_TAP) ? tapped : sample.buttons);
        if (asked == VIEW_MOVED)
            show_past_move(view);
        if (asked == VIEW_LEAVE || asked == VIEW_PLAY_FROM_HERE)
            break;
    }
    attach_live_game(playing);
    game_state = kept;
    drain_input();
    if (asked == VIEW_LEAVE)
        return false;
    // What was shown, the moves after it dropped.
    chosen = view.record.game.line;
    chosen.moves.resize((size_t)view.shown);
    chosen.played = view.shown;
    return true;
}

typedef past_game_entry list_entry;

// The list under its heading: the title, the human's record against the
// levels, and a gap; the legend at the foot.
struct list_screen {
    std::vector<list_entry> entries;
    std::vector<std::string> heading;
};

const int LIST_X = 10;
const int LIST_TOP = 10;
const int LIST_ROW = 10;
const int LIST_ROWS = (TEXT_AREA_BOTTOM + 1 - LIST_TOP) / LIST_ROW;
// Enough for a few rule sets' records; beyond them the list needs the rows.
const int HEADING_MOST_ROWS = 8;
const int CONTINUED_INDENT = 2; // a line too long for one row goes on indented

const legend_entry LIST_LEGEND[] = {
    {JOY_X, -1, "open"}, {JOY_LEFT, JOY_RIGHT, "a page"}, {JOY_B0, -1, "back"},
};
const int LIST_LEGEND_SIZE = (int)(sizeof LIST_LEGEND / sizeof LIST_LEGEND[0]);

// How the list stands on the screen: the heading's rows and where the entries go.
struct list_layout {
    std::vector<std::string> heading; // wrapped, at most HEADING_MOST_ROWS
    std::vector<std::string> legend;
    int first_row;                    // of the entries
    int rows;                         // for the entries
};

list_layout lay_out_list(const list_screen &list)
{
    list_layout laid;
    const int columns = columns_from(LIST_X);
    for (size_t i = 0; i < list.heading.size(); ++i) {
        const std::vector<std::string> lines = wrap_text(list.heading[i], columns, CONTINUED_INDENT);
        laid.heading.insert(laid.heading.end(), lines.begin(), lines.end());
    }
    if ((int)laid.heading.size() > HEADING_MOST_ROWS) {
        laid.heading.resize((size_t)HEADING_MOST_ROWS);
        std::string &last = laid.heading.back();
        last = fit_text(last + " ...", columns);
    }
    laid.legend = legend_lines(LIST_LEGEND, LIST_LEGEND_SIZE, columns);
    laid.first_row = (int)laid.heading.size() + 1;
    laid.rows = LIST_ROWS - laid.first_row - (int)laid.legend.size();
    return laid;
}

// An entry's rows: its line wrapped to the list's width.
std::vector<std::string> entry_rows(const list_entry &entry)
{
    return wrap_text(past_game_line(entry.file.number, entry.summary), columns_from(LIST_X),
                     CONTINUED_INDENT + 4);
}

// How many entries from `top` on the list's rows hold whole (one at least).
int entries_shown(const list_screen &list, const list_layout &laid, int top)
{
    int used = 0, shown = 0;
    for (int i = top; i < (int)list.entries.size(); ++i) {
        used += (int)entry_rows(list.entries[i]).size();
        if (used > laid.rows && shown > 0)
            break;
        ++shown;
    }
    return shown;
}

// The entry drawn on a row of the list, or -1.
int entry_on_row(const list_screen &list, const list_layout &laid, int top, int row)
{
    int at = 0;
    const int shown = entries_shown(list, laid, top);
    for (int i = top; i < top + shown; ++i) {
        at += (int)entry_rows(list.entries[i]).size();
        if (row < at)
            return i;
    }
    return -1;
}

void draw_list(const list_screen &list, const list_layout &laid, int selected, int top)
{
    draw_background_picture();
    const uint32_t yellow = map_rgb(255, 255, 0);
    for (size_t row = 0; row < laid.heading.size(); ++row)
        draw_text_on_backdrop(LIST_X, LIST_TOP + LIST_ROW * (int)row, laid.heading[row].c_str(),
                              yellow);
    const int first_y = LIST_TOP + LIST_ROW * laid.first_row;
    if (list.entries.empty())
        draw_text_on_backdrop(LIST_X, first_y, "No games in the records folder",
                              list_line_colour(false));
    int row = 0;
    const int shown = entries_shown(list, laid, top);
    for (int i = top; i < top + shown; ++i) {
        const std::vector<std::string> lines = entry_rows(list.entries[i]);
        for (size_t k = 0; k < lines.size() && row < laid.rows; ++k, ++row)
            draw_text_on_backdrop(LIST_X, first_y + LIST_ROW * row, lines[k].c_str(),
                                  list_line_colour(i == selected));
    }
    const int legend_y = LIST_TOP + LIST_ROW * (LIST_ROWS - (int)laid.legend.size());
    for (size_t k = 0; k < laid.legend.size(); ++k)
        draw_text_on_backdrop(LIST_X, legend_y + LIST_ROW * (int)k, laid.legend[k].c_str(), yellow);
    flip_screen();
}

list_screen read_list()
{
    list_screen list;
    past_games_list read = read_past_games();
    list.entries.swap(read.entries);
    list.heading.push_back("Past games, newest first (" + number_text(list.entries.size()) + ")");
    const std::vector<std::string> yours = your_record_lines(read.tally);
    if (!yours.empty())
        list.heading.push_back("You against the levels, won-drawn-lost:");
    list.heading.insert(list.heading.end(), yours.begin(), yours.end());
    return list;
}

// Opens the chosen entry: a record on the game screen, an old one as text.
bool open_entry(const list_entry &entry, game_line &chosen)
{
    const std::string path = "./records/" + entry.file.name;
    std::string text;
    if (!read_record_file(path, text))
        return false;
    game_record record;
    if (read_record_text(text.data(), text.size(), record))
        return view_record(record, path, entry.file.number, chosen);
    if (!is_old_record(text.data(), text.size()))
        return false;
    std::vector<std::string> rows;
    size_t at = 0;
    while (at < text.size() && rows.size() < (size_t)HELP_MAX_LINES) {
        size_t feed = text.find('\n', at);
        if (feed == std::string::npos)
            feed = text.size();
        // A line longer than the pager's row goes on in the rows under it.
        const std::vector<std::string> wrapped =
            wrap_text(text.substr(at, feed - at), HELP_COLUMNS, CONTINUED_INDENT);
        rows.insert(rows.end(), wrapped.begin(), wrapped.end());
        at = feed + 1;
    }
    std::vector<const char *> lines;
    for (size_t i = 0; i < rows.size(); ++i)
        lines.push_back(rows[i].c_str());
    int top = 0;
    const text_pager pager = {lines.empty() ? NULL : &lines[0], (int)lines.size(), &top};
    run_pager(pager, BTN_MENU | BTN_B0);
    return false;
}

} // namespace

std::string past_game_line(int number, const record_summary &summary)
{
    char line[128];
    if (summary.kind == SUMMARY_RECORD) {
        const char *result = summary.winner == SOUTH   ? "South wins"
                             : summary.winner == NORTH ? "North wins"
                                                       : "Draw";
        snprintf(line, sizeof line, "%3d %s v %s, %s, %s %d", number,
                 record_player_name(summary.south_level).c_str(),
                 record_player_name(summary.north_level).c_str(),
                 result, rules_for(summary.rules).name, summary.stones);
    } else if (summary.kind == SUMMARY_OLD_RECORD) {
        snprintf(line, sizeof line, "%3d old record, text only", number);
    } else {
        snprintf(line, sizeof line, "%3d not a record", number);
    }
    return line;
}

std::string past_game_line(int number, const std::string &text)
{
    return past_game_line(number, read_record_summary(text.data(), text.size()));
}

void tally_record(levels_tally &tally, const record_summary &summary)
{
    // A human on one side, the computer on the other, from a new game's start:
    // a set-up board may have been lost or won before the first move.
    if (summary.kind != SUMMARY_RECORD || (summary.south_level == 0) == (summary.north_level == 0) ||
        summary.set_up)
        return;
    const int human = summary.south_level == 0 ? SOUTH : NORTH;
    const int level = human == SOUTH ? summary.north_level : summary.south_level;
    const int outcome = summary.winner == human ? 0 : summary.winner < 0 ? 1 : 2;
    ++tally.games[summary.rules][level][outcome];
}

std::vector<std::string> your_record_lines(const levels_tally &tally)
{
    std::vector<std::string> lines;
    for (int rules = 0; rules < RULE_SET_COUNT; ++rules) {
        std::string line = std::string(rules_for(rules).name) + ":";
        int level_entries = 0; // two spaces apart, so that a line broken keeps each whole
        bool played = false;
        for (int level = LEVEL_LOWEST; level <= LEVEL_MASTER; ++level) {
            const int32_t *t = tally.games[rules][level];
            if (t[0] + t[1] + t[2] == 0)
                continue;
            char entry[40];
            snprintf(entry, sizeof entry, "%sv%s %d-%d-%d", level_entries++ ? "  " : " ",
                     level == LEVEL_MASTER ? "M" : number_text(level).c_str(), t[0], t[1], t[2]);
            line += entry;
            played = true;
        }
        if (played)
            lines.push_back(line);
    }
    return lines;
}

past_games_list read_past_games()
{
    past_games_list list;
    memset(&list.tally, 0, sizeof list.tally);
    const std::vector<record_entry> files = list_records();
    list.entries.reserve(files.size());
    // Of each file only its tags, once: the moves wait until it is opened.
    char head[RECORD_HEAD_BYTES];
    char path[64] = "./records/";
    const size_t folder = strlen(path);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string &name = files[i].name; // at most 15 characters
        memcpy(path + folder, name.c_str(), name.size() + 1);
        const long size = read_file_start(path, head, sizeof head);
        const past_game_entry entry = {files[i], read_record_summary(head, size > 0 ? (size_t)size : 0)};
        tally_record(list.tally, entry.summary);
        list.entries.push_back(entry);
    }
    return list;
}

int step_past_game(past_game_view &view, uint32_t buttons)
{
    const int length = (int)view.record.game.line.moves.size();
    int next = view.shown;
    if (buttons & (BTN_MENU | BTN_B0))
        return VIEW_LEAVE;
    if (buttons & (BTN_X | BTN_B2))
        return VIEW_PLAY_FROM_HERE;
    if (buttons == BTN_LEFT)
        next = view.shown - 1;
    else if (buttons == BTN_RIGHT)
        next = view.shown + 1;
    else if (buttons == BTN_UP)
        next = 0;
    else if (buttons == BTN_DOWN)
        next = length;
    if (next < 0 || next > length || next == view.shown)
        return VIEW_NOTHING;
    view.shown = next;
    return VIEW_MOVED;
}

void show_past_move(const past_game_view &view)
{
    game_line line = view.record.game.line;
    line.played = view.shown;
    live_take_up(line);
}

bool past_games_screen(game_line &chosen)
{
    const list_screen list = read_list();
    const list_layout laid = lay_out_list(list);
    const std::vector<list_entry> &entries = list.entries;
    int selected = 0, top = 0;
    uint32_t prev_buttons = 0, prev_us = 0;
    input_sample sample;
    drain_input();
    for (;;) {
        if (selected < top)
            top = selected;
        while (top < selected && top + entries_shown(list, laid, top) <= selected)
            ++top;
        draw_list(list, laid, selected, top);
        const int page = entries_shown(list, laid, top);
        wait_menu_sample(&sample, &prev_buttons, &prev_us);
        const uint32_t buttons = sample.buttons;
        const int count = (int)entries.size();
        if (sample.touch & TOUCH_TAP) {
            const int row = (sample.touch_y - LIST_TOP) / LIST_ROW - laid.first_row;
            const int tapped = sample.touch_y >= LIST_TOP && row >= 0 && row < laid.rows
                                   ? entry_on_row(list, laid, top, row)
                                   : -1;
            if (tapped >= 0) {
                selected = tapped;
                if (open_entry(entries[selected], chosen))
                    return true;
            }
        } else if (buttons & (BTN_MENU | BTN_B0)) {
            drain_input();
            return false;
        } else if ((buttons & (BTN_X | BTN_B2)) && count > 0) {
            if (open_entry(entries[selected], chosen))
                return true;
            prev_buttons = 0;
        } else if (buttons & BTN_UP) {
            selected = selected > 0 ? selected - 1 : selected;
        } else if (buttons & BTN_DOWN) {
            selected = selected < count - 1 ? selected + 1 : selected;
        } else if (buttons & BTN_LEFT) {
            selected = selected > page ? selected - page : 0;
        } else if (buttons & BTN_RIGHT) {
            selected = selected + page < count ? selected + page : (count > 0 ? count - 1 : 0);
        }
    }
}

void play_on_from(const game_line &line)
{
    choose_rule_set(line.rules);
    game_state.init_stones = line.stones;
    seat_players(); // as in any new game
    live_take_up(line);
    need_redraw = 1;
}
