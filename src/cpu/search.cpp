#include "cpu/search.h"

#include <cstdlib>
#include <cstring>

search_hook_table search_hooks;

// Every search below the root is a test against a threshold: is the worth
// at least gamma? The answer is fail-soft: a result of at least gamma is a
// lower bound of the worth, a result below gamma an upper bound. Exact
// values come from a few such tests in a row (see exact_or_below), each a
// small proof, and the table of searched positions lets each test reuse
// what the earlier ones found.

namespace {

// Positions already tested in this search, by key, side to move and plies
// left: a bound of the best reply's worth (less what was banked), and the
// reply that refuted the test, as its place in the ordered list.
struct table_entry {
    uint64_t words[2];
    int32_t value;
    uint8_t depth;
    uint8_t side;
    uint8_t lower; // value is a lower bound (else an upper bound)
    uint8_t best;
    uint8_t generation;
};

const int TABLE_BITS = 11;

// Shallow positions are many and cheap to search again: only positions with
// at least this many plies left go into the table, and only these are ordered.
const int32_t TABLE_DEPTH = 3;
const int32_t ORDER_DEPTH = 3;
// Positions one ply from the leaves are never stored.
enum { TABLE_DEPTH_AT_LEAST_TWO = sizeof(char[TABLE_DEPTH >= 2 ? 1 : -1]) };

const int KILLER_DEPTHS = 64;

// What the search remembers from test to test. The table comes last, so
// the small fields sit near the record's start, where a processor with short
// address offsets reaches them directly.
struct search_memory {
    // Whether the last test_move to return evaluated its position: its result
    // is then the exact worth, whatever gamma was.
    bool evaluated;
    uint8_t generation; // table entries of other generations are empty
    // By plies left: the place in its list of the reply that last refuted a
    // test there. Neighbouring positions often share their refutation.
    int32_t killer[KILLER_DEPTHS];
    table_entry table[1 << TABLE_BITS];
};

search_memory memory;

// Every entry of an earlier search is forgotten: the hooks may have changed.
void new_search()
{
    for (int i = 0; i < KILLER_DEPTHS; ++i)
        memory.killer[i] = 0;
    if (++memory.generation == 0) {
        std::memset(memory.table, 0, sizeof memory.table);
        memory.generation = 1;
    }
}

table_entry &entry_of(const search_key &key, int32_t side, int32_t depth)
{
    uint64_t h = key.words[0] * 0x9e3779b97f4a7c15ull;
    h ^= (key.words[1] + (uint64_t)(depth * 2 + side)) * 0xc2b2ae3d27d4eb4full;
    return memory.table[h >> (64 - TABLE_BITS)];
}

int32_t test_move(int32_t side, int32_t *move, int32_t depth, int32_t gamma);

// The best worth, for side, of the count listed replies searched depth - 1
// plies further, tested against gamma: the first reply that reaches it ends
// the test.
int32_t test_replies(int32_t side, int32_t **list, int32_t count, int32_t depth, int32_t gamma)
{
    table_entry *entry = NULL;
    search_key key;
    int32_t banked = 0;
    int32_t first = 0;
    if (search_hooks.key && depth >= TABLE_DEPTH) {
        banked = search_hooks.key(side, &key);
        entry = &entry_of(key, side, depth);
        if (entry->generation == memory.generation && entry->words[0] == key.words[0] &&
            entry->words[1] == key.words[1] && entry->depth == depth && entry->side == side) {
            const int64_t v = (int64_t)entry->value + banked;
            if (entry->lower ? v >= gamma : v < gamma)
                return (int32_t)v;
            if (entry->best < count)
                first = entry->best;
        }
    }
    if (search_hooks.order && depth >= ORDER_DEPTH)
        search_hooks.order(side, list, count);

    int32_t best = SEARCH_LOWEST;
    if (depth == 1) {
        // Every reply is a leaf.
        for (int32_t i = 0; i < count; ++i) {
            search_hooks.push();
            search_hooks.apply(side, list[i]);
            const int32_t v = search_hooks.evaluate(side);
            search_hooks.after_move(side, list[i]);
            search_hooks.pop();
            if (v > best) {
                best = v;
                if (best >= gamma)
                    break;
            }
        }
        return best;
    }

    // The table's reply first, then the killer, then the others in list order.
    int32_t &killer_here = memory.killer[depth < KILLER_DEPTHS ? depth : KILLER_DEPTHS - 1];
    const int32_t second = killer_here < count && killer_here != first ? killer_here : -1;
    int32_t refutation = -1;
    int32_t rest = 0;
    for (int32_t j = 0; j < count; ++j) {
        int32_t i;
        if (j == 0) {
            i = first;
        } else if (j == 1 && second >= 0) {
            i = second;
        } else {
            while (rest == first || rest == second)
                ++rest;
            i = rest++;
        }
        const int32_t v = test_move(side, list[i], depth - 1, gamma);
        if (v > best) {
            best = v;
            if (best >= gamma) {
                refutation = i;
                killer_here = i;
                break;
            }
        }
    }

    // Kept without what was banked, when that fits (it always does in play).
    const int64_t relative = (int64_t)best - banked;
    if (entry && relative >= SEARCH_LOWEST && relative <= SEARCH_HIGHEST) {
        const bool same = entry->generation == memory.generation &&
                          entry->words[0] == key.words[0] && entry->words[1] == key.words[1] &&
                          entry->depth == depth && entry->side == side;
        entry->words[0] = key.words[0];
        entry->words[1] = key.words[1];
        entry->value = (int32_t)relative;
        entry->depth = (uint8_t)depth;
        entry->side = (uint8_t)side;
        entry->lower = refutation >= 0;
        // When every reply failed, the earlier refutation is still the best guess.
        if (refutation >= 0 || !same)
            entry->best = (uint8_t)(refutation >= 0 ? refutation : first);
        entry->generation = memory.generation;
    }
    return best;
}

// The worth, for side, of playing move and searching depth further plies,
// tested against gamma.
int32_t test_move(int32_t side, int32_t *move, int32_t depth, int32_t gamma)
{
    search_hooks.push();
    const int32_t next = search_hooks.apply(side, move);
    int32_t value;
    int32_t count = 0;
    int32_t **list = NULL;
    if (depth != 0)
        list = search_hooks.generate(next, &count);
    if (depth == 0 || count == 0) {
        // Depth used up, or the side to move is stuck: worth for the mover.
        value = search_hooks.evaluate(side);
        memory.evaluated = true;
    } else {
        // An extra turn: the replies are the mover's own. Otherwise at least
        // gamma for side is below 1 - gamma for the replying side.
        value = next == side ? test_replies(next, list, count, depth, gamma)
                             : -test_replies(next, list, count, depth, 1 - gamma);
        memory.evaluated = false;
    }
    search_hooks.after_move(side, move);
    search_hooks.pop();
    return value;
}

// The worth of move to side: exact when above floor, else a bound at most
// floor. First a test against the floor (or, with no floor, against 0),
// then tests one step further at a time in the direction the worth lies,
// until one fails; fail-soft results may skip steps.
int32_t exact_or_below(int32_t side, int32_t *move, int32_t depth, int32_t floor)
{
    const int32_t gamma = floor > SEARCH_LOWEST ? floor + 1 : 0;
    const int32_t v = test_move(side, move, depth, gamma);
    if (memory.evaluated)
        return v;
    if (v < gamma) {
        if (floor > SEARCH_LOWEST)
            return v;
        int32_t upper = v;
        while (upper > SEARCH_LOWEST) {
            const int32_t w = test_move(side, move, depth, upper);
            if (w >= upper)
                break;
            upper = w;
        }
        return upper;
    }
    int32_t lower = v;
    while (lower < SEARCH_HIGHEST) {
        const int32_t w = test_move(side, move, depth, lower + 1);
        if (w <= lower)
            break;
        lower = w;
    }
    return lower;
}

} // namespace

