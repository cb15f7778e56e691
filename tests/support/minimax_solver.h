// The exact worth of a position by plain minimax over the rules model
// (rules_model.h), every line played to the end of the game: the final lead
// of the side to move under best play on both sides. Written from the rules,
// not from the game's search; only for positions of a few stones, where the
// whole tree is small. A position that comes back on a line, or one met
// earlier in the game (`history`), which the game would score by its
// repetition rule, makes the worth unknown.
#pragma once

#include <map>
#include <optional>
#include <set>

#include "rules_model.h"

struct exact_solver {
    bool mancala;
    std::set<model_position> history;
    std::map<model_position, int> known;
    std::set<model_position> on_line;

    // The lead of the side to move at the end, or nothing when a line repeats.
    std::optional<int> worth(const model_position &p)
    {
        if (auto found = known.find(p); found != known.end())
            return found->second;
        if (history.count(p))
            return std::nullopt;
        if (model_no_move(p)) {
            const model_position end = model_final(p);
            return end.store[p.player] - end.store[1 - p.player];
        }
        if (!on_line.insert(p).second)
            return std::nullopt;
        std::optional<int> best;
        for (int pit = 6 * p.player; pit < 6 * p.player + 6; ++pit) {
            if (!model_legal(p, pit))
                continue;
            const std::optional<int> after = worth_of_move(p, pit);
            if (!after) {
                on_line.erase(p);
                return std::nullopt;
            }
            if (!best || *after > *best)
                best = after;
        }
        on_line.erase(p);
        known[p] = *best;
        return best;
    }

    // The mover's final lead after playing `pit`, best play after it.
    std::optional<int> worth_of_move(const model_position &p, int pit)
    {
        const model_position next = model_play(p, pit, mancala);
        const std::optional<int> w = worth(next);
        if (!w)
            return std::nullopt;
        return next.player == p.player ? *w : -*w;
    }
};
