#include "app/record_study.h"

#include <vector>

#include "cpu/master.h"
#include "rules/game_facts.h"
#include "rules/position.h"

void study_record(game_record &record, long node_budget, void (*progress)(int done, int total))
{
    const game_line &line = record.game.line;
    const rule_set &rules = rules_for(line.rules);
    const long budget = node_budget > 0 ? node_budget : MASTER_NODE_BUDGET;
    // The positions of the line; each is searched once, as the best of the
    // move played in it and as the worth of the move that led to it.
    std::vector<position> positions(1, line.start);
    for (size_t i = 0; i < line.moves.size(); ++i) {
        const int8_t move = line.moves[i];
        if (move == MOVE_RESIGN)
            break;
        positions.push_back(positions.back());
        play_pit(positions.back(), rules, move, NULL);
    }
    std::vector<master_result> analysis(positions.size());
    std::vector<int> done(positions.size());
    for (size_t k = 0; k < positions.size(); ++k) {
        done[k] = game_is_done(positions[k], rules);
        if (progress)
            progress((int)k, (int)positions.size());
        if (!done[k])
            analysis[k] = master_analyse(positions[k], rules, budget);
    }
    record.worths.clear();
    for (size_t k = 0; k + 1 < positions.size(); ++k) {
        const int mover = positions[k].player;
        move_worth w;
        w.best = analysis[k].worth;
        w.best_pit = analysis[k].pit;
        if (line.moves[k] == analysis[k].pit) {
            w.worth = w.best;
        } else if (done[k + 1]) {
            position end = positions[k + 1];
            count_game(end, rules, NULL);
            w.worth = end.store[mover] - end.store[other_side(mover)];
        } else {
            const int worth = analysis[k + 1].worth;
            w.worth = positions[k + 1].player == mover ? worth : -worth;
        }
        // A search that saw further after the move than before it: the move
        // played is the best known.
        if (w.worth > w.best) {
            w.best = w.worth;
            w.best_pit = line.moves[k];
        }
        record.worths.push_back(w);
    }
}
