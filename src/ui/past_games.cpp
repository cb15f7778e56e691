#include "ui/past_games.h"

#include <climits>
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
const int ROWS_X = 10;
const int MOVE_LIST_Y = 166;
const int MOVE_AND_LEGEND_ROWS = 7;
// In place of the keys' line, when a study could not be written into its record.
const char STUDY_NOT_KEPT[] = "Study not saved to the card: kept until exit";

std::string players_text(const game_record &record)
{
    return record_side_name(record, SOUTH) + " v " + record_side_name(record, NORTH);
}

std::string final_result(const game_line &line)
{
    if (line.now.game_over != GAME_OVER)
        return "unfinished";
    return result_text(line.now.store[SOUTH], line.now.store[NORTH]);
}

// "7. North c -2 (best d +1) ?": a move of the line, numbered as the records
// number it, its worth and the best.
std::string move_row(const past_game_view &view, int index, int number, const move_note &note)
{
    const game_line &line = view.record.game.line;
    const int move = line.moves[index];
    char text[80];
    if (move == MOVE_RESIGN) {
        snprintf(text, sizeof text, "%3d. resigns", number);
        return text;
    }
    const char *side = move < 6 ? "South" : "North";
    const std::string name = move_name(note);
    if ((size_t)index < view.record.worths.size()) {
        const move_worth &w = view.record.worths[index];
        // Worths written as by the row and the hint: a draw is "=".
        char worth[16], best[16];
        worth_text(w.worth, 1, worth, sizeof worth);
        worth_text(w.best, 1, best, sizeof best);
        snprintf(text, sizeof text, "%3d. %s %s %s (best %c %s) %s", number, side, name.c_str(),
                 worth, pit_letter(w.best_pit), best, mistake_mark(w));
    } else {
        snprintf(text, sizeof text, "%3d. %s %s", number, side, name.c_str());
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

// A row under the board: a move, a comment of the file or one of its notes.
struct view_row {
    std::string text;
    uint32_t colour;
    int move; // the move it is, or -1
};

// `text` wrapped into rows of the viewer's width, each after `indent` blanks.
void add_wrapped(std::vector<view_row> &rows, const std::string &text, int indent, uint32_t colour)
{
    const std::string margin((size_t)indent, ' ');
    const std::vector<std::string> lines = wrap_text(text, columns_from(ROWS_X) - indent, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const view_row row = {margin + lines[i], colour, -1};
        rows.push_back(row);
    }
}

// Every row: a file's notes, its comment on the start, then each move with
// the comment that follows it.
std::vector<view_row> view_rows(const past_game_view &view)
{
    const uint32_t note = map_rgb(255, 160, 64), comment = map_rgb(128, 255, 128);
    const game_record &record = view.record;
    const std::vector<notation_comment> &comments = record.elsewhere.comments;
    std::vector<view_row> rows;
    for (size_t i = 0; i < record.elsewhere.notes.size(); ++i)
        add_wrapped(rows, record.elsewhere.notes[i], 0, note);
    size_t next_comment = 0;
    while (next_comment < comments.size() && comments[next_comment].after == 0)
        add_wrapped(rows, comments[next_comment++].text, 2, comment);
    const std::vector<turn_note> turns = line_turns(record.game.line);
    const std::vector<int> numbers = turn_numbers(turns);
    int index = 0;
    for (size_t t = 0; t < turns.size(); ++t) {
        const size_t moves = turns[t].resigned ? 1 : turns[t].moves.size();
        for (size_t m = 0; m < moves; ++m, ++index) {
            const move_note none = {0, 0, 0, 0};
            const view_row row = {
                move_row(view, index, numbers[t], turns[t].resigned ? none : turns[t].moves[m]),
                0, index};
            rows.push_back(row);
            while (next_comment < comments.size() &&
                   comments[next_comment].after == (size_t)index + 1)
                add_wrapped(rows, comments[next_comment++].text, 6, comment);
        }
    }
    return rows;
}

} // namespace

void draw_past_game(const past_game_view &view, const std::string &title, const char *notice)
{
    draw_board();
    const game_line &line = view.record.game.line;
    const int length = (int)line.moves.size();
    const uint32_t yellow = map_rgb(255, 255, 0), white = map_rgb(255, 255, 255);
    char text[80];
    // The title and the players may be any length in a file from elsewhere: each row is fitted.
    draw_row(ROWS_X, 6, title + ": " + players_text(view.record), yellow);
    snprintf(text, sizeof text, "%s %d, %s", rules_for(line.rules).name, line.stones,
             final_result(line).c_str());
    draw_row(ROWS_X, 18, text, yellow);
    // A count of the moves shown; a move's number is the records' (its pair's).
    snprintf(text, sizeof text, "After %d of %d moves  North %02d South %02d", view.shown, length,
             game_state.store[NORTH], game_state.store[SOUTH]);
    draw_row(ROWS_X, 30, text, white);
    // Under the board the rows, then the legend, down to the screen's foot.
    const std::vector<std::string> legend =
        legend_lines(VIEWER_LEGEND, VIEWER_LEGEND_SIZE, columns_from(ROWS_X));
    const int shown_rows = MOVE_AND_LEGEND_ROWS - (int)legend.size();
    // The move just shown sits on the third row, with those around it.
    const std::vector<view_row> rows = view_rows(view);
    int shown_row = -1;
    for (size_t i = 0; i < rows.size() && shown_row < 0; ++i)
        if (rows[i].move == view.shown - 1)
            shown_row = (int)i;
    int first = shown_row - 2;
    if (first > (int)rows.size() - shown_rows)
        first = (int)rows.size() - shown_rows;
    if (first < 0 || view.shown == 0)
        first = 0;
    for (int row = 0; row < shown_rows && first + row < (int)rows.size(); ++row) {
        const view_row &r = rows[(size_t)(first + row)];
        const uint32_t colour =
            r.move >= 0 ? list_line_colour(r.move == view.shown - 1) : r.colour;
        draw_row(ROWS_X, MOVE_LIST_Y + 10 * row, r.text, colour);
    }
    // A study the card would not keep says so once, in place of the legend's last line.
    for (size_t row = 0; row < legend.size(); ++row) {
        const bool told = notice && row + 1 == legend.size();
        draw_row(ROWS_X, MOVE_LIST_Y + 10 * (shown_rows + (int)row), told ? notice : legend[row],
                 told ? map_rgb(255, 64, 64) : yellow);
    }
    flip_screen();
}

namespace {

void show_study_progress(int done, int total)
{
    draw_background_picture();
    char text[64];
    snprintf(text, sizeof text, "Studying the game: %d of %d", done, total);
    draw_text_on_backdrop(10, 110, text, map_rgb(255, 255, 0));
    flip_screen();
}

// A study the game may not keep in its file, kept here for the rest of the
// session with the game it judged: a record the card would not let it
// rewrite (a read-only file), and the last file from elsewhere studied
// (such a file is never written).
struct session_study {
    game_line line;
    std::vector<move_worth> worths;
};
std::map<std::string, session_study> session_studies; // by the file's path
std::string last_from_elsewhere;                      // the path of the one kept

bool same_game(const game_line &a, const game_line &b)
{
    bool same = a.rules == b.rules && a.moves == b.moves && a.start.player == b.start.player &&
                a.start.store[SOUTH] == b.start.store[SOUTH] &&
                a.start.store[NORTH] == b.start.store[NORTH];
    for (int pit = 0; pit < 12; ++pit)
        same = same && a.start.pits[pit] == b.start.pits[pit];
    return same;
}

void keep_for_the_session(const game_record &record, const std::string &path)
{
    const session_study study = {record.game.line, record.worths};
    session_studies[path] = study;
}

// Once per record: the master's judgement, kept in the file for the next
// time, or for the rest of the session when the card refuses the file or
// the file is another program's. True when the card refused just now, for
// the player to be told.
bool study_once(game_record &record, const std::string &path)
{
    if (!study_past_game || !record.worths.empty() || record.game.line.moves.empty())
        return false;
    const std::map<std::string, session_study>::const_iterator kept = session_studies.find(path);
    if (kept != session_studies.end() && same_game(kept->second.line, record.game.line)) {
        record.worths = kept->second.worths;
        return false;
    }
    study_past_game(record, game_in_play().master_budget, show_study_progress);
    if (record.elsewhere.read) {
        if (last_from_elsewhere != path)
            session_studies.erase(last_from_elsewhere);
        last_from_elsewhere = path;
        keep_for_the_session(record, path);
        return false;
    }
    const std::string text = game_record_text(record);
    if (write_file_safely(path.c_str(), text.data(), text.size()))
        return false;
    keep_for_the_session(record, path);
    return true;
}

// Steps through the record until the player leaves or plays on.
bool view_record(game_record &record, const std::string &path, const std::string &title,
                 game_line &chosen)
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
            draw_past_game(view, title, notice);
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
    return wrap_text(past_game_line(entry.file, entry.summary), columns_from(LIST_X),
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
    // Ours by their number, a file from elsewhere by its name.
    const std::string title =
        entry.file.number > 0 ? "Past game " + number_text(entry.file.number) : entry.file.name;
    game_record record;
    if (read_record_text(text.data(), text.size(), record) ||
        read_record_from_elsewhere(text.data(), text.size(), record))
        return view_record(record, path, title, chosen);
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

std::string past_game_line(const record_entry &entry, const record_summary &summary)
{
    char number[16];
    snprintf(number, sizeof number, "%3d", entry.number);
    // A file under a name of its own goes by that name.
    const std::string name = entry.number > 0 ? number : entry.name + ":";
    const char *rules = rules_for(summary.rules).name;
    std::string told;
    if (summary.kind == SUMMARY_RECORD) {
        // The score when the tags hold it, else the winner.
        const std::string result =
            summary.scored            ? result_text(summary.south_stones, summary.north_stones)
            : summary.winner == SOUTH ? "South wins"
            : summary.winner == NORTH ? "North wins"
                                      : "Draw";
        told = record_player_name(summary.south_level) + " v " +
               record_player_name(summary.north_level) + ", " + result;
    } else if (summary.kind == SUMMARY_FROM_ELSEWHERE) {
        told = summary.told;
    } else {
        return name + (summary.kind == SUMMARY_OLD_RECORD ? " old record, text only"
                                                          : " not a record");
    }
    return name + " " + told + ", " + rules + " " + number_text(summary.stones);
}

std::string past_game_line(const record_entry &entry, const std::string &text)
{
    return past_game_line(entry, read_record_summary(text.data(), text.size()));
}

std::string past_game_line(int number, const std::string &text)
{
    const record_entry entry = {number, ""};
    return past_game_line(entry, text);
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
    char path[PATH_MAX] = "./records/";
    const size_t folder = strlen(path);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string &name = files[i].name;
        long size = -1;
        if (folder + name.size() < sizeof path) {
            memcpy(path + folder, name.c_str(), name.size() + 1);
            size = read_file_start(path, head, sizeof head);
        }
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
