// An exact solver of Oware endgames written from the independent rules model
// alone (its sowing, feeding, grand slam and majority end), for checking the
// game's Oware endgame table and the master on it. Worths are what the side
// to move still wins beyond the stores, as in the Awari solver; a position
// is kept with its stores, as the model plays it.
//
// It solves a set of positions closed under moves (all positions of a few
// stones, or all that some positions lead to), fewest stones first: a
// capture leads to fewer, any other move to as many and banks nothing. Lines
// may go round for ever, so each position gets two bounds, as the Awari
// solver's: for each threshold t, the positions where the mover can force an
// end worth at least t (F) and those where the opponent can force one worth
// at most -t to the mover (G), here grown backwards from the positions
// already in them, each position counting the moves still outside F.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "exact_solver.h"
#include "rules_model.h"

// The position as its mover sees it, as side 0, stores swapped with the pits.
inline model_position mover_first(const model_position &m)
{
    model_position t = turned(m);
    t.store = {m.store[(size_t)m.player], m.store[(size_t)(1 - m.player)]};
    return t;
}

struct oware_solver {
    model_rules rules = model_oware();
    // Every position solved, mover's side first (side 0 to move), stores as
    // they are; its bounds; its number by key_of.
    std::vector<model_position> positions;
    std::vector<bounds> bounds_of;
    std::unordered_map<uint64_t, uint32_t> index;

    static int on_board(const model_position &p) { return model_row_sum(p, 0) + model_row_sum(p, 1); }

    // Four bits a pit (at most 15 stones), seven a store (at most 127).
    static uint64_t key_of(const model_position &p)
    {
        return code_of(p) << 14 | (uint64_t)p.store[0] << 7 | (uint64_t)p.store[1];
    }

    // Solves `roots` and every position they lead to (each seen from its mover).
    void solve_from(const std::vector<model_position> &roots)
    {
        const uint32_t first = (uint32_t)positions.size();
        auto add = [&](const model_position &m) {
            const model_position key = mover_first(m);
            if (index.emplace(key_of(key), (uint32_t)positions.size()).second)
                positions.push_back(key);
        };
        for (const model_position &m : roots)
            add(m);
        for (size_t i = first; i < positions.size(); ++i) {
            const model_position p = positions[i];
            if (model_over(p, rules))
                continue;
            for (int pit = 0; pit < 6; ++pit)
                if (model_legal(p, pit, rules))
                    add(model_play(p, pit, rules));
        }
        bounds_of.resize(positions.size());
        int most = 0;
        for (size_t i = first; i < positions.size(); ++i)
            most = std::max(most, on_board(positions[i]));
        std::vector<uint32_t> local(positions.size() - first);
        for (int stones = 0; stones <= most; ++stones) {
            std::vector<uint32_t> layer;
            for (uint32_t i = first; i < positions.size(); ++i)
                if (on_board(positions[i]) == stones) {
                    local[i - first] = (uint32_t)layer.size();
                    layer.push_back(i);
                }
            solve_layer(layer, [&](uint32_t i) { return local[i - first]; }, stones);
        }
    }

    // Every position with up to `most` stones on the board and `in_play`
    // stones in all (even or odd), whose game is still on.
    void solve_all(int most, int in_play)
    {
        std::vector<model_position> roots;
        for (int stones = 0; stones <= most; ++stones) {
            std::vector<model_position> boards;
            model_position m;
            awari_solver::fill(m, 0, stones, boards);
            for (model_position p : boards)
                for (int mine = 0; mine <= in_play - stones; ++mine) {
                    p.store = {mine, in_play - stones - mine};
                    if (!model_over(p, rules) || stuck(p, rules))
                        roots.push_back(p);
                }
        }
        solve_from(roots);
    }

    // No legal move for the side to move: it cannot feed the opponent.
    static bool stuck(const model_position &p, const model_rules &r)
    {
        for (int pit = 6 * p.player; pit < 6 * p.player + 6; ++pit)
            if (model_legal(p, pit, r))
                return false;
        return true;
    }

    // What the final count adds for the mover of an ended game beyond the stores.
    int end_worth(const model_position &p) const
    {
        const model_position end = model_final(p, rules);
        return (end.store[0] - end.store[1]) - (p.store[0] - p.store[1]);
    }

