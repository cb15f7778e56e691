#include "ui/past_games.h"

#include <cstdio>
#include <vector>

#include "gfx/board_geometry.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/safe_write.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/move_notes.h"
#include "rules/number_text.h"
#include "ui/help_viewer.h"
#include "ui/menu_repeat.h"

void (*study_past_game)(game_record &, long, void (*)(int, int)) = NULL;

namespace {

const int MOVE_ROWS = 6;    // of the move list under the board
const int MOVE_LIST_Y = 166;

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

// What a file from elsewhere says of its result: "unfinished" for "*".
std::string told_result(const std::string &result)
{
    int south, north;
    if (result == "*")
        return "unfinished";
    if (read_notation_score(result, south, north))
        return result_text(south, north);
    if (result == "1-0" || result == "0-1")
        return result == "1-0" ? "South won" : "North won";
    if (result == "1/2-1/2")
        return "Draw";
    return "result " + result;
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
        snprintf(text, sizeof text, "%3d. %s %s %+d (best %c %+d) %s", number, side, name.c_str(),
                 w.worth, pit_letter(w.best_pit), w.best, mistake_mark(w));
    } else {
        snprintf(text, sizeof text, "%3d. %s %s", number, side, name.c_str());
    }
    return text;
}

const size_t ROW_WIDTH = 50; // characters from the left margin to the screen's edge

// A row cut to the screen: a file's names may be any length.
void draw_row(int x, int y, const std::string &text, uint32_t colour)
{
    draw_text(x, y, text.substr(0, ROW_WIDTH).c_str(), colour);
}

// A row under the board: a move, a comment of the file or one of its notes.
struct view_row {
    std::string text;
    uint32_t colour;
    int move; // the move it is, or -1
};

// `text` cut at blanks into rows of at most `width` characters after `indent`.
void add_wrapped(std::vector<view_row> &rows, const std::string &text, const std::string &indent,
                 size_t width, uint32_t colour)
{
    size_t at = 0;
    while (at < text.size()) {
        size_t length = text.size() - at;
        if (length > width) {
            length = width;
            const size_t blank = text.rfind(' ', at + width);
            if (blank != std::string::npos && blank > at)
                length = blank - at;
        }
        const view_row row = {indent + text.substr(at, length), colour, -1};
        rows.push_back(row);
        at += length;
        while (at < text.size() && text[at] == ' ')
            ++at;
    }
}

// Every row: a file's notes, its comment on the start, then each move with
// the comment that follows it.
std::vector<view_row> view_rows(const past_game_view &view)
{
    const uint32_t white = map_rgb(255, 255, 255), note = map_rgb(255, 160, 64),
                   comment = map_rgb(128, 255, 128);
    const size_t width = ROW_WIDTH;
    const game_record &record = view.record;
    const std::vector<notation_comment> &comments = record.elsewhere.comments;
    std::vector<view_row> rows;
    for (size_t i = 0; i < record.elsewhere.notes.size(); ++i)
        add_wrapped(rows, record.elsewhere.notes[i], "", width, note);
    size_t next_comment = 0;
    while (next_comment < comments.size() && comments[next_comment].after == 0)
        add_wrapped(rows, comments[next_comment++].text, "  ", width - 2, comment);
    const std::vector<turn_note> turns = line_turns(record.game.line);
    const std::vector<int> numbers = turn_numbers(turns);
    int index = 0;
    for (size_t t = 0; t < turns.size(); ++t) {
        const size_t moves = turns[t].resigned ? 1 : turns[t].moves.size();
        for (size_t m = 0; m < moves; ++m, ++index) {
            const move_note none = {0, 0, 0, 0};
            const view_row row = {
                move_row(view, index, numbers[t], turns[t].resigned ? none : turns[t].moves[m]),
                white, index};
            rows.push_back(row);
            while (next_comment < comments.size() &&
                   comments[next_comment].after == (size_t)index + 1)
                add_wrapped(rows, comments[next_comment++].text, "      ", width - 6, comment);
        }
    }
    return rows;
}

} // namespace

