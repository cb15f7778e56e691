#include "rules/repetition.h"

#include <cstring>

#include "rules/game_state.h"

namespace {

// A game holds at most 8 x 12 stones, so every count fits a byte.
struct position {
    uint8_t pits[12];
    uint8_t store[2];
    uint8_t player;
    uint8_t occurrences; // how often this position had occurred when it was recorded
};

position positions[POSITIONS_MAX];
int recorded;
int latest_occurrences; // of the latest position, stored or not

position current_position()
{
    position p;
    for (int pit = 0; pit < 12; ++pit)
        p.pits[pit] = (uint8_t)game_state.pits[pit];
    p.store[SOUTH] = (uint8_t)game_state.store[SOUTH];
    p.store[NORTH] = (uint8_t)game_state.store[NORTH];
    p.player = (uint8_t)game_state.player;
    p.occurrences = 0;
    return p;
}

bool same_position(const position &a, const position &b)
{
    return std::memcmp(a.pits, b.pits, sizeof a.pits) == 0 &&
           std::memcmp(a.store, b.store, sizeof a.store) == 0 && a.player == b.player;
}

int store_total(const position &p)
{
    return p.store[SOUTH] + p.store[NORTH];
}

} // namespace

void clear_positions()
{
    recorded = 0;
    latest_occurrences = 0;
}

int record_position()
{
    position now = current_position();
    const int stored = recorded < POSITIONS_MAX ? recorded : POSITIONS_MAX;
    // Stones never leave a store, so a position can only recur among those
    // since the stores last changed: the search stops at the first earlier one.
    int occurrences = 1;
    for (int i = stored - 1; i >= 0; --i) {
        if (store_total(positions[i]) != store_total(now))
            break;
        if (same_position(positions[i], now)) {
            occurrences = positions[i].occurrences + 1;
            break;
        }
    }
    now.occurrences = (uint8_t)(occurrences < 255 ? occurrences : 255);
    if (recorded < POSITIONS_MAX)
        positions[recorded] = now;
    ++recorded;
    latest_occurrences = occurrences;
    return occurrences;
}

int positions_recorded()
{
    return recorded;
}

void forget_positions_after(int count)
{
    if (count < 0)
        count = 0;
    if (count >= recorded)
        return;
    recorded = count;
    latest_occurrences = count == 0 ? 0 : count <= POSITIONS_MAX ? positions[count - 1].occurrences : 0;
}

int position_repeated()
{
    return latest_occurrences >= 3;
}
