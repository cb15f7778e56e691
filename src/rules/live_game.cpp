#include "rules/live_game.h"

#include <cassert>

#include "rules/game_state.h"

namespace {

live_game *attached = NULL;

// The latest move of each side and the event line's turn, as the steps come.
void note(live_game &game, const play_step &step, const position &now)
{
    if (step.kind == STEP_LIFTED) {
        game.last_pit[step.side] = step.pit;
        game.last_side = step.side;
        begin_move(game.latest_turn, step.side, step.pit, (int)now.seen.size());
    } else {
        note_step(game.latest_turn, step);
    }
}

void clear_marks(live_game &game)
{
    game.hint.side = -1;
    game.worths.side = -1;
}

// A step of the game in play (the context): noted, shown in game_state, told
// to the game's observers.
void show_and_tell(void *context, const play_step &step, const position &now)
{
    live_game &game = *static_cast<live_game *>(context);
    // The hint was for the position before the move; its frame must not show over the sowing.
    if (step.kind == STEP_LIFTED)
        clear_marks(game);
    note(game, step, now);
    show_position(now);
    report_step(&game.observer, step, now);
    report_step(&game.keeper, step, now);
}

// A step of a replay that moves along the line of the game (the context): only noted.
void note_only(void *context, const play_step &step, const position &now)
{
    note(*static_cast<live_game *>(context), step, now);
}

play_observer live_steps(live_game &game)
{
    const play_observer steps = {&game, show_and_tell, NULL, NULL, NULL};
    return steps;
}

play_observer replay_steps(live_game &game)
{
    const play_observer steps = {&game, note_only, NULL, NULL, NULL};
    return steps;
}

void forget_story(live_game &game)
{
    game.last_pit[SOUTH] = game.last_pit[NORTH] = -1;
    game.last_side = -1;
    clear_turn(game.latest_turn);
    game.hint.side = -1;
    game.worths.side = -1;
}

// What the player sees now stays with this point of the line, for undo.
void mark_point(live_game &game)
{
    const line_mark mark = {{game_state.cursor[SOUTH], game_state.cursor[NORTH]},
                            game.line.now.player};
    game.marks.resize(game.line.played);
    game.marks.push_back(mark);
}

void tell_changed(live_game &game, int counted_now)
{
    show_position(game.line.now);
    clear_marks(game);
    game.notice = NULL;
    report_game_changed(&game.observer, game.line, counted_now);
    report_game_changed(&game.keeper, game.line, counted_now);
}

// The line went on from where it stood: a new point to come back to.
void went_on(live_game &game, int counted_now)
{
    mark_point(game);
    tell_changed(game, counted_now);
}

void begun(live_game &game)
{
    game.marks.clear();
    forget_story(game);
    game_state.cursor[SOUTH] = game_state.cursor[NORTH] = 0;
    went_on(game, 0);
}

// Where an undo may stop: any point before the newest (the game went on
// from there), in "Human vs CPU" one where the human is to move.
bool turn_starts_at(const live_game &game, int index, int mode, int cpu_side)
{
    const line_mark &mark = game.marks[index];
    if (mode == MODE_HUMAN_CPU)
        return mark.player != cpu_side;
    return mode == MODE_HUMAN_HUMAN;
}

// The point `index` of the line in effect, its latest turn noted on the way.
void go_to(live_game &game, int index)
{
    forget_story(game);
    const play_observer noted = replay_steps(game);
    game.line.now = line_position_at(game.line, index, &noted);
    game.line.played = index;
    show_position(game.line.now);
    game_state.cursor[SOUTH] = game.marks[index].cursor[SOUTH];
    game_state.cursor[NORTH] = game.marks[index].cursor[NORTH];
}

} // namespace

