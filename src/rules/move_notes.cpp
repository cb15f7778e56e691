/*
 * Groups moves into turns and puts them into the words the players read. A turn grows through
 * begin_move, which opens a move, and then note_step, which marks events on the latest one. The
 * game in play feeds these two as its steps happen and line_turns feeds them from a replay, so
 * both group moves by the one test in joins_turn. The text functions keep no state;
 * move_list_lines chains replay, numbering and wording into the full list.
 */
#include "rules/move_notes.h"

#include <cstdio>

#include "rules/board_coords.h"
#include "rules/game_facts.h"
#include "rules/number_text.h"

const char *side_name(int side)
{
    return side == NORTH ? "North" : "South";
}

namespace {

std::string number(int n)
{
    return number_text(n);
}

std::string pit_name(int pit)
{
    return std::string(1, pit_letter(pit));
}

// A move continues the turn when its side moved just before it (the line of
// positions one longer) and earned another move.
bool joins_turn(const turn_note &turn, int side, int seen)
{
    // With the latest move begun at seen 7 and an extra turn earned, a move of the same side at 8
    // joins; at any other count it starts a new turn. The test for empty moves must stand before
    // back(), which needs an element.
    return turn.side == side && !turn.resigned && !turn.moves.empty() &&
           turn.moves.back().extra_turn && seen == turn.seen + 1;
}

// The replay of a line reports its captures and extra turns to the turn
// being replayed (the context).
void note_replayed_step(void *context, const play_step &step, const position &)
{
    note_step(*static_cast<turn_note *>(context), step);
}

} // namespace

void clear_turn(turn_note &turn)
{
    turn.side = -1;
    turn.moves.clear();
    turn.resigned = 0;
    turn.seen = -1;
}

void begin_move(turn_note &turn, int side, int pit, int seen)
{
    if (!joins_turn(turn, side, seen)) {
        clear_turn(turn);
        turn.side = side;
    }
    const move_note note = {pit, 0, 0, 0};
    turn.moves.push_back(note);
    // Renewed at each move, not just at the turn's start, so a chain of extra turns goes on
    // joining: 7, 8, 9.
    turn.seen = seen;
}

void note_step(turn_note &turn, const play_step &step)
{
    // A step that comes before a move was begun has no note to go to and is dropped.
    if (turn.moves.empty())
        return;
    if (step.kind == STEP_CAPTURED)
        turn.moves.back().captured += step.stones;
    else if (step.kind == STEP_EXTRA_TURN)
        turn.moves.back().extra_turn = 1;
    else if (step.kind == STEP_GRAND_SLAM)
        turn.moves.back().grand_slam = 1;
}

std::vector<turn_note> line_turns(const game_line &line)
{
    std::vector<turn_note> turns;
    const rule_set &rules = rules_for(line.rules);
    position p = line.start;
    // Moves taken back lie past played and are left out; a count beyond the stored moves is cut to
    // their number, which keeps moves[i] in range.
    const int played = line.played < (int)line.moves.size() ? line.played : (int)line.moves.size();
    for (int i = 0; i < played; ++i) {
        const int move = line.moves[i];
        if (move == MOVE_RESIGN) {
            if (p.game_over != GAME_PLAYING)
                break;
            turn_note turn;
            clear_turn(turn);
            turn.side = p.player;
            turn.resigned = 1;
            turns.push_back(turn);
            resign_position(p);
            count_game(p, rules, NULL);
            continue;
        }
        // The list ends at the first entry the rules refuse, and the turns before it are still
        // returned.
        if (game_is_done(p, rules) || !pit_is_legal(p, rules, move))
            break;
        if (turns.empty() || !joins_turn(turns.back(), p.player, (int)p.seen.size())) {
            turn_note turn;
            clear_turn(turn);
            turns.push_back(turn);
        }
        begin_move(turns.back(), p.player, move, (int)p.seen.size());
        // The observer holds a pointer into turns, and push_back may move the elements, so it is
        // made anew for each move, after the push. begin_move comes first because the steps
        // play_pit reports go to the latest move.
        const play_observer replayed = {&turns.back(), note_replayed_step, NULL, NULL, NULL};
        play_pit(p, rules, move, &replayed);
    }
    return turns;
}

std::vector<int> turn_numbers(const std::vector<turn_note> &turns)
{
    std::vector<int> numbers;
    // Turns S, N, S, N get 1, 1, 2, 2; when North begins, N, S, N get 1, 2, 2.
    for (size_t i = 0; i < turns.size(); ++i)
        numbers.push_back(i == 0 ? 1 : numbers.back() + (turns[i].side == SOUTH));
    return numbers;
}

int next_turn_number(const std::vector<turn_note> &turns, int side)
{
    if (turns.empty())
        return 1;
    const turn_note &last = turns.back();
    const int number = turn_numbers(turns).back();
    // An extra turn's move joins the last turn; else a turn of SOUTH's begins a pair.
    if (last.side == side && !last.resigned && !last.moves.empty() && last.moves.back().extra_turn)
        return number;
    return number + (side == SOUTH);
}

std::string move_name(const move_note &move)
{
    return pit_name(move.pit) + (move.captured ? "+" + number(move.captured) : "");
}

