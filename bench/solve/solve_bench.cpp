// Solves start positions exactly with the master's search, given all the
// nodes and a large table: one line each, the worth for the first player.
//
//   solve_bench RULES STONES [TABLE_BITS [ENDGAME_STONES]]
//     RULES: awari, mancala, oware, kalah, kalah_empty_capture; ENDGAME_STONES:
//     where the rules allow, every position with up to that many stones on the
//     board solved exactly in memory as the search meets it (default 0: none)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "cpu/endgame_table.h"
#include "cpu/master.h"
#include "rules/position.h"
#include "rules/rule_set.h"

namespace {

struct named_rules {
    const char *name;
    int number;
    const char *shown; // "rules=... empty_capture=..." as the line tells it
};

const named_rules NAMES[] = {
    {"awari", 0, "rules=awari"},
    {"mancala", 1, "rules=mancala"},
    {"oware", 2, "rules=oware"},
    {"kalah", 3, "rules=kalah"},
    {"kalah_empty_capture", 4, "rules=kalah"},
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: solve_bench RULES STONES [TABLE_BITS [ENDGAME_STONES]]\n");
        return 2;
    }
    const named_rules *chosen = nullptr;
    for (const named_rules &n : NAMES)
        if (std::strcmp(argv[1], n.name) == 0)
            chosen = &n;
    const int stones = std::atoi(argv[2]);
    const int bits = argc > 3 ? std::atoi(argv[3]) : 24;
    const int endgame_stones = argc > 4 ? std::atoi(argv[4]) : 0;
    if (!chosen || stones < 1 || stones > 8 || bits < 10 || bits > 30 || endgame_stones < 0 ||
        endgame_stones > RANK_STONES) {
        std::fprintf(stderr, "solve_bench: unknown rules, stones or table sizes\n");
        return 2;
    }
    const rule_set &rules = RULE_SETS[chosen->number];
    const position start = start_position(stones);
    const std::clock_t began = std::clock();
    const master_result r =
        master_analyse_with_table(start, rules, std::numeric_limits<long>::max(), bits, true,
                                  endgame_stones);
    const double seconds = (double)(std::clock() - began) / CLOCKS_PER_SEC;
    std::printf("solve %s stones=%d", chosen->shown, stones);
    if (rules.sows_own_store)
        std::printf(" empty_capture=%d", rules.empty_capture);
    std::printf(" value=%+d nodes=%ld seconds=%.1f%s\n", r.worth, r.nodes, seconds,
                r.exact ? "" : " (not proven)");
    return r.exact ? 0 : 1;
}
