#include "rules/play_observer.h"

play_observer rules_observer = {nullptr, nullptr, nullptr};

void report_step_played()
{
    if (rules_observer.step_played)
        rules_observer.step_played();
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
