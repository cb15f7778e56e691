// Builds the Awari endgame table file named as the argument: the exact worth
// of every position with up to ENDGAME_STONES stones on the board. Integer
// work in a fixed order, so the bytes come out the same wherever it runs.
//
// One count of stones at a time, fewest first: a capture leads to a count
// already solved, any other move stays within the count. Within a count, two
// bounds per position close in on its worth: `low`, what the mover can force
// when a line that never ends counts as the worst for it, and `high`, the
// same for the opponent. A worth of at least 1 needs an end in sight, so it
// shows in `low`; of at most -1 in `high`; what neither side can force is 0,
// the stones left shared out evenly.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include "cpu/endgame_table.h"
#include "cpu/master_board.h"

namespace {

constexpr int32_t NO_MOVE = INT32_MIN;
// A move whose worth is known (a capture, so a smaller count) is kept as
// EXACT_BASE - worth; any other as the index of the position it leads to.
constexpr int32_t EXACT_BASE = -1000;

// The twelve pits from the side to move's side.
void mover_view(const master_board &b, int pits[12])
{
    const int first = 6 * b.player;
    for (int i = 0; i < 12; ++i)
        pits[i] = b.pits[(first + i) % 12];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_endgame_table FILE\n");
        return 2;
    }
    const clock_t start = clock();
    std::vector<int8_t> worth(endgame_positions_below(ENDGAME_STONES + 1));
    for (int stones = 0; stones <= ENDGAME_STONES; ++stones) {
        const uint64_t count = endgame_positions_with(stones);
        const uint64_t base = endgame_positions_below(stones);
        std::vector<int32_t> moves(count * 6);
        std::vector<int8_t> low(count), high(count);
        std::vector<uint8_t> settled(count);
        for (uint64_t r = 0; r < count; ++r) {
            master_board b = {};
            int pits[12];
            endgame_unrank(r, stones, pits);
            for (int i = 0; i < 12; ++i)
                b.pits[i] = (int8_t)pits[i];
            const int legal = master_legal_pits(b, AWARI_RULES);
            int32_t *out = &moves[r * 6];
            bool all_known = true;
            int best = -128;
            for (int k = 0; k < 6; ++k) {
                out[k] = NO_MOVE;
                if (!(legal >> k & 1))
                    continue;
                master_board child = b;
                master_play(child, AWARI_RULES, k);
                int child_pits[12];
                mover_view(child, child_pits);
                const int gain = child.store[0];
                if (gain > 0) {
                    const int v = gain - worth[endgame_positions_below(stones - gain) +
                                               endgame_rank(child_pits)];
                    out[k] = EXACT_BASE - v;
                    if (v > best)
                        best = v;
                } else {
                    out[k] = (int32_t)endgame_rank(child_pits);
                    all_known = false;
                }
            }
            if (legal == 0) {
                // No legal move: each side banks its own row.
                const int v = master_count_gain(b, AWARI_RULES);
                low[r] = high[r] = (int8_t)v;
                settled[r] = 1;
            } else if (all_known) {
                low[r] = high[r] = (int8_t)best;
                settled[r] = 1;
            } else {
                low[r] = (int8_t)-stones;
                high[r] = (int8_t)stones;
            }
        }
        // Each pass can only raise `low` and lower `high`; stop when a pass changes nothing.
        int passes = 0;
        for (bool changed = true; changed; ++passes) {
            changed = false;
            for (uint64_t r = 0; r < count; ++r) {
                if (settled[r])
                    continue;
                const int32_t *out = &moves[r * 6];
                int new_low = -128, new_high = -128;
                for (int k = 0; k < 6; ++k) {
                    const int32_t m = out[k];
                    if (m == NO_MOVE)
                        continue;
                    int lo, hi;
                    if (m < 0) {
                        lo = hi = EXACT_BASE - m;
                    } else {
                        lo = -high[m];
                        hi = -low[m];
                    }
                    if (lo > new_low)
                        new_low = lo;
                    if (hi > new_high)
                        new_high = hi;
                }
                if (new_low != low[r] || new_high != high[r]) {
                    low[r] = (int8_t)new_low;
                    high[r] = (int8_t)new_high;
                    changed = true;
                    if (new_low == new_high)
                        settled[r] = 1;
                }
            }
        }
        for (uint64_t r = 0; r < count; ++r)
            worth[base + r] = (int8_t)(low[r] >= 1 ? low[r] : high[r] <= -1 ? high[r] : 0);
        fprintf(stderr, "make_endgame_table: %d stones, %llu positions, %d passes, %.1f s\n",
                stones, (unsigned long long)count, passes,
                (double)(clock() - start) / CLOCKS_PER_SEC);
    }
    std::vector<uint8_t> body(endgame_body_size(), 0);
    for (int stones = 0; stones <= ENDGAME_STONES; ++stones) {
        const uint64_t base = endgame_positions_below(stones);
        for (uint64_t r = 0; r < endgame_positions_with(stones); ++r)
            endgame_store(body, base + r, stones, worth[base + r]);
    }
    const std::vector<uint8_t> file = endgame_file(body);
    FILE *out = fopen(argv[1], "wb");
    if (!out || fwrite(file.data(), 1, file.size(), out) != file.size() || fclose(out) != 0) {
        fprintf(stderr, "make_endgame_table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