int32_t search_value(int32_t side, int32_t *move, int32_t depth)
{
    new_search();
    return exact_or_below(side, move, depth, SEARCH_LOWEST);
}

int32_t *search_best_move(const search_hook_table &hooks, int32_t side, int32_t depth)
{
    search_hooks = hooks;
    new_search();
    int32_t count = 0;
    int32_t **list = search_hooks.generate(side, &count);
    if (count <= 0)
        return NULL;

    int32_t best = SEARCH_LOWEST;
    int32_t *chosen = NULL;
    for (int32_t i = 0; i < count; ++i) {
        // Each move only has to come out greater than, equal to or below the
        // best so far; its exact value matters only when it is not below.
        const int32_t floor = best > SEARCH_LOWEST ? best - 1 : SEARCH_LOWEST;
        const int32_t v = exact_or_below(side, list[i], depth - 1, floor);
        if (v > best) {
            chosen = list[i];
            best = v;
        } else if (v == best && (rand() & 1)) {
            // Only an exact value can equal the best: a bound lies below it.
            chosen = list[i];
        }
    }
    return chosen;
}

int32_t *search_best_move(search_push_fn push, search_pop_fn pop, search_generate_fn generate,
                          search_apply_fn apply, search_after_move_fn after_move,
                          search_evaluate_fn evaluate, int32_t side, int32_t depth)
{
    const search_hook_table hooks = {push, pop, generate, apply, after_move, evaluate,
                                     NULL, NULL};
    return search_best_move(hooks, side, depth);
}