// The one place game_state's board and turn are written.
void show_position(const position &p)
{
    for (int pit = 0; pit < 12; ++pit)
        game_state.pits[pit] = p.pits[pit];
    game_state.store[SOUTH] = p.store[SOUTH];
    game_state.store[NORTH] = p.store[NORTH];
    game_state.player = p.player;
    game_state.game_over = p.game_over;
}

void attach_live_game(live_game &game)
{
    attached = &game;
}

live_game &game_in_play()
{
    assert(attached && "the program attaches its game at start-up");
    return *attached;
}

int cpu_to_move()
{
    // The game in play, not the board shown, says who is to move.
    const position &now = game_in_play().line.now;
    if (now.game_over != GAME_PLAYING)
        return 0;
    if (game_state.game_mode == MODE_HUMAN_CPU)
        return now.player == game_state.cpu_side;
    return game_state.game_mode == MODE_CPU_CPU;
}

void seat_players()
{
    game_state.cpu_side = other_side(human_side);
}

int new_game()
{
    seat_players();
    live_new_game(chosen_rule_set(), game_state.init_stones);
    return 0;
}

void live_new_game(int rules, int stones)
{
    live_game &game = game_in_play();
    start_line(game.line, rules, stones);
    begun(game);
}

void live_new_game_at(int rules, int stones, const position &start)
{
    live_game &game = game_in_play();
    start_line_at(game.line, rules, stones, start);
    begun(game);
}

void live_take_up(const game_line &line)
{
    live_game &game = game_in_play();
    game.line = line;
    // Who was to move at each point, for undo; the cursors start at the left.
    game.marks.clear();
    const rule_set &rules = rules_for(line.rules);
    position p = line.start;
    for (size_t i = 0; i < line.moves.size(); ++i) {
        const int8_t move = line.moves[i];
        const line_mark mark = {{0, 0}, p.player};
        game.marks.push_back(mark);
        if (move == MOVE_RESIGN)
            resign_position(p); // the last entry of a legal line
        else
            play_pit(p, rules, move, NULL);
    }
    const line_mark last = {{0, 0}, p.player};
    game.marks.push_back(last);
    go_to(game, line.played);
    tell_changed(game, 0);
}

int live_play(int pit)
{
    live_game &game = game_in_play();
    const play_observer steps = live_steps(game);
    if (!line_play(game.line, pit, &steps))
        return 0;
    went_on(game, 0);
    return 1;
}

int live_resign()
{
    live_game &game = game_in_play();
    const play_observer steps = live_steps(game);
    if (!line_resign(game.line, &steps))
        return 0;
    went_on(game, 0);
    return 1;
}

int live_finish()
{
    live_game &game = game_in_play();
    const play_observer steps = live_steps(game);
    if (!line_finish(game.line, &steps))
        return 0;
    went_on(game, 1);
    return 1;
}

int undo_turn(int mode, int cpu_side)
{
    live_game &game = game_in_play();
    for (int index = game.line.played - 1; index >= 0; --index) {
        if (turn_starts_at(game, index, mode, cpu_side)) {
            go_to(game, index);
            tell_changed(game, 0);
            return 1;
        }
    }
    return 0;
}

int redo_turn(int mode, int cpu_side)
{
    live_game &game = game_in_play();
    const int length = (int)game.line.moves.size();
    if (mode == MODE_CPU_CPU || game.line.played >= length)
        return 0;
    // Forward to the next turn, or to the end of the line (the end of the
    // game, say) when no turn follows.
    int index = game.line.played + 1;
    while (index < length && !turn_starts_at(game, index, mode, cpu_side))
        ++index;
    go_to(game, index);
    tell_changed(game, 0);
    return 1;
}

void clear_hint()
{
    clear_marks(game_in_play());
}

void tell_cpu_thinking()
{
    live_game &game = game_in_play();
    report_cpu_thinking(&game.observer);
    report_cpu_thinking(&game.keeper);
}

void tell_game_ended()
{
    live_game &game = game_in_play();
    report_game_ended(&game.observer);
    report_game_ended(&game.keeper);
}
