// The master against level 10: whole games under the live rules, the
// repetition rule on, in pairs: each opening (two seeded random moves, and
// the seed of level 10's coin tosses) is played twice, the master South in
// the first game and North in the second, so that an opening that decides
// the game for one side counts once for the master and once against it. One
// line per rule set and stone count.
//
//   match_bench [GAMES per line, default 100, even]
//               [awari|mancala|oware|kalah|kalah_empty_capture] [STONES]
//   match_bench --suite   (the master's move in every position of the
//                          benchmark suite, which bench/match.sh counts)
//   match_bench --worths-suite   (every legal pit's worth in each of them,
//                          which bench/worths_cost.sh counts)
//   match_bench --signature FILE   (the master's nodes, pits and worths over
//                          the suite against what FILE keeps; fails when
//                          they differ)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../bench_play.h"
#include "../bench_suite.h"
#include "cpu/cpu_turn.h"
#include "cpu/endgame_table.h"
#include "cpu/master.h"
#include "rules/game_state.h"
#include "rules/position.h"

namespace {

// The master's store less level 10's at the end of one game: the opening of
// pair `pair`, the master playing `master_side`.
int play_game(int32_t rules, int stones, int pair, int master_side, long &worst_nodes)
{
    const rule_set &set = rules_for(rules);
    position p = start_position(stones);
    uint32_t state = 2654435761u * (uint32_t)(pair + 1) + 97u * (uint32_t)stones + (uint32_t)rules;
    srand((unsigned)(pair + 1));
    play_random_opening(p, set, state);
    while (!game_is_done(p, set)) {
        int pit;
        if (p.player == master_side) {
            static const long budget = getenv("MATCH_BUDGET") ? atol(getenv("MATCH_BUDGET")) : MASTER_NODE_BUDGET;
            const master_result r = master_analyse(p, set, budget);
            if (r.nodes > worst_nodes)
                worst_nodes = r.nodes;
            pit = r.pit;
            if (getenv("MATCH_VERBOSE"))
                fprintf(stderr, "pair %d master worth %d exact %d depth %d\n", pair, r.worth, r.exact, r.depth);
        } else {
            pit = level_pit(p, rules, 10);
        }
        if (!play_pit(p, set, pit, nullptr)) {
            fprintf(stderr, "refused pit %d player %d master %d\n", pit, p.player, master_side);
            for (int i = 0; i < 12; ++i) fprintf(stderr, "%d ", p.pits[i]);
            exit(1);
        }
    }
    count_game(p, set, nullptr);
    if (getenv("MATCH_VERBOSE"))
        fprintf(stderr, "pair %d side %d margin %d\n", pair, master_side,
                p.store[master_side] - p.store[1 - master_side]);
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

// What bench/worths_cost.sh counts: every legal pit's worth in every position
// of the suite, one call of master_analyse_pits each.
__attribute__((noinline)) long worths_suite_run(const std::vector<position> &suite,
                                                const std::vector<int32_t> &rules)
{
    long sum = 0;
    for (size_t i = 0; i < suite.size(); ++i)
        sum += master_analyse_pits(suite[i], rules_for(rules[i])).nodes;
    return sum;
}

std::vector<position> suite_positions(std::vector<int32_t> &rules)
{
    std::vector<position> suite;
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
    return suite;
}

// The master's play over the suite at its budget: the nodes it visits, and
// every pit, worth, proof and depth folded into a checksum (FNV-1a), so that
// a change of its choices shows even where the nodes stay at the budget.
int check_signature(const char *path)
{
    std::vector<int32_t> rules;
    const std::vector<position> suite = suite_positions(rules);
    long long nodes = 0;
    uint64_t play = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < suite.size(); ++i) {
        const master_result r = master_analyse(suite[i], rules_for(rules[i]));
        nodes += r.nodes;
        for (int value : {r.pit, r.worth, r.exact, r.depth})
            play = (play ^ (uint64_t)(uint32_t)value) * 0x100000001b3ull;
    }
    char line[80];
    snprintf(line, sizeof line, "master_nodes=%lld play=%016llx", nodes, (unsigned long long)play);
    char kept[80] = "";
    FILE *file = fopen(path, "r");
    if (!file || !fgets(kept, sizeof kept, file)) {
        fprintf(stderr, "cannot read the master's signature from %s\n", path);
        if (file)
            fclose(file);
        return 2;
    }
    fclose(file);
    kept[strcspn(kept, "\n")] = '\0';
    if (strcmp(kept, line) != 0) {
        fprintf(stderr,
                "master signature: the master's play over the benchmark suite gives\n  %s\n"
                "%s expects\n  %s\nIf its play was meant to change, write the first line in %s.\n",
                line, path, kept, path);
        return 1;
    }
    printf("master signature: %s, as expected\n", line);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool worths = argc > 1 && strcmp(argv[1], "--worths-suite") == 0;
    if (argc > 1 && (strcmp(argv[1], "--suite") == 0 || worths)) {
        // The endgame table is loaded before anything is counted: once per game, not per move.
        int pits[12] = {1};
        const int known = endgame_look_up(AWARI_RULES.endgame_file, AWARI_TABLE, pits, 0, 0).known;
        std::vector<int32_t> rules;
        const std::vector<position> suite = suite_positions(rules);
        if (worths) {
            printf("worths_nodes=%ld table=%d\n", worths_suite_run(suite, rules), known);
            return 0;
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
    if (argc > 2 && strcmp(argv[1], "--signature") == 0) {
        // Without its table the master would play Awari otherwise: refuse to compare.
        int pits[12] = {1};
        if (!endgame_look_up(AWARI_RULES.endgame_file, AWARI_TABLE, pits, 0, 0).known) {
            fprintf(stderr, "no endgame table at %s\n", AWARI_RULES.endgame_file);
            return 2;
        }
        return check_signature(argv[2]);
    }
    const int games = argc > 1 ? atoi(argv[1]) / 2 * 2 : 100;
    const char *only = argc > 2 ? argv[2] : nullptr; // one rule set's name
    const int only_stones = argc > 3 ? atoi(argv[3]) : 0;
    const char *names[RULE_SET_COUNT] = {"awari", "mancala", "oware", "kalah", "kalah_empty_capture"};
    for (int32_t rules = 0; rules < RULE_SET_COUNT; ++rules) {
        const char *name = names[rules];
        if (only && strcmp(only, name) != 0)
            continue;
        for (int stones : {4, 6}) {
            if (only_stones && stones != only_stones)
                continue;
            int wins = 0, draws = 0, losses = 0, lost_both = 0;
            long worst_nodes = 0;
            for (int pair = 0; pair < games / 2; ++pair) {
                int lost = 0;
                for (int master_side : {SOUTH, NORTH}) {
                    const int margin = play_game(rules, stones, pair, master_side, worst_nodes);
                    wins += margin > 0;
                    draws += margin == 0;
                    losses += margin < 0;
                    lost += margin < 0;
                }
                lost_both += lost == 2;
            }
            printf("match rules=%s stones=%d games=%d master_wins=%d draws=%d master_losses=%d "
                   "score=%.3f pairs_lost_both=%d\n",
                   name, stones, games, wins, draws, losses,
                   (wins + 0.5 * draws) / games, lost_both);
            fprintf(stderr, "  (most nodes in one master move: %ld)\n", worst_nodes);
            fflush(stdout);
        }
    }
    return 0;
}
