#include "cpu/search.h"

#include <cstdlib>

search_hook_table search_hooks;

int32_t search_value(int32_t side, int32_t *move, int32_t depth)
{
    // Values never lie outside [SEARCH_LOWEST, SEARCH_HIGHEST], so a result
    // at either edge of the full window is exact too.
    return search_value_window(side, move, depth, SEARCH_LOWEST, SEARCH_HIGHEST);
}

int32_t search_value_window(int32_t side, int32_t *move, int32_t depth, int32_t alpha,
                            int32_t beta)
{
    search_hooks.push();
    const int32_t next = search_hooks.apply(side, move);
    int32_t value;
    int32_t count = 0;
    int32_t **list = nullptr;
    if (depth != 0)
        list = search_hooks.generate(next, &count);
    if (depth == 0 || count == 0) {
        // Depth used up, or the side to move is stuck: worth for the mover.
        value = search_hooks.evaluate(side);
    } else {
        // The window seen from the side that replies; an extra turn keeps it.
        const bool again = next == side;
        const int32_t low = again ? alpha : -beta;
        const int32_t high = again ? beta : -alpha;
        int32_t best = SEARCH_LOWEST;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t floor = best > low ? best : low;
            const int32_t v = search_value_window(next, list[i], depth - 1, floor, high);
            if (v > best) {
                best = v;
                if (best >= high)
                    break;
            }
        }
        value = again ? best : -best;
    }
    search_hooks.after_move(side, move);
    search_hooks.pop();
    return value;
}

int32_t *search_best_move(search_push_fn push, search_pop_fn pop, search_generate_fn generate,
                          search_apply_fn apply, search_after_move_fn after_move,
                          search_evaluate_fn evaluate, int32_t side, int32_t depth)
{
    search_hooks = {push, pop, generate, apply, after_move, evaluate};
    int32_t count = 0;
    int32_t **list = search_hooks.generate(side, &count);
    if (count <= 0)
        return nullptr;

    int32_t best = SEARCH_LOWEST;
    int32_t *chosen = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        // Each move only has to come out greater than, equal to or below the
        // best so far; its exact value matters only when it is not below.
        const int32_t floor = best > SEARCH_LOWEST ? best - 1 : SEARCH_LOWEST;
        const int32_t v = search_value_window(side, list[i], depth - 1, floor, SEARCH_HIGHEST);
        if (v > floor) {
            if (v > best) {
                chosen = list[i];
                best = v;
            } else if (rand() & 1) {
                chosen = list[i];
            }
        } else if (floor == best) {
            // Nothing lies below SEARCH_LOWEST: a value at most there ties with it.
            if (rand() & 1)
                chosen = list[i];
        }
    }
    return chosen;
}
