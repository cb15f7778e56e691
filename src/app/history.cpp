#include "app/history.h"

#include "app/game_keeping.h"
#include "app/hint.h"
#include "gfx/game_view.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "rules/play_observer.h"
#include "rules/repetition.h"

history_record game_history;

namespace {

// The last-move story of a replayed line: who lifted which pit last.
story_record replayed_story;

void note_lift(const play_step &step, const position &)
{
    if (step.kind == STEP_LIFTED) {
        replayed_story.last_pit[step.side] = step.pit;
        replayed_story.last_side = step.side;
    }
}

const play_observer story_listener = {note_lift, nullptr, nullptr, nullptr};

// game_state and the repetition rule's line show the line's position.
void show_line()
{
    show_position(game_history.line.now);
    live_line() = game_history.line.now.seen;
}

void mark_point()
{
    const position &now = game_history.line.now;
    const line_mark mark = {{game_state.cursor[SOUTH], game_state.cursor[NORTH]}, now.player};
    game_history.marks.resize(game_history.line.played);
    game_history.marks.push_back(mark);
}

// Where an undo may stop: any point before the newest (the game went on
// from there), in "Human vs CPU" one where the human is to move.
bool turn_starts_at(int index)
{
    const line_mark &mark = game_history.marks[index];
    if (game_state.game_mode == MODE_HUMAN_CPU)
        return mark.player != game_state.cpu_side;
    return game_state.game_mode == MODE_HUMAN_HUMAN;
}

// Kept beyond the program once the loop runs (before, at start-up, the kept
// game has not been read yet and must not be written over).
bool keeping = false;
// The game shown was taken up at start-up, and no new game started since.
bool resumed = false;

// After every change of the game: the event line tells the line's latest
// turn, the save holds the game, and a game counted just now gets its record.
void game_changed(bool counted_now)
{
    const std::vector<turn_note> turns = line_turns(game_history.line);
    if (turns.empty())
        clear_turn(latest_turn);
    else
        latest_turn = turns.back();
    if (!keeping)
        return;
    keep_game(game_history.line);
    if (counted_now)
        record_game(game_history.line);
}

void go_to(int index)
{
    replayed_story = story_record{{-1, -1}, -1, END_NONE};
    game_line &line = game_history.line;
    line.now = line_position_at(line, index, &story_listener);
    line.played = index;
    show_line();
    replayed_story.end_reason = line.now.end_reason;
    game_story = replayed_story;
    game_state.cursor[SOUTH] = game_history.marks[index].cursor[SOUTH];
    game_state.cursor[NORTH] = game_history.marks[index].cursor[NORTH];
    clear_hint();
}

} // namespace

void history_start()
{
    position live = take_live_position();
    start_line_at(game_history.line, game_state.game_rules, game_state.init_stones, live);
    put_live_position(live);
    game_history.marks.clear();
    mark_point();
    clear_hint();
    resumed = false;
    game_changed(false);
}

int history_play(int pit)
{
    if (!line_play(game_history.line, pit, &live_game_observer))
        return 0;
    show_line();
    mark_point();
    clear_hint();
    game_changed(false);
    return 1;
}

int history_end_game()
{
    game_line &line = game_history.line;
    // A resignation is made in the options on what game_state shows.
    const int counted = game_state.game_over == GAME_RESIGNED && line.now.game_over == GAME_PLAYING
                            ? line_resign(line, &live_game_observer)
                            : line_finish(line, &live_game_observer);
    if (counted) {
        show_line();
        mark_point();
        clear_hint();
        game_changed(true);
    }
    // Drawn now, presented by the game loop at its next turn.
    report_game_ended();
    return counted;
}

int undo_turn()
{
    for (int index = game_history.line.played - 1; index >= 0; --index) {
        if (turn_starts_at(index)) {
            go_to(index);
            game_changed(false);
            return 1;
        }
    }
    return 0;
}

int redo_turn()
{
    const int length = (int)game_history.line.moves.size();
    if (game_state.game_mode == MODE_CPU_CPU || game_history.line.played >= length)
        return 0;
    // Forward to the next turn, or to the end of the line (the end of the
    // game, say) when no turn follows.
    int index = game_history.line.played + 1;
    while (index < length && !turn_starts_at(index))
        ++index;
    go_to(index);
    game_changed(false);
    return 1;
}

int history_resume()
{
    keeping = true;
    game_line kept;
    if (!restore_game(kept))
        return 0;
    // The marks of the kept line: who was to move at each point; the cursors
    // start at the left.
    game_history.line = kept;
    game_history.marks.clear();
    const rule_set &rules = rules_for(kept.rules);
    position p = kept.start;
    for (int8_t move : kept.moves) {
        game_history.marks.push_back(line_mark{{0, 0}, p.player});
        if (move == MOVE_RESIGN)
            resign_position(p); // the last entry of a legal line
        else
            play_pit(p, rules, move, nullptr);
    }
    game_history.marks.push_back(line_mark{{0, 0}, p.player});
    go_to(kept.played);
    resumed = true;
    game_changed(false);
    return 1;
}

int history_take_resumed()
{
    const bool was = resumed;
    resumed = false;
    return was;
}
