/*
 * Keeps a game as a start position plus a list of moves, and gets other positions by replaying
 * that list through the rules. New pits and resignations go through one shared step that touches
 * the list only after the rules accept them. In live play the final count is a separate call,
 * while a replay counts a finished game itself.
 */
#include "rules/game_line.h"

#include "rules/game_facts.h"

namespace {

// Plays one entry of the line; 0 when the rules refuse it. A resignation
// leaves the game to be counted, as a game without a legal move is.
int apply(position &p, const rule_set &rules, int move, const play_observer *observer)
{
    if (move == MOVE_RESIGN) {
        if (p.game_over != GAME_PLAYING)
            return 0;
        resign_position(p);
        return 1;
    }
    if (game_is_done(p, rules))
        return 0;
    return play_pit(p, rules, move, observer);
}

// Plays a new entry where the line stands, dropping what could be played again.
int extend(game_line &line, int move, const play_observer *observer)
{
    if (!apply(line.now, rules_for(line.rules), move, observer))
        return 0;
    // Cut only after the move was accepted, so a refused one keeps the redo tail. With 5 moves and
    // 3 played, entries 3 and 4 go and the new move becomes entry 3.
    line.moves.resize(line.played);
    line.moves.push_back((int8_t)move);
    ++line.played;
    return 1;
}

} // namespace

void start_line(game_line &line, int rules, int stones)
{
    start_line_at(line, rules, stones, start_position(stones));
}

void start_line_at(game_line &line, int rules, int stones, const position &start)
{
    line.rules = rule_set_number(rules);
    line.stones = stones;
    line.start = start;
    line.moves.clear();
    line.played = 0;
    line.now = start;
}

int line_play(game_line &line, int pit, const play_observer *observer)
{
    // A pit of 12 would otherwise be taken by apply as a resignation.
    return pit != MOVE_RESIGN && extend(line, pit, observer);
}

int line_resign(game_line &line, const play_observer *observer)
{
    return extend(line, MOVE_RESIGN, observer);
}

int line_finish(game_line &line, const play_observer *observer)
{
    const rule_set &rules = rules_for(line.rules);
    if (line.now.game_over == GAME_OVER || !game_is_done(line.now, rules))
        return 0;
    return count_game(line.now, rules, observer);
}

position line_position_at(const game_line &line, int count, const play_observer *observer)
{
    const rule_set &rules = rules_for(line.rules);
    if (count < 0)
        count = 0;
    if (count > (int)line.moves.size())
        count = (int)line.moves.size();
    position p = line.start;
    for (int i = 0; i < count; ++i)
        apply(p, rules, line.moves[i], observer);
    // Going back from a finished game thus drops its count, and going forward to the end makes it
    // again.
    if (p.game_over != GAME_OVER && game_is_done(p, rules))
        count_game(p, rules, observer);
    return p;
}

int line_go_to(game_line &line, int count)
{
    // Refused here, where line_position_at would clamp the count.
    if (count < 0 || count > (int)line.moves.size())
        return 0;
    line.now = line_position_at(line, count);
    line.played = count;
    return 1;
}

int line_is_legal(const game_line &line)
{
    if (rule_set_number(line.rules) != line.rules ||
        line.stones < rules_for(line.rules).fewest_stones || line.stones > STONES_HIGHEST || line.played < 0 ||
        line.played > (int)line.moves.size())
        return 0;
    const rule_set &rules = rules_for(line.rules);
    position p = line.start;
    int total = p.store[SOUTH] + p.store[NORTH];
    for (int pit = 0; pit < 12; ++pit) {
        if (p.pits[pit] < 0)
            return 0;
        total += p.pits[pit];
    }
    // With 4 stones a pit, the start may hold at most 48.
    if (p.store[SOUTH] < 0 || p.store[NORTH] < 0 || total > 12 * line.stones ||
        (p.player != SOUTH && p.player != NORTH) || p.game_over != GAME_PLAYING ||
        p.seen.empty())
        return 0;
    // apply refuses entries once the game is done, so moves after the end fail here.
    for (size_t i = 0; i < line.moves.size(); ++i)
        if (!apply(p, rules, line.moves[i], NULL))
            return 0;
    return 1;
}
