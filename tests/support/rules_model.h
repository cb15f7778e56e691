// A second, independent reading of the rules for checking whole games: a
// position, the legal pits, one move of either rule set, the ending and the
// final count. Written from the rules themselves, not from the game's code,
// so that a game played by the real loops can be checked move by move.
#pragma once

#include <array>
#include <cstdint>

struct model_position {
    std::array<int, 12> pits{};
    std::array<int, 2> store{};
    int player = 0; // side to move: 0 plays pits 0-5, 1 plays pits 6-11

    bool operator==(const model_position &o) const
    {
        return pits == o.pits && store == o.store && player == o.player;
    }
    bool operator!=(const model_position &o) const { return !(*this == o); }
    bool operator<(const model_position &o) const
    {
        if (pits != o.pits)
            return pits < o.pits;
        if (store != o.store)
            return store < o.store;
        return player < o.player;
    }
};

inline model_position model_start(int stones)
{
    model_position p;
    p.pits.fill(stones);
    return p;
}

inline int model_row_sum(const model_position &p, int side)
{
    int sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += p.pits[6 * side + i];
    return sum;
}

inline int model_total(const model_position &p)
{
    return model_row_sum(p, 0) + model_row_sum(p, 1) + p.store[0] + p.store[1];
}

inline bool model_in_row(int pit, int side)
{
    return pit >= 6 * side && pit < 6 * side + 6;
}

// A pit may be sown when it holds stones and, should the opponent's row be
// empty, the count of its stones along the pits reaches that row.
inline bool model_legal(const model_position &p, int pit)
{
    if (!model_in_row(pit, p.player) || p.pits[pit] == 0)
        return false;
    const int opponent = 1 - p.player;
    if (model_row_sum(p, opponent) > 0)
        return true;
    return model_in_row((pit + p.pits[pit]) % 12, opponent);
}

inline bool model_no_move(const model_position &p)
{
    for (int i = 0; i < 6; ++i)
        if (model_legal(p, 6 * p.player + i))
            return false;
    return true;
}

// The position after sowing a legal pit.
inline model_position model_play(model_position p, int pit, bool mancala)
{
    const int side = p.player;
    const int opponent = 1 - side;
    int stones = p.pits[pit];
    p.pits[pit] = 0;
    if (!mancala) {
        int at = pit;
        while (stones > 0) {
            at = (at + 1) % 12;
            if (at == pit)
                continue; // the emptied pit is passed over
            ++p.pits[at];
            --stones;
        }
        // Twos and threes back along the path, inside the opponent's row only.
        while (model_in_row(at, opponent) && (p.pits[at] == 2 || p.pits[at] == 3)) {
            p.store[side] += p.pits[at];
            p.pits[at] = 0;
            if (at == 6 * opponent)
                break;
            --at;
        }
        p.player = opponent;
        return p;
    }
    // Mancala: the mover's store sits between its last pit and the opponent's first.
    int at = pit;
    bool in_store = false;
    while (stones > 0) {
        if (!in_store && at == 6 * side + 5) {
            in_store = true;
            ++p.store[side];
        } else {
            at = in_store ? 6 * opponent : (at + 1) % 12;
            in_store = false;
            ++p.pits[at];
        }
        --stones;
    }
    if (in_store)
        return p; // the last stone in the own store: the same side moves again
    if (model_in_row(at, side) && p.pits[at] == 1 && p.pits[11 - at] > 0) {
        p.store[side] += 1 + p.pits[11 - at];
        p.pits[at] = 0;
        p.pits[11 - at] = 0;
    }
    p.player = opponent;
    return p;
}

// The count at the end: each side adds the stones left in its own row to its
// store; the pits keep showing them.
inline model_position model_final(model_position p)
{
    p.store[0] += model_row_sum(p, 0);
    p.store[1] += model_row_sum(p, 1);
    return p;
}
