/*
 * Passes each game event on to its hook, so that the rules can report unconditionally, whether or
 * not anyone is listening.
 */
#include "rules/play_observer.h"

void report_step(const play_observer *observer, const play_step &step, const position &now)
{
    // The observer is tested first, as reading a hook through a null pointer would be undefined.
    if (observer && observer->step_played)
        observer->step_played(observer->context, step, now);
}

void report_game_ended(const play_observer *observer)
{
    if (observer && observer->game_ended)
        observer->game_ended(observer->context);
}

void report_cpu_thinking(const play_observer *observer)
{
    if (observer && observer->cpu_thinking)
        observer->cpu_thinking(observer->context);
}

void report_game_changed(const play_observer *observer, const game_line &line, int counted_now)
{
    if (observer && observer->game_changed)
        observer->game_changed(observer->context, line, counted_now);
}
