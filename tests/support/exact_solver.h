// The exact solver of endgames, under any rule set the independent rules
// model reads (rules_model.h: its own sowing, captures, feeding, grand slam
// and ends), written from the model alone, for checking the master's worths,
// the endgame tables and the marks of past games. Worths are what the side
// to move still wins beyond the stores.
//
// It solves a set of positions closed under moves (all positions of a few
// stones, or all that some positions lead to), fewest stones on the board
// first: a move that banks stones leads to fewer, any other to as many. A
// position is kept with its stores only where they decide the end (the
// majority of Oware); elsewhere it stands for any stores.
//
// Lines may go round for ever (Awari, Oware), and the game's repetition end
// counts such a line where a position comes back a third time, which hangs
// on the game before. So each position gets two bounds: what the mover can
// force to an end (low) and what the opponent can hold it to (high); they
// meet where no line that never ends decides. Positions from which every
// line ends get their worth by plain minimax, leaves first; for the others,
// for each threshold t, the positions where the mover can force an end worth
// at least t (F) and those where the opponent can force one worth at most -t
// to the mover (G), grown backwards from the positions already in them.
#pragma once

#include <algorithm>
#include <cassert>
#include <climits>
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

// The solver sees at most 15 stones in a pit: four bits each.
inline uint64_t code_of(const model_position &m)
{
    uint64_t code = 0;
    for (int pit : m.pits)
        code = code * 16 + (uint64_t)pit;
    return code;
}

struct bounds {
    int low, high;
};

struct exact_solver {
    model_rules rules;
    // Every position solved, mover's side first (side 0 to move), its stores
    // as they are where they decide the end and none elsewhere; its bounds;
    // whether every line from it ends; its number by key_of.
    std::vector<model_position> positions;
    std::vector<bounds> bounds_of;
    std::vector<char> always_ends;
    std::unordered_map<uint64_t, uint32_t> index;

    explicit exact_solver(const model_rules &r) : rules(r) {}

    bool stores_decide() const { return rules.majority_ends; }

    static int on_board(const model_position &p) { return model_row_sum(p, 0) + model_row_sum(p, 1); }

    // The position as the solver keeps it: the mover first, as side 0, the
    // stores swapped with the pits, or none where they do not decide the end.
    model_position kept(const model_position &m) const
    {
        model_position t = turned(m);
        t.store = {0, 0};
        if (stores_decide())
            t.store = {m.store[(size_t)m.player], m.store[(size_t)(1 - m.player)]};
        return t;
    }

    // Four bits a pit (at most 15 stones), seven a store (at most 127).
    static uint64_t key_of(const model_position &p)
    {
        return code_of(p) << 14 | (uint64_t)p.store[0] << 7 | (uint64_t)p.store[1];
    }

    bool solved(const model_position &m) const { return index.count(key_of(kept(m))) != 0; }

    // Solves `roots` and every position they lead to that is not solved yet.
    void solve_from(const std::vector<model_position> &roots)
    {
        const uint32_t first = (uint32_t)positions.size();
        auto add = [&](const model_position &m) {
            const model_position key = kept(m);
            const uint64_t code = key_of(key);
            const auto found = index.find(code);
            if (found != index.end())
                return found->second;
            index.emplace(code, (uint32_t)positions.size());
            positions.push_back(key);
            return (uint32_t)positions.size() - 1;
        };
        for (const model_position &m : roots)
            add(m);
        // The moves of each new position, found as they are followed.
        std::vector<position_moves> moves;
        for (size_t i = first; i < positions.size(); ++i) {
            position_moves out;
            const model_position p = positions[i];
            out.over = model_over(p, rules);
            for (int pit = 0; pit < 6 && !out.over; ++pit) {
                if (!model_legal(p, pit, rules))
                    continue;
                const model_position next = model_play(p, pit, rules);
                const move_edge e = {add(next), next.store[0] - p.store[0], next.player == p.player};
                out.edges[out.count++] = e;
            }
            moves.push_back(out);
        }
        bounds_of.resize(positions.size());
        always_ends.resize(positions.size());
        int most = 0;
        for (size_t i = first; i < positions.size(); ++i)
            most = std::max(most, on_board(positions[i]));
        std::vector<std::vector<uint32_t>> layers((size_t)most + 1);
        for (uint32_t i = first; i < positions.size(); ++i)
            layers[(size_t)on_board(positions[i])].push_back(i);
        std::vector<uint32_t> local(positions.size() - first);
        for (int stones = 0; stones <= most; ++stones) {
            const std::vector<uint32_t> &layer = layers[(size_t)stones];
            for (uint32_t k = 0; k < layer.size(); ++k)
                local[layer[k] - first] = k;
            solve_layer(layer, first, local, moves, stones);
        }
    }

