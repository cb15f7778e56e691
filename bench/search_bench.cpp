// Compares the game's pruned search with the plain full-width search on a
// fixed suite of positions at levels 1 to 10: nodes, seconds, their ratios,
// and the positions where the two chose differently (move or coin tosses).
//
//   build/bench/search_bench [highest level, 1 to 20, default 10]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../tests/support/search_oracle.h"
#include "cpu/search.h"
#include "cpu/search_position.h"
#include "rules/game_state.h"

namespace {

struct bench_position {
    int32_t rules;
    int32_t pits[12];
    int32_t player;
};

std::vector<bench_position> bench_suite()
{
    std::vector<bench_position> suite;
    for (int32_t rules : {RULES_AWARI, RULES_MANCALA}) {
        for (int32_t stones = 4; stones <= 8; ++stones) {
            game_state.game_rules = rules;
            game_state.init_stones = stones;
            new_game();
            bench_position p{rules, {}, game_state.player};
            for (int i = 0; i < 12; ++i)
                p.pits[i] = game_state.pits[i];
            suite.push_back(p);
        }
        // Mid-game positions, fixed by their seeds: 24 per rule set.
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            const int32_t stones = 4 + (int32_t)(seed % 5);
            const int32_t plies = 6 + (int32_t)(seed * 7 % 25);
            play_random_position(rules, stones, plies, seed + 1000u * (uint32_t)rules);
            bench_position p{rules, {}, game_state.player};
            for (int i = 0; i < 12; ++i)
                p.pits[i] = game_state.pits[i];
            suite.push_back(p);
        }
    }
    return suite;
}

void set_up(const bench_position &p)
{
    game_state.game_rules = p.rules;
    for (int i = 0; i < 12; ++i)
        game_state.pits[i] = p.pits[i];
    game_state.player = p.player;
    build_search_position();
}

long long pushes;
search_push_fn counted_inner_push;

void counted_push()
{
    ++pushes;
    counted_inner_push();
}

struct run_result {
    int32_t move;      // row index chosen, -1 for none
    int next_rand;     // the value of rand right after the search
    double seconds;
    long long nodes;
};

using search_fn = int32_t *(*)(const search_hook_table &, int32_t, int32_t);

run_result run_one(search_fn search, const bench_position &p, int32_t level, unsigned seed)
{
    run_result r{};
    search_hook_table hooks = game_search_hooks(p.rules);

    // Timed with the game's own hooks.
    set_up(p);
    srand(seed);
    auto start = std::chrono::steady_clock::now();
    int32_t *move = search(hooks, p.player, level);
    auto stop = std::chrono::steady_clock::now();
    r.seconds = std::chrono::duration<double>(stop - start).count();
    r.move = move ? *move : -1;
    r.next_rand = rand();

    // Counted: every push is one node.
    set_up(p);
    srand(seed);
    counted_inner_push = hooks.push;
    hooks.push = counted_push;
    pushes = 0;
    search(hooks, p.player, level);
    r.nodes = pushes;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    const int32_t top = argc > 1 ? atoi(argv[1]) : 10;
    // The compact board keeps one record per ply: deeper searches would run off its stack.
    if (top < 1 || top >= SEARCH_FRAMES) {
        fprintf(stderr, "highest level must lie between 1 and %d\n", SEARCH_FRAMES - 1);
        return 2;
    }
    const std::vector<bench_position> suite = bench_suite();
    printf("positions=%zu (start and mid-game, Awari and Mancala)\n", suite.size());
    printf("%5s %14s %10s %12s %10s %10s %10s %10s\n", "level", "oracle_nodes", "oracle_s",
           "engine_nodes", "engine_s", "node_ratio", "time_ratio", "mismatch");
    double node_ratio = 0, time_ratio = 0;
    int mismatches = 0;
    for (int32_t level = 1; level <= top; ++level) {
        long long oracle_nodes = 0, engine_nodes = 0;
        double oracle_s = 0, engine_s = 0;
        mismatches = 0;
        for (size_t i = 0; i < suite.size(); ++i) {
            const unsigned seed = 7919u * (unsigned)i + (unsigned)level;
            const run_result o = run_one(oracle_best_move, suite[i], level, seed);
            const run_result e = run_one(engine_best_move, suite[i], level, seed);
            oracle_nodes += o.nodes;
            engine_nodes += e.nodes;
            oracle_s += o.seconds;
            engine_s += e.seconds;
            if (o.move != e.move || o.next_rand != e.next_rand)
                ++mismatches;
        }
        node_ratio = (double)oracle_nodes / (double)engine_nodes;
        time_ratio = engine_s > 0 ? oracle_s / engine_s : 0;
        printf("%5d %14lld %10.4f %12lld %10.4f %10.2f %10.2f %10d\n", level, oracle_nodes,
               oracle_s, engine_nodes, engine_s, node_ratio, time_ratio, mismatches);
        fflush(stdout);
    }
    printf("summary level=%d node_ratio=%.2f time_ratio=%.2f mismatches=%d\n", top, node_ratio,
           time_ratio, mismatches);
    return mismatches == 0 ? 0 : 1;
}
