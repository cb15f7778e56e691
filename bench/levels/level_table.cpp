// Each level against the next one up (level 10 against the master), whole
// games under the live rules as the game plays them, the repetition rule on,
// each opened with two seeded random moves, the sides alternating from game
// to game; the coin tosses of the levels are seeded per game, so the table
// is the same on every run. Writes the table the options show beside the
// level, as C++ source.
//
//   level_table GAMES FILE     (bench/level_table.sh runs it)
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "../bench_play.h"

namespace {

constexpr int STONES = 4;

// The pit `level` plays: the master's, or a level's.
int pit_of_level(const position &p, int32_t rules, int level)
{
    if (level == LEVEL_MASTER)
        return master_analyse(p, rules_for(rules)).pit;
    return level_pit(p, rules, level);
}

// The lower level's store less the higher's at the end of one game.
int play_game(int32_t rules, int lower, int game)
{
    const rule_set &set = rules_for(rules);
    const int lower_side = game % 2 == 0 ? SOUTH : NORTH;
    position p = start_position(STONES);
    uint32_t state = 2654435761u * (uint32_t)(game + 1) + 31u * (uint32_t)lower + (uint32_t)rules;
    srand((unsigned)(game + 1));
    play_random_opening(p, set, state);
    while (!game_is_done(p, set)) {
        const int level = p.player == lower_side ? lower : lower + 1;
        play_pit(p, set, pit_of_level(p, rules, level), nullptr);
    }
    count_game(p, set, nullptr);
    return p.store[lower_side] - p.store[1 - lower_side];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: level_table GAMES FILE\n");
        return 2;
    }
    const int games = atoi(argv[1]);
    // score[rules][level]: level's points per thousand games against level + 1.
    int score[RULE_SET_COUNT][LEVEL_MASTER + 1] = {};
    for (int32_t rules = 0; rules < RULE_SET_COUNT; ++rules)
        for (int lower = LEVEL_LOWEST; lower < LEVEL_MASTER; ++lower) {
            int points = 0; // two a win, one a draw
            for (int game = 0; game < games; ++game) {
                const int margin = play_game(rules, lower, game);
                points += margin > 0 ? 2 : margin == 0 ? 1 : 0;
            }
            score[rules][lower] = (points * 1000 + games) / (2 * games);
            fprintf(stderr, "%s level %d against %d: %d/1000\n", rules_for(rules).name, lower,
                    lower + 1, score[rules][lower]);
        }
    FILE *out = fopen(argv[2], "w");
    if (!out)
        return 1;
    fprintf(out, "// Made by bench/level_table.sh (%d games a pair of levels, %d stones); do not edit.\n",
            games, STONES);
    fprintf(out, "#include \"ui/level_strength.h\"\n\n");
    fprintf(out, "const int LEVEL_TABLE_GAMES = %d;\n\n", games);
    fprintf(out, "const int LEVEL_SCORE_AGAINST_NEXT[RULE_SET_COUNT][LEVEL_MASTER + 1] = {\n");
    for (int rules = 0; rules < RULE_SET_COUNT; ++rules) {
        fprintf(out, "    {");
        for (int level = 0; level <= LEVEL_MASTER; ++level)
            fprintf(out, "%s%d", level ? ", " : "", score[rules][level]);
        fprintf(out, "}, // %s\n", rules_for(rules).name);
    }
    fprintf(out, "};\n");
    return fclose(out) == 0 ? 0 : 1;
}
