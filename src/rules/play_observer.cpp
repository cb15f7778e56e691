#include "rules/play_observer.h"

play_observer rules_observer = {nullptr, nullptr, nullptr, nullptr};

void report_step(const play_observer *observer, const play_step &step, const position &now)
{
    if (observer && observer->step_played)
        observer->step_played(step, now);
}

void report_game_started()
{
    if (rules_observer.game_started)
        rules_observer.game_started();
}

void report_game_ended()
{
    if (rules_observer.game_ended)
        rules_observer.game_ended();
}

void report_cpu_thinking()
{
    if (rules_observer.cpu_thinking)
        rules_observer.cpu_thinking();
}
