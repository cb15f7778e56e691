#include "rules/game_state.h"

#include "rules/play_observer.h"
#include "rules/repetition.h"

game_record game_state;
int32_t need_redraw = 1;
int32_t screenshot_pending;
story_record game_story = {{-1, -1}, -1, END_NONE};

int new_game()
{
    // In "Human vs CPU" the human plays SOUTH and moves first.
    game_state.cpu_side = NORTH;
    game_state.player = SOUTH;
    game_state.cursor[SOUTH] = game_state.cursor[NORTH] = 0;
    game_state.store[SOUTH] = game_state.store[NORTH] = 0;
    game_state.game_over = GAME_PLAYING;
    for (int32_t &pit : game_state.pits)
        pit = game_state.init_stones;
    game_story = story_record{{-1, -1}, -1, END_NONE};
    clear_positions();
    record_position();
    report_game_started();
    return 0;
}

int pit_of_cursor(int column)
{
    return game_state.player == NORTH ? 11 - column : column;
}

int cpu_to_move()
{
    if (game_state.game_over != GAME_PLAYING)
        return 0;
    if (game_state.game_mode == MODE_HUMAN_CPU)
        return game_state.player == game_state.cpu_side;
    return game_state.game_mode == MODE_CPU_CPU;
}

int record_position()
{
    return record_board(game_state.pits, game_state.store, game_state.player);
}

namespace {

void show_then_report(const play_step &step, const position &now)
{
    // Known from the first step on, so every frame of the move shows it.
    if (step.kind == STEP_LIFTED) {
        game_story.last_pit[step.side] = step.pit;
        game_story.last_side = step.side;
    }
    show_position(now);
    report_step(&rules_observer, step, now);
}

} // namespace

const play_observer live_game_observer = {show_then_report, nullptr, nullptr, nullptr};

position take_live_position()
{
    position p;
    for (int pit = 0; pit < 12; ++pit)
        p.pits[pit] = game_state.pits[pit];
    p.store[SOUTH] = game_state.store[SOUTH];
    p.store[NORTH] = game_state.store[NORTH];
    p.player = game_state.player;
    p.game_over = game_state.game_over;
    p.end_reason = game_story.end_reason;
    p.seen.swap(live_line());
    return p;
}

void put_live_position(position &p)
{
    show_position(p);
    live_line().swap(p.seen);
}

void show_position(const position &p)
{
    for (int pit = 0; pit < 12; ++pit)
        game_state.pits[pit] = p.pits[pit];
    game_state.store[SOUTH] = p.store[SOUTH];
    game_state.store[NORTH] = p.store[NORTH];
    game_state.player = p.player;
    game_state.game_over = p.game_over;
    game_story.end_reason = p.end_reason;
}
