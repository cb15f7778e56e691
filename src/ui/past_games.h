// Past games: the records in "./records" listed newest first, and one opened
// on the game screen to step through, its moves judged by the master, to go
// on playing from any move.
#pragma once

#include <stdint.h>
#include <string>
#include <vector>

#include "rules/game_facts.h"
#include "ui/game_records.h"

// One line of the list for a record file: its number (a file under a name
// of its own: that name), players, result and rules, or that it is an old
// record or no record at all. A file from elsewhere shows the result it
// gives itself ("unfinished" for "*").
std::string past_game_line(const record_entry &entry, const record_summary &summary);
// The line for the record file's text (its first RECORD_HEAD_BYTES suffice).
std::string past_game_line(const record_entry &entry, const std::string &text);
// The same for game_N.txt, N the number.
std::string past_game_line(int number, const std::string &text);

// The human's games against the computer, won, drawn and lost against each
// level under each rule set.
struct levels_tally {
    int32_t games[RULE_SET_COUNT][LEVEL_MASTER + 1][3]; // [rules][level]: won, drawn, lost
};
// Counts the record in, when it is one of ours, a game of a human against
// the computer from a new game's start.
void tally_record(levels_tally &tally, const record_summary &summary);
// A line for each rule set played: "Awari: v3 2-0-1  vM 0-0-2", won, drawn
// and lost against each level (M the master), lowest first.
std::vector<std::string> your_record_lines(const levels_tally &tally);

// The list as the screen shows it, read from the folder: a compact entry for
// each record file, newest first (the files from elsewhere after ours), read
// from the file's tags alone, and the human's tally over them.
struct past_game_entry {
    record_entry file;
    record_summary summary;
};
struct past_games_list {
    std::vector<past_game_entry> entries;
    levels_tally tally;
};
past_games_list read_past_games();

// What the viewer shows: a record and how many of its moves are in effect.
struct past_game_view {
    game_record record;
    int shown; // 0 (the start) to the number of moves
};

// What a button asks of the viewer.
const int VIEW_NOTHING = 0;
const int VIEW_MOVED = 1;         // another move is shown
const int VIEW_PLAY_FROM_HERE = 2;
const int VIEW_LEAVE = 3;

// Left and right one move back or on, up and down to the start and the end,
// X or B2 play from here, MENU or B0 back to the list.
int step_past_game(past_game_view &view, uint32_t buttons);

// The viewer's screen, presented: the board after the moves shown (as
// show_past_move leaves it), the heading (`title` is "Past game 12" for
// ours, a file's name for one from elsewhere), the moves around the one
// shown with the file's notes and comments, and the keys, the last line of
// which gives way to `notice` when there is one.
void draw_past_game(const past_game_view &view, const std::string &title, const char *notice);

// The viewer's game is the game in play while it is shown: the position
// after the moves shown, with its latest turn, on game_state.
void show_past_move(const past_game_view &view);

// How a record is judged before it is first shown: the master's study,
// which the program puts here at start-up (the master lies beside this
// layer, not below it); null: records open unjudged.
extern void (*study_past_game)(game_record &record, long node_budget,
                               void (*progress)(int done, int total));

// The list screen, from the options; true when the player chose to play on
// from a past game: `line` is then that game as far as it was shown.
bool past_games_screen(game_line &line);

// The past game becomes the game in play, with its rules and stones (the
// mode and level stay the settings'), undo reaching back to its start, kept
// as any game is.
void play_on_from(const game_line &line);