    // The position and all it leads to, unless solved already.
    void solve(const model_position &m)
    {
        if (!solved(m))
            solve_from({m});
    }

    // Every position with up to `most` stones on the board whose game is
    // still on (or stuck: no move feeds the opponent); where the stores
    // decide the end, with `in_play` stones in all, banked every way.
    void solve_all(int most, int in_play = 0)
    {
        std::vector<model_position> roots;
        for (int stones = 0; stones <= most; ++stones) {
            std::vector<model_position> boards;
            model_position m;
            fill(m, 0, stones, boards);
            for (model_position p : boards) {
                const int banked = in_play - stones;
                for (int mine = 0; mine <= (stores_decide() ? banked : 0); ++mine) {
                    if (stores_decide())
                        p.store = {mine, banked - mine};
                    if (!model_over(p, rules) || stuck(p, rules))
                        roots.push_back(p);
                }
            }
        }
        solve_from(roots);
    }

    // Every board of `left` stones in the pits from `pit` on, side 0 to move.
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

    // No legal move for the side to move: it cannot feed the opponent.
    static bool stuck(const model_position &p, const model_rules &r)
    {
        for (int pit = 6 * p.player; pit < 6 * p.player + 6; ++pit)
            if (model_legal(p, pit, r))
                return false;
        return true;
    }

    // The bounds of a position (any side to move), solving it first if need be.
    bounds position_worth(const model_position &m)
    {
        solve(m);
        return bounds_of[index.at(key_of(kept(m)))];
    }

    // What sowing `pit` wins for the mover, to the end, at least and at most.
    bounds pit_worth(const model_position &m, int pit)
    {
        const model_position next = model_play(m, pit, rules);
        const int gained = next.store[(size_t)m.player] - m.store[(size_t)m.player];
        const bounds after = position_worth(next);
        if (next.player == m.player)
            return bounds{gained + after.low, gained + after.high};
        return bounds{gained - after.high, gained - after.low};
    }

    // Whether every line of play from the position ends, none going round:
    // then its bounds meet, whatever positions the game met before (one of
    // them met again would make a line that goes round).
    bool every_line_ends(const model_position &m)
    {
        solve(m);
        return always_ends[index.at(key_of(kept(m)))] != 0;
    }

private:
    // What the final count adds for the mover of an ended game beyond the stores.
    int end_worth(const model_position &p) const
    {
        const model_position end = model_final(p, rules);
        return (end.store[0] - end.store[1]) - (p.store[0] - p.store[1]);
    }

    // A move as the solve follows it: the position it leads to (by number),
    // the stones it banks, and whether the mover goes again.
    struct move_edge {
        uint32_t to;
        int gained;
        bool again;
    };
    struct position_moves {
        bool over = false;
        move_edge edges[6];
        int count = 0;
    };

