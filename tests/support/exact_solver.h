// Exact solvers of both rule sets written from the independent rules model
// alone (its own sowing and captures), for checking the master's worths.
// Worths are what the side to move still wins beyond the stores.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "rules_model.h"

inline uint32_t next_random(uint32_t &state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A position with `stones` on the board scattered at random, some stores, and
// now and then a row emptied so that must-feed decides.
inline model_position random_model(uint32_t &state, int stones, bool empty_row)
{
    model_position m;
    m.player = (int)(next_random(state) % 2);
    const int lowest = empty_row ? 6 * m.player : 0;
    const int span = empty_row ? 6 : 12;
    for (int i = 0; i < stones; ++i)
        ++m.pits[(size_t)(lowest + (int)(next_random(state) % (uint32_t)span))];
    m.store[0] = (int)(next_random(state) % 8);
    m.store[1] = (int)(next_random(state) % 8);
    return m;
}

// A position as the failure messages name it.
inline std::string describe(const model_position &m)
{
    std::string text = "pits";
    for (int pit : m.pits)
        text += " " + std::to_string(pit);
    return text + " stores " + std::to_string(m.store[0]) + " " + std::to_string(m.store[1]) +
           " player " + std::to_string(m.player);
}

// The mover's side first: the position as its mover sees it, as side 0.
inline model_position turned(const model_position &m)
{
    if (m.player == 0)
        return m;
    model_position t;
    for (int i = 0; i < 12; ++i)
        t.pits[(size_t)i] = m.pits[(size_t)((i + 6) % 12)];
    return t;
}

// The solvers see at most 15 stones in a pit: four bits each.
inline uint64_t code_of(const model_position &m)
{
    uint64_t code = 0;
    for (int pit : m.pits)
        code = code * 16 + (uint64_t)pit;
    return code;
}

// Mancala and Kalah: no position can come back, so a plain search to the end
// with a memory of solved positions gives the worth still to be won by the mover.
struct mancala_solver {
    std::unordered_map<uint64_t, int> known;
    model_rules rules = model_mancala();

    int future(const model_position &m)
    {
        const model_position key = turned(m);
        const uint64_t code = code_of(key);
        const auto found = known.find(code);
        if (found != known.end())
            return found->second;
        int best;
        if (model_over(key, rules)) {
            best = model_row_sum(key, 0) - model_row_sum(key, 1);
        } else {
            best = -1000;
            for (int pit = 0; pit < 6; ++pit) {
                if (!model_legal(key, pit, rules))
                    continue;
                const int v = pit_worth(key, pit);
                if (v > best)
                    best = v;
            }
        }
        known[code] = best;
        return best;
    }
    // What sowing `pit` wins for the mover of key (side 0), to the end.
    int pit_worth(const model_position &key, int pit)
    {
        const model_position next = model_play(key, pit, rules);
        const int gained = next.store[0] - key.store[0];
        const int rest = future(next);
        return next.player == 0 ? gained + rest : gained - rest;
    }
};

// Awari: lines may go round for ever, and the game's repetition end counts
// such a line where a position comes back a third time, which depends on the
// game before. So a position has two bounds: what the mover can force to an
// end (low) and what the opponent can hold it to (high); they meet where no
// line that never ends decides. For each threshold t, the positions where
// the mover can force an end worth at least t (F), and those where the
// opponent can force one worth at most -t to the mover (G), grown until
// nothing changes.
struct bounds {
    int low, high;
};

struct awari_solver {
    std::unordered_map<uint64_t, bounds> worth; // mover's side first, by code

    void add_level(int stones)
    {
        std::vector<model_position> all;
        model_position m;
        fill(m, 0, stones, all);
        std::unordered_map<uint64_t, size_t> index;
        for (size_t i = 0; i < all.size(); ++i)
            index[code_of(all[i])] = i;
        // Per position: bounds of the moves that leave this count, and the
        // positions of this count that the other moves lead to.
        struct moves {
            std::vector<bounds> exact;
            std::vector<size_t> same;
            bool end = false;
            int count = 0;
        };
        std::vector<moves> graph(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            const model_position &p = all[i];
            if (model_no_move(p)) {
                graph[i].end = true;
                graph[i].count = model_row_sum(p, 0) - model_row_sum(p, 1);
                continue;
            }
            for (int pit = 0; pit < 6; ++pit) {
                if (!model_legal(p, pit))
                    continue;
                const model_position next = model_play(p, pit, false);
                const model_position key = turned(next);
                const int gained = next.store[0];
                if (gained > 0) {
                    const bounds after = worth.at(code_of(key));
                    graph[i].exact.push_back(bounds{gained - after.high, gained - after.low});
                } else {
                    graph[i].same.push_back(index.at(code_of(key)));
                }
            }
        }
        std::vector<bounds> result(all.size(), bounds{-stones, stones});
        for (int t = -stones + 1; t <= stones; ++t) {
            std::vector<char> f(all.size(), 0), g(all.size(), 0);
            for (bool grew = true; grew;) {
                grew = false;
                for (size_t i = 0; i < all.size(); ++i) {
                    const moves &mv = graph[i];
                    bool in_f, in_g;
                    if (mv.end) {
                        in_f = mv.count >= t;
                        in_g = mv.count <= -t;
                    } else {
                        in_f = false;
                        in_g = true;
                        for (const bounds &e : mv.exact) {
                            in_f = in_f || e.low >= t;
                            in_g = in_g && e.high <= -t;
                        }
                        for (size_t c : mv.same) {
                            in_f = in_f || g[c];
                            in_g = in_g && f[c];
                        }
                    }
                    if (in_f && !f[i])
                        f[i] = 1, grew = true;
                    if (in_g && !g[i])
                        g[i] = 1, grew = true;
                }
            }
            for (size_t i = 0; i < all.size(); ++i) {
                if (f[i])
                    result[i].low = std::max(result[i].low, t);
                if (g[i])
                    result[i].high = std::min(result[i].high, -t);
            }
        }
        for (size_t i = 0; i < all.size(); ++i)
            worth[code_of(all[i])] = result[i];
    }

    static void fill(model_position &m, int pit, int left, std::vector<model_position> &out)
    {
        if (pit == 11) {
            m.pits[11] = left;
            out.push_back(m);
            return;
        }
        for (int a = 0; a <= left; ++a) {
            m.pits[(size_t)pit] = a;
            fill(m, pit + 1, left - a, out);
        }
    }

    bounds future(const model_position &m) const { return worth.at(code_of(turned(m))); }
    // What sowing `pit` wins for the mover, to the end, at least and at most.
    bounds pit_worth(const model_position &m, int pit) const
    {
        const model_position next = model_play(m, pit, false);
        const int gained = next.store[m.player] - m.store[m.player];
        const bounds after = future(next);
        return bounds{gained - after.high, gained - after.low};
    }
    // The same over every legal pit: the position's own bounds.
    bounds position_worth(const model_position &m) const
    {
        bounds best = {-1000, -1000};
        for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit)
            if (model_legal(m, pit)) {
                const bounds b = pit_worth(m, pit);
                best.low = std::max(best.low, b.low);
                best.high = std::max(best.high, b.high);
            }
        return best;
    }
};

// The Awari solver knows every position with up to this many stones on the board.
constexpr int SOLVED_STONES = 8;

inline awari_solver &awari()
{
    static awari_solver solver;
    if (solver.worth.empty())
        for (int stones = 0; stones <= SOLVED_STONES; ++stones)
            solver.add_level(stones);
    return solver;
}
