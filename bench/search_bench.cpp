// Compares the game's pruned search with the plain full-width search on a
// fixed suite of positions at levels 1 to 10: nodes, processor seconds, their ratios,
// the positions where the two chose differently (move or coin tosses), and
// the nodes of the minimal tree that any search with the same root scheme
// must visit. At the end it counts the instructions of the engine's run at
// the highest level under callgrind, when valgrind is installed.
//
//   build/bench/search_bench [highest level, 1 to 20, default 10]
//   build/bench/search_bench --engine LEVEL   (only the engine's searches, which
//                                              bench/instructions.sh measures, and its nodes)
//   build/bench/search_bench --signature FILE (the engine's nodes at level 10 against
//                                              the number kept in FILE; fails when they differ)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "../tests/support/search_oracle.h"
#include "bench_suite.h"
#include "cpu/search.h"
#include "cpu/search_position.h"
#include "rules/game_state.h"

namespace {

void set_up(const bench_position &p)
{
    game_state.game_rules = p.rules;
    for (int i = 0; i < 12; ++i)
        game_state.pits[i] = p.pits[i];
    game_state.player = p.player;
    build_search_position(p.pits);
}

unsigned seed_of(size_t position, int32_t level)
{
    return 7919u * (unsigned)position + (unsigned)level;
}

// Seconds of processor time this program has used: other programs running
// on the same machine do not count, as they would in wall-clock time.
double cpu_seconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

long long pushes;
search_push_fn counted_inner_push;

void counted_push()
{
    ++pushes;
    counted_inner_push();
}

// The smallest number of nodes that proves a fact about one node's value:
// that it is at least t, at most t, or exactly t (which needs it to equal t).
// A node that needs no more than itself costs 1; an unprovable fact costs
// UNPROVABLE. The threshold t is seen from the side that made the move.
constexpr long long UNPROVABLE = 1LL << 50;

struct proof_cost {
    int32_t value;
    long long at_least, at_most, exactly;
    long long nodes; // of the full-width subtree
};

long long capped(long long n)
{
    return n < UNPROVABLE ? n : UNPROVABLE;
}

// A fact about a node needs the node itself and: for "the best reply is at
// least u", one reply that is at least u; for "at most u", every reply at
// most u; for "exactly u", one reply exactly u and every other at most u.
// Thresholds pass down negated when the turn passes, unchanged on an extra turn.
proof_cost minimal_proof(const search_hook_table &hooks, int32_t side, int32_t *move,
                         int32_t depth, int32_t t)
{
    hooks.push();
    const int32_t next = hooks.apply(side, move);
    proof_cost cost{};
    int32_t count = 0;
    int32_t **list = depth != 0 ? hooks.generate(next, &count) : nullptr;
    if (depth == 0 || count == 0) {
        const int32_t v = hooks.evaluate(side);
        cost = {v, v >= t ? 1 : UNPROVABLE, v <= t ? 1 : UNPROVABLE,
                v == t ? 1 : UNPROVABLE, 1};
    } else {
        const bool again = next == side;
        const int32_t u = again ? t : -t; // the threshold seen by the replying side
        proof_cost replies[6]; // a position has at most six moves
        int32_t best = SEARCH_LOWEST;
        long long one_at_least = UNPROVABLE, all_at_most = 0, nodes = 1;
        for (int32_t i = 0; i < count; ++i) {
            replies[i] = minimal_proof(hooks, next, list[i], depth - 1, u);
            const proof_cost &r = replies[i];
            if (r.value > best)
                best = r.value;
            if (r.at_least < one_at_least)
                one_at_least = r.at_least;
            all_at_most = capped(all_at_most + r.at_most);
            nodes += r.nodes;
        }
        long long exactly = UNPROVABLE;
        if (best == u)
            for (int32_t i = 0; i < count; ++i)
                if (replies[i].value == u)
                    exactly = std::min(exactly, capped(replies[i].exactly + all_at_most -
                                                       replies[i].at_most));
        const long long best_at_least = capped(1 + one_at_least);
        const long long best_at_most = capped(1 + all_at_most);
        cost.value = again ? best : -best;
        cost.at_least = again ? best_at_least : best_at_most;
        cost.at_most = again ? best_at_most : best_at_least;
        cost.exactly = capped(1 + exactly);
        cost.nodes = nodes;
    }
    hooks.after_move(side, move);
    hooks.pop();
    return cost;
}

struct run_result {
    int32_t move;      // row index chosen, -1 for none
    int next_rand;     // the value of rand right after the search
    double seconds;
    long long nodes;
    long long minimal; // nodes of the minimal tree (full-width search only)
};

// The full-width search, timed; then its nodes and the minimal tree of the
// root scheme: moves in list order, each searched with a window from the best
// value so far less one upward, so a move needs its exact value when it is
// not below that floor and only a proof that it is at most the floor otherwise.
run_result run_oracle(const bench_position &p, int32_t level, unsigned seed)
{
    run_result r{};
    const search_hook_table hooks = game_search_hooks(p.rules);
    int32_t values[6];
    set_up(p);
    srand(seed);
    const double start = cpu_seconds();
    int32_t *move = oracle_best_move(hooks, p.player, level, values);
    r.seconds = cpu_seconds() - start;
    r.move = move ? *move : -1;
    r.next_rand = rand();

    set_up(p);
    int32_t count = 0;
    int32_t **list = hooks.generate(p.player, &count);
    int32_t best = SEARCH_LOWEST;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t floor = best > SEARCH_LOWEST ? best - 1 : SEARCH_LOWEST;
        const bool exact = values[i] > floor;
        const proof_cost cost =
            minimal_proof(hooks, p.player, list[i], level - 1, exact ? values[i] : floor);
        r.minimal += exact ? cost.exactly : cost.at_most;
        r.nodes += cost.nodes;
        if (values[i] > best)
            best = values[i];
    }
    return r;
}