    // One count of stones: `layer` the positions' numbers, all from `first`
    // on, `local` a number's place in its layer and `moves` its moves (both
    // by number - first).
    void solve_layer(const std::vector<uint32_t> &layer, uint32_t first,
                     const std::vector<uint32_t> &local, const std::vector<position_moves> &moves,
                     int stones)
    {
        const size_t n = layer.size();
        // Per position: the best low and high of the moves whose worth is
        // known (an end, or a move into a position solved already), whether
        // each of those always ends, and the moves into this layer.
        std::vector<int> best_low(n, INT_MIN), best_high(n, INT_MIN);
        std::vector<char> ends(n, 1);
        struct layer_moves {
            uint32_t to[6];
            int count = 0;
        };
        std::vector<layer_moves> same(n);
        for (size_t i = 0; i < n; ++i) {
            const position_moves &out = moves[layer[i] - first];
            if (out.over) {
                best_low[i] = best_high[i] = end_worth(positions[layer[i]]);
                continue;
            }
            for (int k = 0; k < out.count; ++k) {
                const move_edge &m = out.edges[k];
                if (m.to >= first && on_board(positions[m.to]) == stones) {
                    // An extra turn banks the stone in the store: it leaves the layer.
                    assert(!m.again);
                    same[i].to[same[i].count++] = local[m.to - first];
                    continue;
                }
                const bounds after = bounds_of[m.to];
                const bounds e = m.again ? bounds{m.gained + after.low, m.gained + after.high}
                                         : bounds{m.gained - after.high, m.gained - after.low};
                best_low[i] = std::max(best_low[i], e.low);
                best_high[i] = std::max(best_high[i], e.high);
                ends[i] = ends[i] && always_ends[m.to];
            }
        }
        // The moves into each position of the layer: those of c from
        // into[from[c]] to into[from[c + 1]].
        std::vector<uint32_t> from(n + 1, 0), into;
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < same[i].count; ++k)
                ++from[same[i].to[k] + 1];
        for (size_t c = 0; c < n; ++c)
            from[c + 1] += from[c];
        into.resize(from[n]);
        {
            std::vector<uint32_t> filled(from.begin(), from.end() - 1);
            for (size_t i = 0; i < n; ++i)
                for (int k = 0; k < same[i].count; ++k)
                    into[filled[same[i].to[k]]++] = (uint32_t)i;
        }

        // Minimax from the ends back: a position whose moves are all known is known.
        std::vector<int> pending(n);
        std::vector<uint32_t> work;
        for (size_t i = 0; i < n; ++i) {
            pending[i] = same[i].count;
            if (pending[i] == 0)
                work.push_back((uint32_t)i);
        }
        std::vector<char> known(n, 0);
        while (!work.empty()) {
            const uint32_t c = work.back();
            work.pop_back();
            known[c] = 1;
            bounds_of[layer[c]] = bounds{best_low[c], best_high[c]};
            always_ends[layer[c]] = ends[c];
            for (uint32_t at = from[c]; at < from[c + 1]; ++at) {
                const uint32_t p = into[at];
                best_low[p] = std::max(best_low[p], -best_high[c]);
                best_high[p] = std::max(best_high[p], -best_low[c]);
                ends[p] = ends[p] && ends[c];
                if (--pending[p] == 0)
                    work.push_back(p);
            }
        }

        // The rest lie on lines that go round, or lead to one: two bounds.
        std::vector<uint32_t> open;
        for (uint32_t i = 0; i < n; ++i)
            if (!known[i])
                open.push_back(i);
        if (open.empty())
            return;
        std::vector<bounds> result(n, bounds{-stones, stones});
        std::vector<char> f(n), g(n);
        std::vector<int> outside(n);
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
            for (uint32_t i : open) {
                outside[i] = 0;
                for (int k = 0; k < same[i].count; ++k)
                    outside[i] += !known[same[i].to[k]];
                if (best_low[i] >= t)
                    enter(f, i, 0);
                if (best_high[i] > -t)
                    outside[i] = -1; // a known move keeps it out of G
                else if (outside[i] == 0)
                    enter(g, i, 1);
            }
            while (!work.empty()) {
                const uint32_t item = work.back();
                work.pop_back();
                const uint32_t c = item / 2;
                for (uint32_t at = from[c]; at < from[c + 1]; ++at) {
                    const uint32_t p = into[at];
                    if (known[p])
                        continue;
                    if (item % 2 == 1)
                        enter(f, p, 0); // a move into G forces at least t
                    else if (outside[p] > 0 && --outside[p] == 0)
                        enter(g, p, 1); // every move leads into F
                }
            }
            for (uint32_t i : open) {
                if (f[i])
                    result[i].low = std::max(result[i].low, t);
                if (g[i])
                    result[i].high = std::min(result[i].high, -t);
            }
        }
        for (uint32_t i : open) {
            bounds_of[layer[i]] = result[i];
            always_ends[layer[i]] = 0;
        }
    }
};

// Every Awari position with up to this many stones on the board is solved.
constexpr int SOLVED_STONES = 8;

// The solver under the Awari rules, every position up to SOLVED_STONES
// solved once for the whole test program.
inline exact_solver &awari_endgames()
{
    static exact_solver solver(model_awari());
    if (solver.positions.empty())
        solver.solve_all(SOLVED_STONES);
    return solver;
}
