// Long games for the save's tests, fuzz seeds and benchmark: moves chosen on
// the rules model so that no stone is ever captured and no position comes up
// a third time, so the whole game is one stretch without a capture, the
// longest the repetition rule has to look back over. A walk that runs into a
// dead end backs up and tries another move there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <map>
#include <vector>

#include "rules_model.h"

// `length` Awari moves from `stones` in every pit (fewer only when no such
// game exists).
inline std::vector<int8_t> long_awari_moves(int stones, int length, unsigned seed)
{
    std::mt19937 rng(seed);
    struct step {
        model_position from;
        std::vector<int> untried; // pits still to try from here, in random order
    };
    std::map<model_position, int> met = {{model_start(stones), 1}};
    std::vector<step> path;
    std::vector<int8_t> moves;
    model_position p = model_start(stones);
    auto fits_from = [&](const model_position &at) {
        std::vector<int> fits;
        for (int pit = 6 * at.player; pit < 6 * at.player + 6; ++pit) {
            if (!model_legal(at, pit))
                continue;
            const model_position next = model_play(at, pit, false);
            const auto seen = met.find(next);
            if (next.store == at.store && !model_no_move(next) && (seen == met.end() || seen->second < 2))
                fits.push_back(pit);
        }
        std::shuffle(fits.begin(), fits.end(), rng);
        return fits;
    };
    path.push_back({p, fits_from(p)});
    while ((int)moves.size() < length && !path.empty()) {
        step &here = path.back();
        if (here.untried.empty()) {
            // A dead end: back up one move.
            path.pop_back();
            if (!moves.empty()) {
                moves.pop_back();
                --met[p];
                p = path.back().from;
            }
            continue;
        }
        const int pit = here.untried.back();
        here.untried.pop_back();
        const model_position next = model_play(here.from, pit, false);
        if (met[next] >= 2)
            continue;
        ++met[next];
        p = next;
        moves.push_back((int8_t)pit);
        path.push_back({p, fits_from(p)});
    }
    return moves;
}
