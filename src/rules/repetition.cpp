/*
 * Keeps one line of positions for the whole program and lends it to a temporary position, so that
 * remember_position counts its repeats too.
 */
#include "rules/repetition.h"

seen_line &live_line()
{
    static seen_line line;
    return line;
}

void clear_positions()
{
    live_line().clear();
}

int record_board(const int32_t pits[12], const int32_t store[2], int32_t player)
{
    position p;
    for (int pit = 0; pit < 12; ++pit)
        p.pits[pit] = pits[pit];
    p.store[0] = store[0];
    p.store[1] = store[1];
    p.player = player;
    // Swapped, not copied, so a long game costs no more; the live line is empty until the swap
    // back.
    p.seen.swap(live_line());
    const int occurrences = remember_position(p);
    live_line().swap(p.seen);
    return occurrences;
}

int positions_recorded()
{
    return (int)live_line().size();
}

void forget_positions_after(int count)
{
    if (count < 0)
        count = 0;
    // A larger count would make resize append zeroed entries as if they had been played.
    if (count < positions_recorded())
        live_line().resize(count);
}

int position_repeated()
{
    const seen_line &line = live_line();
    return !line.empty() && line.back().occurrences >= 3;
}