std::string turn_played_text(const turn_note &turn)
{
    if (turn.moves.empty())
        return "";
    std::string text = std::string(side_name(turn.side)) + " played ";
    for (size_t i = 0; i < turn.moves.size(); ++i)
        text += (i ? ", " : "") + pit_name(turn.moves[i].pit);
    return text;
}

std::string turn_events_text(const turn_note &turn)
{
    std::string text;
    const std::string side = side_name(turn.side);
    // Stones are gathered over the moves until an extra turn or the end tells them. A move that
    // takes 3 and earns an extra turn, then one that takes 2, gives "South captures 3. Extra turn
    // for South. South captures 2".
    int captured = 0;
    for (size_t i = 0; i < turn.moves.size(); ++i) {
        const move_note &move = turn.moves[i];
        captured += move.captured;
        if (move.grand_slam)
            text += (text.empty() ? "" : ". ") + std::string("Grand slam takes nothing");
        // A capture is told once its move is over; an extra turn follows it.
        if (move.extra_turn) {
            if (captured) {
                text += (text.empty() ? "" : ". ") + side + " captures " + number(captured);
                captured = 0;
            }
            // Said once a turn, however many were earned. The search looks for the words the next
            // line writes, so the two must change together.
            if (text.find("Extra turn") == std::string::npos)
                text += (text.empty() ? "" : ". ") + std::string("Extra turn for ") + side;
        }
    }
    if (captured)
        text += (text.empty() ? "" : ". ") + side + " captures " + number(captured);
    return text;
}

std::string end_reason_text(int end_reason, int side_to_move, int stones_in_own_row)
{
    if (end_reason == END_RESIGNED)
        return "Ended by resignation";
    if (end_reason == END_REPETITION)
        return "Ended by repetition";
    if (end_reason == END_MAJORITY)
        return "Ended by a majority";
    const std::string side = side_name(side_to_move);
    if (end_reason == END_ROW_EMPTY)
        return std::string(side_name(other_side(side_to_move))) + " has no stones";
    // Past this point the reason is END_NO_MOVE, the one case that uses stones_in_own_row; other
    // codes give the empty text.
    if (end_reason != END_NO_MOVE)
        return "";
    if (stones_in_own_row == 0)
        return side + " has no stones";
    return side + " cannot feed " + side_name(other_side(side_to_move));
}

std::string result_text(int south_store, int north_store)
{
    if (south_store == north_store)
        return "Draw " + number(south_store) + " - " + number(north_store);
    if (south_store > north_store)
        return "South wins " + number(south_store) + " - " + number(north_store);
    return "North wins " + number(north_store) + " - " + number(south_store);
}

// Calling the parameter number would hide the helper number() that the first line calls.
std::string turn_list_text(int number_of_turn, const turn_note &turn)
{
    std::string text = number(number_of_turn) + ". " + side_name(turn.side);
    if (turn.resigned)
        return text + " resigns";
    for (size_t i = 0; i < turn.moves.size(); ++i) {
        text += (i ? ", " : " ") + move_name(turn.moves[i]);
        if (turn.moves[i].grand_slam)
            text += " (grand slam, nothing taken)";
    }
    return text;
}

std::vector<std::string> set_up_start_lines(const game_line &line)
{
    const position &start = line.start;
    const position fresh = start_position(line.stones);
    bool same = start.player == fresh.player && start.store[SOUTH] == fresh.store[SOUTH] &&
                start.store[NORTH] == fresh.store[NORTH];
    for (int pit = 0; pit < 12; ++pit)
        same = same && start.pits[pit] == fresh.pits[pit];
    if (same)
        return std::vector<std::string>();
    std::vector<std::string> lines;
    lines.push_back(std::string("Set up board, ") + side_name(start.player) + " to move:");
    const int sides[2] = {NORTH, SOUTH};
    for (int i = 0; i < 2; ++i) {
        const int side = sides[i];
        char row[80];
        // Two-digit counts fill 35 of the 80 bytes. Even at twelve characters a pit, the widest an
        // int can print here, at reaches 79, so the size left cannot wrap below zero; the store
        // would then be cut short.
        int at = snprintf(row, sizeof row, "  %-5s", side_name(side));
        for (int column = 0; column < 6; ++column)
            at += snprintf(row + at, sizeof row - (size_t)at, " %2d",
                           start.pits[pit_in_column(side, column)]);
        snprintf(row + at, sizeof row - (size_t)at, "  store %02d", start.store[side]);
        lines.push_back(row);
    }
    return lines;
}

std::vector<std::string> move_list_lines(const game_line &line)
{
    std::vector<std::string> lines;
    const std::vector<turn_note> turns = line_turns(line);
    const std::vector<int> numbers = turn_numbers(turns);
    for (size_t i = 0; i < turns.size(); ++i)
        lines.push_back(turn_list_text(numbers[i], turns[i]));
    // The end is replayed from the line, as the turn notes hold no stores or end reason.
    const position end = line_position_at(line, line.played);
    if (end.game_over == GAME_OVER) {
        lines.push_back(result_text(end.store[SOUTH], end.store[NORTH]));
        lines.push_back(
            end_reason_text(end.end_reason, end.player, stones_in_row(end, end.player)));
    }
    return lines;
}