    // One count of stones: `layer` the positions' numbers, `local` a
    // number's place in it.
    template <typename Local>
    void solve_layer(const std::vector<uint32_t> &layer, Local local, int stones)
    {
        const size_t n = layer.size();
        // Per position: an end's worth, the bounds of the moves that capture,
        // the moves that stay in the layer (by local number).
        std::vector<char> ended(n, 0);
        std::vector<int> end_value(n, 0);
        struct moves {
            bounds captures[6];
            uint32_t same[6];
            int capture_count = 0, same_count = 0;
        };
        std::vector<moves> out(n);
        for (size_t i = 0; i < n; ++i) {
            const model_position &p = positions[layer[i]];
            if (model_over(p, rules)) {
                ended[i] = 1;
                end_value[i] = end_worth(p);
                continue;
            }
            for (int pit = 0; pit < 6; ++pit) {
                if (!model_legal(p, pit, rules))
                    continue;
                const model_position next = model_play(p, pit, rules);
                const model_position key = mover_first(next);
                const int gained = next.store[0] - p.store[0];
                const uint32_t at = index.at(key_of(key));
                if (gained > 0) {
                    const bounds after = bounds_of[at];
                    out[i].captures[out[i].capture_count++] = bounds{gained - after.high, gained - after.low};
                } else {
                    const uint32_t c = local(at);
                    out[i].same[out[i].same_count++] = c;
                }
            }
        }
        // The moves into each position, position by position: those of c
        // from into[from[c]] to into[from[c + 1]].
        std::vector<uint32_t> from(n + 1, 0), into;
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < out[i].same_count; ++k)
                ++from[out[i].same[k] + 1];
        for (size_t c = 0; c < n; ++c)
            from[c + 1] += from[c];
        into.resize(from[n]);
        {
            std::vector<uint32_t> filled(from.begin(), from.end() - 1);
            for (size_t i = 0; i < n; ++i)
                for (int k = 0; k < out[i].same_count; ++k)
                    into[filled[out[i].same[k]]++] = (uint32_t)i;
        }
        std::vector<bounds> result(n, bounds{-stones, stones});
        std::vector<char> f(n), g(n);
        std::vector<int> outside(n);
        std::vector<uint32_t> work;
        for (int t = -stones + 1; t <= stones; ++t) {
            std::fill(f.begin(), f.end(), 0);
            std::fill(g.begin(), g.end(), 0);
            work.clear();
            // Work holds positions just put in F (tagged 0) or in G (tagged 1).
            auto enter = [&](std::vector<char> &set, uint32_t i, uint32_t tag) {
                if (!set[i]) {
                    set[i] = 1;
                    work.push_back(i * 2 + tag);
                }
            };
            for (uint32_t i = 0; i < n; ++i) {
                outside[i] = out[i].same_count;
                if (ended[i]) {
                    if (end_value[i] >= t)
                        enter(f, i, 0);
                    if (end_value[i] <= -t)
                        enter(g, i, 1);
                    continue;
                }
                bool forced = false, held = true;
                for (int k = 0; k < out[i].capture_count; ++k) {
                    const bounds &e = out[i].captures[k];
                    forced = forced || e.low >= t;
                    held = held && e.high <= -t;
                }
                if (forced)
                    enter(f, i, 0);
                if (!held)
                    outside[i] = -1; // a capture keeps it out of G
                else if (outside[i] == 0)
                    enter(g, i, 1);
            }
            while (!work.empty()) {
                const uint32_t item = work.back();
                work.pop_back();
                const uint32_t c = item / 2;
                for (uint32_t at = from[c]; at < from[c + 1]; ++at) {
                    const uint32_t p = into[at];
                    if (item % 2 == 1) {
                        enter(f, p, 0); // a move into G forces at least t
                    } else if (outside[p] > 0 && --outside[p] == 0) {
                        enter(g, p, 1); // every move leads into F
                    }
                }
            }
            for (size_t i = 0; i < n; ++i) {
                if (f[i])
                    result[i].low = std::max(result[i].low, t);
                if (g[i])
                    result[i].high = std::min(result[i].high, -t);
            }
        }
        for (size_t i = 0; i < n; ++i)
            bounds_of[layer[i]] = result[i];
    }

    // The bounds of a position (any side to move), solved.
    bounds position_worth(const model_position &m) const
    {
        return bounds_of[index.at(key_of(mover_first(m)))];
    }
    // What sowing `pit` wins for the mover, to the end, at least and at most.
    bounds pit_worth(const model_position &m, int pit) const
    {
        const model_position next = model_play(m, pit, rules);
        const int gained = next.store[m.player] - m.store[m.player];
        const bounds after = position_worth(next);
        return bounds{gained - after.high, gained - after.low};
    }
};