run_result run_engine(const bench_position &p, int32_t level, unsigned seed)
{
    run_result r{};
    search_hook_table hooks = game_search_hooks(p.rules);

    // Timed with the game's own hooks.
    set_up(p);
    srand(seed);
    const double start = cpu_seconds();
    int32_t *move = engine_best_move(hooks, p.player, level);
    r.seconds = cpu_seconds() - start;
    r.move = move ? *move : -1;
    r.next_rand = rand();

    // Counted: every push is one node.
    set_up(p);
    srand(seed);
    counted_inner_push = hooks.push;
    hooks.push = counted_push;
    pushes = 0;
    engine_best_move(hooks, p.player, level);
    r.nodes = pushes;
    return r;
}

// Only the engine's searches of the suite at one level, as the game runs them:
// the part whose instructions bench/instructions.sh counts.
__attribute__((noinline)) void engine_suite_run(const std::vector<bench_position> &suite,
                                                int32_t level)
{
    for (size_t i = 0; i < suite.size(); ++i) {
        set_up(suite[i]);
        srand(seed_of(i, level));
        engine_best_move(game_search_hooks(suite[i].rules), suite[i].player, level);
    }
}

// Instructions of the engine's run at level under callgrind, or -1 when
// valgrind or the script is missing or fails.
long long callgrind_instructions(int32_t level)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || system("command -v valgrind >/dev/null 2>&1") != 0)
        return -1;
    self[length] = '\0';
    const std::string command = std::string("sh '") + MANCALA_BENCH_DIR + "/instructions.sh' '" +
                                self + "' " + std::to_string(level);
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    long long instructions = -1;
    if (fscanf(pipe, "%lld", &instructions) != 1)
        instructions = -1;
    return pclose(pipe) == 0 ? instructions : -1;
}

// The engine's nodes over the whole suite at one level.
long long suite_nodes(const std::vector<bench_position> &suite, int32_t level)
{
    long long nodes = 0;
    for (size_t i = 0; i < suite.size(); ++i)
        nodes += run_engine(suite[i], level, seed_of(i, level)).nodes;
    return nodes;
}