void draw_past_game(const past_game_view &view, const std::string &title)
{
    draw_board();
    const game_line &line = view.record.game.line;
    const int length = (int)line.moves.size();
    const uint32_t yellow = map_rgb(255, 255, 0), white = map_rgb(255, 255, 255),
                   cyan = map_rgb(0, 255, 255);
    char text[80];
    snprintf(text, sizeof text, "%s: %s", title.c_str(), players_text(view.record).c_str());
    draw_row(10, 6, text, yellow);
    snprintf(text, sizeof text, "%s %d, %s", rules_for(line.rules).name, line.stones,
             final_result(line).c_str());
    draw_row(10, 18, text, yellow);
    // A count of the moves shown; a move's number is the records' (its pair's).
    snprintf(text, sizeof text, "After %d of %d moves  North %02d South %02d", view.shown, length,
             game_state.store[NORTH], game_state.store[SOUTH]);
    draw_row(10, 30, text, white);
    // The move just shown sits on the third row, with those around it.
    const std::vector<view_row> rows = view_rows(view);
    int shown_row = -1;
    for (size_t i = 0; i < rows.size() && shown_row < 0; ++i)
        if (rows[i].move == view.shown - 1)
            shown_row = (int)i;
    int first = shown_row - 2;
    if (first > (int)rows.size() - MOVE_ROWS)
        first = (int)rows.size() - MOVE_ROWS;
    if (first < 0 || view.shown == 0)
        first = 0;
    for (int row = 0; row < MOVE_ROWS && first + row < (int)rows.size(); ++row) {
        const view_row &r = rows[(size_t)(first + row)];
        draw_row(10, MOVE_LIST_Y + 10 * row, r.text,
                 r.move >= 0 && r.move == view.shown - 1 ? cyan : r.colour);
    }
    draw_row(10, MOVE_LIST_Y + 10 * MOVE_ROWS, "<> move  ^v ends  X play from here", yellow);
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

// A file from elsewhere is never written: the study of the last one opened
// is kept for the session instead, while its moves stay the same.
struct session_study {
    std::string path;
    game_line line;
    std::vector<move_worth> worths;
};
session_study study_from_elsewhere;

bool same_game(const game_line &a, const game_line &b)
{
    bool same = a.rules == b.rules && a.moves == b.moves && a.start.player == b.start.player &&
                a.start.store[SOUTH] == b.start.store[SOUTH] &&
                a.start.store[NORTH] == b.start.store[NORTH];
    for (int pit = 0; pit < 12; ++pit)
        same = same && a.start.pits[pit] == b.start.pits[pit];
    return same;
}

// Once per record: the master's judgement, kept in the file for the next time.
void study_once(game_record &record, const std::string &path)
{
    if (!study_past_game || !record.worths.empty() || record.game.line.moves.empty())
        return;
    session_study &kept = study_from_elsewhere;
    if (record.elsewhere.read && kept.path == path && same_game(kept.line, record.game.line)) {
        record.worths = kept.worths;
        return;
    }
    study_past_game(record, game_in_play().master_budget, show_study_progress);
    if (record.elsewhere.read) {
        kept.path = path;
        kept.line = record.game.line;
        kept.worths = record.worths;
        return;
    }
    const std::string text = game_record_text(record);
    write_file_safely(path.c_str(), text.data(), text.size());
}

// Steps through the record until the player leaves or plays on.
bool view_record(game_record &record, const std::string &path, const std::string &title,
                 game_line &chosen)
{
    study_once(record, path);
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
            draw_past_game(view, title);
        wait_menu_sample(&sample, &prev_buttons, &prev_us);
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

struct list_entry {
    record_entry file;
    std::string line;
};

// The list under its heading: the title, the human's record against the
// levels, and a gap.
struct list_screen {
    std::vector<list_entry> entries;
    std::vector<std::string> heading;
    int first_row() const { return (int)heading.size() + 1; }
    int rows() const { return HELP_ROWS - first_row(); }
};

void draw_list(const list_screen &list, int selected, int top)
{
    draw_help_picture();
    for (size_t row = 0; row < list.heading.size(); ++row) {
        char text[128];
        snprintf(text, sizeof text, "%s", list.heading[row].c_str());
        pad_text(text, HELP_COLUMNS);
        draw_text_on_backdrop(0, 10 * (int)row, text, map_rgb(255, 255, 0));
    }
    const int first = list.first_row();
    if (list.entries.empty())
        draw_text_on_backdrop(0, 10 * first, "No games in the records folder",
                              map_rgb(0, 255, 255));
    for (int row = 0; row < list.rows() && top + row < (int)list.entries.size(); ++row) {
        char text[128];
        snprintf(text, sizeof text, "%s", list.entries[top + row].line.c_str());
        pad_text(text, HELP_COLUMNS);
        const uint32_t colour =
            top + row == selected ? map_rgb(255, 255, 255) : map_rgb(0, 255, 255);
        draw_text_on_backdrop(0, 10 * (first + row), text, colour);
    }
    flip_screen();
}

list_screen read_list()
{
    list_screen list;
    std::vector<game_record> records;
    const std::vector<record_entry> files = list_records();
    for (size_t i = 0; i < files.size(); ++i) {
        const record_entry &file = files[i];
        std::string text;
        if (!read_record_file("./records/" + file.name, text))
            text.clear();
        const list_entry entry = {file, past_game_line(file, text)};
        list.entries.push_back(entry);
        game_record record;
        if (read_record_text(text.data(), text.size(), record))
            records.push_back(record);
    }
    list.heading.push_back("Past games, newest first (" + number_text(list.entries.size()) + ")");
    const std::vector<std::string> yours = your_record_lines(records);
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
        rows.push_back(text.substr(at, feed - at));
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

std::string past_game_line(const record_entry &entry, const std::string &text)
{
    char line[128];
    char number[16];
    snprintf(number, sizeof number, "%3d", entry.number);
    // A file from elsewhere under a name of its own goes by that name.
    const std::string name = entry.number > 0 ? number : entry.name + ":";
    game_record record;
    if (read_record_text(text.data(), text.size(), record)) {
        const game_line &game = record.game.line;
        snprintf(line, sizeof line, "%s %s, %s, %s %d", name.c_str(), players_text(record).c_str(),
                 final_result(game).c_str(), rules_for(game.rules).name, game.stones);
    } else if (read_record_from_elsewhere(text.data(), text.size(), record)) {
        const game_line &game = record.game.line;
        snprintf(line, sizeof line, "%s %s, %s, %s %d", name.c_str(), players_text(record).c_str(),
                 told_result(record.elsewhere.result).c_str(), rules_for(game.rules).name,
                 game.stones);
    } else if (is_old_record(text.data(), text.size())) {
        snprintf(line, sizeof line, "%s old record, text only", name.c_str());
    } else {
        snprintf(line, sizeof line, "%s not a record", name.c_str());
    }
    return line;
}

std::string past_game_line(int number, const std::string &text)
{
    const record_entry entry = {number, ""};
    return past_game_line(entry, text);
}

std::vector<std::string> your_record_lines(const std::vector<game_record> &records)
{
    // [rules][level]: won, drawn, lost by the human.
    int tally[RULE_SET_COUNT][LEVEL_MASTER + 1][3] = {};
    bool played[RULE_SET_COUNT] = {};
    for (size_t i = 0; i < records.size(); ++i) {
        const saved_game &game = records[i].game;
        if (game.mode != MODE_HUMAN_CPU)
            continue;
        const int human = other_side(game.cpu_side);
        const int lead = game.line.now.store[human] - game.line.now.store[game.cpu_side];
        ++tally[game.line.rules][game.level][lead > 0 ? 0 : lead == 0 ? 1 : 2];
        played[game.line.rules] = true;
    }
    std::vector<std::string> lines;
    for (int rules = 0; rules < RULE_SET_COUNT; ++rules) {
        if (!played[rules])
            continue;
        std::string line = std::string(rules_for(rules).name) + ":";
        for (int level = LEVEL_LOWEST; level <= LEVEL_MASTER; ++level) {
            const int *t = tally[rules][level];
            if (t[0] + t[1] + t[2] == 0)
                continue;
            char entry[40];
            snprintf(entry, sizeof entry, " v%s %d-%d-%d",
                     level == LEVEL_MASTER ? "M" : number_text(level).c_str(), t[0], t[1], t[2]);
            line += entry;
        }
        lines.push_back(line);
    }
    return lines;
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
    const std::vector<list_entry> &entries = list.entries;
    const int page = list.rows();
    int selected = 0, top = 0;
    uint32_t prev_buttons = 0, prev_us = 0;
    input_sample sample;
    drain_input();
    for (;;) {
        if (selected < top)
            top = selected;
        if (selected >= top + page)
            top = selected - page + 1;
        draw_list(list, selected, top);
        wait_menu_sample(&sample, &prev_buttons, &prev_us);
        const uint32_t buttons = sample.buttons;
        const int count = (int)entries.size();
        if (sample.touch & TOUCH_TAP) {
            const int row = sample.touch_y / 10 - list.first_row();
            if (row >= 0 && top + row < count) {
                selected = top + row;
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
