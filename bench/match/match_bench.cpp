// The master against level 10: whole games under the live rules, the
// repetition rule on, each opened with two seeded random moves, the sides
// alternating from game to game. One line per rule set and stone count.
//
//   match_bench [GAMES per line, default 100] [awari|mancala|oware|kalah|kalah_empty_capture]
//   match_bench --suite   (the master's move in every position of the
//                          benchmark suite, which bench/match.sh counts)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../bench_suite.h"
#include "cpu/cpu_turn.h"
#include "cpu/endgame_table.h"
#include "cpu/master.h"
#include "rules/game_state.h"
#include "rules/position.h"

namespace {

uint32_t next_random(uint32_t &state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 16;
}

// Level 10 as the game plays it: its search's pit, or when must-feed refuses
// that, the next column whose pit is legal.
int level_ten_pit(const position &p, int32_t rules)
{
    show_position(p); // the levels' search reads the board game_state shows
    choose_rule_set(rules);
    game_state.level = 10;
    int column = choose_cpu_move();
    for (;;) {
        const int pit = pit_of_cursor(column);
        if (pit_is_legal(p, rules_for(rules), pit))
            return pit;
        column = (column + 1) % 6;
    }
}

// The master's store less level 10's at the end of one game.
int play_game(int32_t rules, int stones, int game, long &worst_nodes)
{
    const rule_set &set = rules_for(rules);
    const int master_side = game % 2 == 0 ? SOUTH : NORTH;
    position p = start_position(stones);
    uint32_t state = 2654435761u * (uint32_t)(game + 1) + 97u * (uint32_t)stones + (uint32_t)rules;
    srand((unsigned)(game + 1));
    for (int opening = 0; opening < 2 && !game_is_done(p, set); ++opening) {
        std::vector<int> legal;
        for (int pit = row_start(p.player); pit < row_start(p.player) + 6; ++pit)
            if (pit_is_legal(p, set, pit))
                legal.push_back(pit);
        play_pit(p, set, legal[next_random(state) % legal.size()], nullptr);
    }
    while (!game_is_done(p, set)) {
        int pit;
        if (p.player == master_side) {
            static const long budget = getenv("MATCH_BUDGET") ? atol(getenv("MATCH_BUDGET")) : MASTER_NODE_BUDGET;
            const master_result r = master_analyse(p, set, budget);
            if (r.nodes > worst_nodes)
                worst_nodes = r.nodes;
            pit = r.pit;
            if (getenv("MATCH_VERBOSE"))
                fprintf(stderr, "game %d master worth %d exact %d depth %d\n", game, r.worth, r.exact, r.depth);
        } else {
            pit = level_ten_pit(p, rules);
        }
        if (!play_pit(p, set, pit, nullptr)) {
            fprintf(stderr, "refused pit %d player %d master %d\n", pit, p.player, master_side);
            for (int i = 0; i < 12; ++i) fprintf(stderr, "%d ", p.pits[i]);
            exit(1);
        }
    }
    count_game(p, set, nullptr);
    if (getenv("MATCH_VERBOSE"))
        fprintf(stderr, "game %d margin %d\n", game, p.store[master_side] - p.store[1 - master_side]);
    return p.store[master_side] - p.store[1 - master_side];
}

// What bench/match.sh counts under callgrind: the master's move in every
// position of the suite, one call of master_analyse each.
__attribute__((noinline)) int master_suite_run(const std::vector<position> &suite,
                                               const std::vector<int32_t> &rules)
{
    int sum = 0;
    for (size_t i = 0; i < suite.size(); ++i)
        sum += master_analyse(suite[i], rules_for(rules[i])).pit;
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "--suite") == 0) {
        // The endgame table is loaded before anything is counted: once per game, not per move.
        int pits[12] = {1};
        int known = 0;
        endgame_worth(AWARI_RULES.endgame_file, pits, &known);
        std::vector<position> suite;
        std::vector<int32_t> rules;
        for (const bench_position &b : bench_suite()) {
            position p = start_position(4);
            for (int i = 0; i < 12; ++i)
                p.pits[i] = b.pits[i];
            p.player = b.player;
            p.seen.clear();
            remember_position(p);
            suite.push_back(p);
            rules.push_back(b.rules);
        }
        const int sum = master_suite_run(suite, rules);
        if (getenv("MATCH_VERBOSE"))
            for (size_t i = 0; i < suite.size(); ++i) {
                const master_result r = master_analyse(suite[i], rules_for(rules[i]));
                fprintf(stderr, "rules=%d depth=%d nodes=%ld worth=%d exact=%d\n", rules[i],
                        r.depth, r.nodes, r.worth, r.exact);
            }
        printf("suite_pits_sum=%d table=%d\n", sum, known);
        return 0;
    }
    const int games = argc > 1 ? atoi(argv[1]) : 100;
    const char *only = argc > 2 ? argv[2] : nullptr; // one rule set's name
    const char *names[RULE_SET_COUNT] = {"awari", "mancala", "oware", "kalah", "kalah_empty_capture"};
    for (int32_t rules = 0; rules < RULE_SET_COUNT; ++rules) {
        const char *name = names[rules];
        if (only && strcmp(only, name) != 0)
            continue;
        for (int stones : {4, 6}) {
            int wins = 0, draws = 0, losses = 0;
            long worst_nodes = 0;
            for (int game = 0; game < games; ++game) {
                const int margin = play_game(rules, stones, game, worst_nodes);
                wins += margin > 0;
                draws += margin == 0;
                losses += margin < 0;
            }
            printf("match rules=%s stones=%d games=%d master_wins=%d draws=%d master_losses=%d "
                   "score=%.3f\n",
                   name, stones, games, wins, draws, losses,
                   (wins + 0.5 * draws) / games);
            fprintf(stderr, "  (most nodes in one master move: %ld)\n", worst_nodes);
            fflush(stdout);
        }
    }
    return 0;
}