// Like a chess engine's bench: any change to the search's order, pruning or
// table shows up as a different node count, so an unintended one cannot slip by.
int check_signature(const std::vector<bench_position> &suite, const char *path)
{
    constexpr int32_t level = 10;
    long long kept = -1;
    FILE *file = fopen(path, "r");
    if (!file || fscanf(file, "%lld", &kept) != 1) {
        fprintf(stderr, "cannot read a node count from %s\n", path);
        if (file)
            fclose(file);
        return 2;
    }
    fclose(file);
    const long long nodes = suite_nodes(suite, level);
    if (nodes != kept) {
        fprintf(stderr,
                "bench signature: the level-%d search of the benchmark suite visited %lld nodes, "
                "%s expects %lld.\n"
                "If the search was meant to change, write %lld in %s.\n",
                level, nodes, path, kept, nodes, path);
        return 1;
    }
    printf("bench signature: level %d, %lld nodes, as expected\n", level, nodes);
    return 0;
}

int32_t parse_level(const char *text)
{
    const int32_t level = atoi(text);
    // The compact board keeps one record per ply: deeper searches would run off its stack.
    if (level < 1 || level >= SEARCH_FRAMES) {
        fprintf(stderr, "level must lie between 1 and %d\n", SEARCH_FRAMES - 1);
        exit(2);
    }
    return level;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<bench_position> suite = bench_suite();
    if (argc > 2 && strcmp(argv[1], "--engine") == 0) {
        const int32_t level = parse_level(argv[2]);
        const double start = cpu_seconds();
        engine_suite_run(suite, level);
        const double seconds = cpu_seconds() - start;
        printf("level=%d engine_nodes=%lld engine_s=%.4f\n", level, suite_nodes(suite, level),
               seconds);
        return 0;
    }
    if (argc > 2 && strcmp(argv[1], "--signature") == 0)
        return check_signature(suite, argv[2]);
    const int32_t top = argc > 1 ? parse_level(argv[1]) : 10;
    printf("positions=%zu (start and mid-game, Awari and Mancala)\n", suite.size());
    printf("%5s %14s %10s %12s %10s %10s %10s %10s %10s\n", "level", "oracle_nodes", "oracle_s",
           "engine_nodes", "engine_s", "node_ratio", "time_ratio", "mismatch", "minimal");
    double node_ratio = 0, time_ratio = 0;
    int mismatches = 0;
    for (int32_t level = 1; level <= top; ++level) {
        long long oracle_nodes = 0, engine_nodes = 0, minimal_nodes = 0;
        double oracle_s = 0, engine_s = 0;
        mismatches = 0;
        for (size_t i = 0; i < suite.size(); ++i) {
            const unsigned seed = seed_of(i, level);
            const run_result o = run_oracle(suite[i], level, seed);
            const run_result e = run_engine(suite[i], level, seed);
            oracle_nodes += o.nodes;
            minimal_nodes += o.minimal;
            engine_nodes += e.nodes;
            oracle_s += o.seconds;
            engine_s += e.seconds;
            if (o.move != e.move || o.next_rand != e.next_rand)
                ++mismatches;
        }
        node_ratio = (double)oracle_nodes / (double)engine_nodes;
        time_ratio = engine_s > 0 ? oracle_s / engine_s : 0;
        printf("%5d %14lld %10.4f %12lld %10.4f %10.2f %10.2f %10d %10lld\n", level,
               oracle_nodes, oracle_s, engine_nodes, engine_s, node_ratio, time_ratio,
               mismatches, minimal_nodes);
        fflush(stdout);
    }
    const long long instructions = callgrind_instructions(top);
    printf("summary level=%d node_ratio=%.2f time_ratio=%.2f mismatches=%d instructions=", top,
           node_ratio, time_ratio, mismatches);
    if (instructions >= 0)
        printf("%lld\n", instructions);
    else
        printf("unknown\n");
    return mismatches == 0 ? 0 : 1;
}
