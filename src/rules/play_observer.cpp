#include "rules/play_observer.h"

void report_step(const play_observer *observer, const play_step &step, const position &now)
{
    if (observer && observer->step_played)
        observer->step_played(step, now);
}
