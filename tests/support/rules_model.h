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

// The tournament rule sets beside the design's two, read again from their
// published descriptions: Oware as clubs play it (Abapa) and Kalah, with or
// without the empty capture. Each is told as plain facts, so the model says
// nothing of how the game's own table spells them.
struct model_rules {
    bool store_on_path = false;   // Kalah-like: the own store is sown, an extra turn there
    bool feed_by_sowing = false;  // Oware: a move must actually give the opponent stones
    bool feed_by_count = false;   // the design's rule: the count reaches the opponent's row
    bool grand_slam_void = false; // Oware: taking every stone the opponent has takes nothing
    bool empty_capture = false;   // Kalah variant: an empty facing pit still banks the last stone
    bool majority_ends = false;   // Oware: over at more than half the stones banked, or half each
    bool empty_row_ends = false;  // Kalah: over as soon as either row is empty
};

inline model_rules model_awari()
{
    model_rules r;
    r.feed_by_count = true;
    return r;
}

inline model_rules model_mancala()
{
    model_rules r = model_awari();
    r.store_on_path = true;
    return r;
}

inline model_rules model_oware()
{
    model_rules r;
    r.feed_by_sowing = true;
    r.grand_slam_void = true;
    r.majority_ends = true;
    return r;
}

inline model_rules model_kalah(bool empty_capture)
{
    model_rules r;
    r.store_on_path = true;
    r.empty_capture = empty_capture;
    r.empty_row_ends = true;
    return r;
}

// By the number the save keeps: 0 Awari, 1 Mancala, 2 Oware, 3 Kalah, 4 Kalah
// with the empty capture.
inline model_rules model_rules_of(int number)
{
    switch (number) {
    case 0: return model_awari();
    case 2: return model_oware();
    case 3: return model_kalah(false);
    case 4: return model_kalah(true);
    default: return model_mancala();
    }
}

// As the options choose them: the family ("Game rules": 0 Awari, 1 Mancala)
// and its variant (Awari: Awari, Oware; Mancala: Mancala, Kalah, Kalah with
// the empty capture).
inline model_rules model_rules_chosen(int family, int variant)
{
    if (family == 0)
        return model_rules_of(variant == 1 ? 2 : 0);
    return model_rules_of(variant == 1 ? 3 : variant == 2 ? 4 : 1);
}

inline bool model_legal(const model_position &p, int pit, const model_rules &r)
{
    if (!model_in_row(pit, p.player) || p.pits[pit] == 0)
        return false;
    if (model_row_sum(p, 1 - p.player) > 0 || (!r.feed_by_count && !r.feed_by_sowing))
        return true;
    if (r.feed_by_count)
        return model_legal(p, pit);
    // Sown out stone by stone: does one fall into the opponent's row?
    int at = pit;
    for (int stones = p.pits[pit]; stones > 0; --stones) {
        do
            at = (at + 1) % 12;
        while (at == pit);
        if (model_in_row(at, 1 - p.player))
            return true;
    }
    return false;
}

inline model_position model_play(model_position p, int pit, const model_rules &r)
{
    const int side = p.player;
    model_position after = model_play(p, pit, r.store_on_path);
    if (!r.store_on_path) {
        // A capture that left the opponent's row empty: put back as if none was made.
        if (r.grand_slam_void && after.store[side] > p.store[side] &&
            model_row_sum(after, 1 - side) == 0) {
            model_position sown = p;
            int stones = sown.pits[pit], at = pit;
            sown.pits[pit] = 0;
            while (stones > 0) {
                at = (at + 1) % 12;
                if (at == pit)
                    continue;
                ++sown.pits[at];
                --stones;
            }
            sown.player = 1 - side;
            return sown;
        }
        return after;
    }
    if (r.empty_capture && after.player != side && after.store[side] == p.store[side]) {
        // The model's own capture needs stones opposite; find where the last stone fell.
        int stones = p.pits[pit], at = pit;
        bool in_store = false;
        while (stones > 0) {
            if (!in_store && at == 6 * side + 5) {
                in_store = true;
            } else {
                at = in_store ? 6 * (1 - side) : (at + 1) % 12;
                in_store = false;
            }
            --stones;
        }
        if (!in_store && model_in_row(at, side) && after.pits[at] == 1 && after.pits[11 - at] == 0) {
            after.pits[at] = 0;
            after.store[side] += 1;
        }
    }
    return after;
}

// Whether the game is over with the side to move to play (the repetition
// rule apart), and how it was counted then.
inline bool model_over(const model_position &p, const model_rules &r)
{
    const int total = model_total(p);
    if (r.majority_ends && (2 * p.store[0] > total || 2 * p.store[1] > total ||
                            (2 * p.store[0] == total && 2 * p.store[1] == total)))
        return true;
    if (r.empty_row_ends && (model_row_sum(p, 0) == 0 || model_row_sum(p, 1) == 0))
        return true;
    for (int i = 0; i < 6; ++i)
        if (model_legal(p, 6 * p.player + i, r))
            return false;
    return true;
}

inline model_position model_final(const model_position &p, const model_rules &r)
{
    const int total = model_total(p);
    if (r.majority_ends && (2 * p.store[0] > total || 2 * p.store[1] > total))
        return p; // the stones left are nobody's
    return model_final(p);
}
