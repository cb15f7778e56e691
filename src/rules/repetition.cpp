#include "rules/repetition.h"

#include <cstring>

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

position make_position(const int32_t pits[12], const int32_t store[2], int32_t player)
{
    position p;
    for (int pit = 0; pit < 12; ++pit)
        p.pits[pit] = (uint8_t)pits[pit];
    p.store[0] = (uint8_t)store[0];
    p.store[1] = (uint8_t)store[1];
    p.player = (uint8_t)player;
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
    return p.store[0] + p.store[1];
}

} // namespace

void clear_positions()
{
    recorded = 0;
    latest_occurrences = 0;
}

int record_board(const int32_t pits[12], const int32_t store[2], int32_t player)
{
    position now = make_position(pits, store, player);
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
