#include "ui/past_games.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "gfx/board_geometry.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "input/input.h"
#include "platform/regular_file.h"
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
        snprintf(text, sizeof text, "%3d. %s %c %+d (best %c %+d) %s", index + 1, side,
                 record_pit_letter(move), w.worth, record_pit_letter(w.best_pit), w.best, mistake_mark(w));
    } else {
        snprintf(text, sizeof text, "%3d. %s %c", index + 1, side, record_pit_letter(move));
    }
    return text;
}

void draw_row(int x, int y, const std::string &text, uint32_t colour)
{
    draw_text(x, y, text.c_str(), colour);
}

void draw_past_game(const past_game_view &view, int number, const char *notice)
{
    draw_board();
    const game_line &line = view.record.game.line;
    const int length = (int)line.moves.size();
    const uint32_t yellow = map_rgb(255, 255, 0), white = map_rgb(255, 255, 255),
                   cyan = map_rgb(0, 255, 255);
    char text[80];
    snprintf(text, sizeof text, "Past game %d: %s", number, players_text(view.record.game).c_str());
    draw_row(10, 6, text, yellow);
    snprintf(text, sizeof text, "%s %d, %s", rules_for(line.rules).name, line.stones,
             final_result(line).c_str());
    draw_row(10, 18, text, yellow);
    snprintf(text, sizeof text, "Move %d of %d   North %02d South %02d", view.shown, length,
             game_state.store[NORTH], game_state.store[SOUTH]);
    draw_row(10, 30, text, white);
    // The move just shown sits on the third row, with those around it.
    int first = view.shown - 3;
    if (first > length - MOVE_ROWS)
        first = length - MOVE_ROWS;
    if (first < 0)
        first = 0;
    for (int row = 0; row < MOVE_ROWS && first + row < length; ++row) {
        const int index = first + row;
        draw_row(10, MOVE_LIST_Y + 10 * row, move_row(view, index),
                 index == view.shown - 1 ? cyan : white);
    }
    if (notice)
        draw_row(10, MOVE_LIST_Y + 10 * MOVE_ROWS, notice, map_rgb(255, 64, 64));
    else
        draw_row(10, MOVE_LIST_Y + 10 * MOVE_ROWS, "<> move  ^v ends  X play from here", yellow);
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
        const list_entry &entry = list.entries[top + row];
        char text[128];
        snprintf(text, sizeof text, "%s", past_game_line(entry.file.number, entry.summary).c_str());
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
    // A human on one side, the computer on the other.
    if (summary.kind != SUMMARY_RECORD || (summary.south_level == 0) == (summary.north_level == 0))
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
        bool played = false;
        for (int level = LEVEL_LOWEST; level <= LEVEL_MASTER; ++level) {
            const int32_t *t = tally.games[rules][level];
            if (t[0] + t[1] + t[2] == 0)
                continue;
            char entry[40];
            snprintf(entry, sizeof entry, " v%s %d-%d-%d",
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
