#include "cpu/search_position.h"

#include <cassert>
#include <cstring>

#include "cpu/search.h"
#include "rules/game_state.h"

search_position search_stack[SEARCH_FRAMES];
int32_t search_depth;
int32_t move_slots[SEARCH_FRAMES][6];
int32_t *move_lists[SEARCH_FRAMES][6];

namespace {

inline int8_t *current_counts()
{
    return search_stack[search_depth].counts;
}

} // namespace

void build_search_position()
{
    for (int d = 0; d < SEARCH_FRAMES; ++d)
        for (int j = 0; j < 6; ++j)
            move_lists[d][j] = &move_slots[d][j];
    search_depth = 0;

    // The counts are 8-bit: the stones in play must fit.
    int32_t stones = 0;
    for (int32_t pit : game_state.pits) {
        assert(pit >= 0);
        stones += pit;
    }
    assert(stones <= 127);
    (void)stones;

    int8_t *c = search_stack[0].counts;
    for (int k = 0; k < 6; ++k) {
        c[k] = (int8_t)game_state.pits[5 - k];
        c[6 + k] = (int8_t)game_state.pits[11 - k];
    }
    // Live stores stay out: values count only what the searched line wins.
    c[SEARCH_STORE + SOUTH] = 0;
    c[SEARCH_STORE + NORTH] = 0;
}

int32_t *run_search(int32_t side, int32_t depth)
{
    // Record d holds the position d plies deep, and there are 21 of them.
    assert(depth >= 1 && depth < SEARCH_FRAMES);
    search_apply_fn apply = game_state.game_rules == RULES_AWARI ? sow_awari : sow_mancala;
    return search_best_move(push_position, pop_position, generate_moves, apply, ignore_move,
                            evaluate_position, side, depth);
}

void push_position()
{
    ++search_depth;
    search_stack[search_depth] = search_stack[search_depth - 1];
}

void pop_position()
{
    --search_depth;
}

int32_t **generate_moves(int32_t side, int32_t *count)
{
    const int8_t *row = current_counts() + 6 * side;
    int32_t *slots = move_slots[search_depth];
    int32_t n = 0;
    for (int32_t k = 0; k < 6; ++k)
        if (row[k] != 0)
            slots[n++] = k;
    *count = n;
    return n > 0 ? move_lists[search_depth] : nullptr;
}

int32_t sow_awari(int32_t side, int32_t *move)
{
    int8_t *c = current_counts();
    const int32_t k0 = *move;
    const int32_t other = 1 - side;
    int32_t n = c[6 * side + k0];
    c[6 * side + k0] = 0;

    if (n <= k0) {
        // Stays in the mover's own row: no capture.
        for (int32_t index = k0 - 1; index >= k0 - n; --index)
            ++c[6 * side + index];
        return other;
    }

    int32_t row = side;
    int32_t index = k0;
    while (n > 0) {
        if (--index < 0) {
            row = 1 - row;
            index = 5;
        }
        if (row == side && index == k0)
            continue; // the origin never receives a stone
        ++c[6 * row + index];
        --n;
    }
    if (row == side)
        return other;

    // Back along the sowing path, never past the opponent's row.
    int8_t *opponent = c + 6 * other;
    while (index <= 5 && (opponent[index] == 2 || opponent[index] == 3)) {
        c[SEARCH_STORE + side] = (int8_t)(c[SEARCH_STORE + side] + opponent[index]);
        opponent[index] = 0;
        ++index;
    }
    return other;
}

int32_t sow_mancala(int32_t side, int32_t *move)
{
    int8_t *c = current_counts();
    const int32_t k0 = *move;
    const int32_t other = 1 - side;
    int32_t n = c[6 * side + k0];
    c[6 * side + k0] = 0;

    int32_t row = side;
    int32_t index = k0;
    for (;;) {
        if (--index >= 0) {
            ++c[6 * row + index];
            if (--n == 0)
                break;
            continue;
        }
        index = 5;
        if (row == side) {
            // The mover's store lies between its row and the opponent's.
            ++c[SEARCH_STORE + side];
            if (--n == 0)
                return side;
        }
        row = 1 - row;
        ++c[6 * row + 5];
        if (--n == 0)
            break;
    }

    if (row != side || c[6 * side + index] != 1)
        return other;
    int8_t &facing = c[6 * other + 5 - index];
    if (facing == 0)
        return other;
    c[SEARCH_STORE + side] = (int8_t)(c[SEARCH_STORE + side] + facing + 1);
    facing = 0;
    c[6 * side + index] = 0;
    return other;
}

void ignore_move(int32_t, int32_t *)
{
}

void sweep_rows()
{
    int8_t *c = current_counts();
    int32_t south = 0, north = 0;
    for (int k = 0; k < 6; ++k) {
        south += c[k];
        north += c[6 + k];
    }
    if (south != 0 && north != 0)
        return;
    c[SEARCH_STORE + SOUTH] = (int8_t)(c[SEARCH_STORE + SOUTH] + south);
    c[SEARCH_STORE + NORTH] = (int8_t)(c[SEARCH_STORE + NORTH] + north);
    std::memset(c, 0, 12);
}

int32_t evaluate_position(int32_t side)
{
    sweep_rows();
    const int8_t *c = current_counts();
    return (int32_t)c[SEARCH_STORE + side] - (int32_t)c[SEARCH_STORE + 1 - side];
}
