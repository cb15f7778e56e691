// Builds the endgame table of Awari or Oware into the file named:
//
//   make_endgame_table awari|oware FILE
//
// bounds of the worth of every position with up to the table's stones on the
// board (under Oware, with every need of the mover), met where no line that
// never ends changes the worth. Integer work in a fixed order, so the bytes
// come out the same wherever it runs.
//
// One count of stones at a time, fewest first: a capture leads to a count
// already solved (or ends an Oware game by majority), any other move stays
// within the count, under Oware with the opponent's need as the mover's. Within a count, two
// bounds per position close in on its worth: `low`, what the mover can force
// when a line that never ends counts as the worst for it, and `high`, the
// same for the opponent. Where they meet, the worth is proven. What lies
// between them only a line that never ends decides, and the game's repetition
// end counts that line at a position that depends on the game before it, so
// the table keeps both bounds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <utility>
#include <vector>

#include "cpu/endgame_table.h"
#include "cpu/master_board.h"
#include "rules/game_facts.h"
#include "rules/rule_set.h"

namespace {

constexpr int32_t NO_MOVE = INT32_MIN;
// A move that captures leads to a smaller count, already solved: it is kept as
// its bounds, packed into a negative number; any other move as the rank of the
// position it leads to within the count.
int32_t capture_move(int lo, int hi)
{
    return -1 - ((lo + 64) * 256 + (hi + 64));
}

void capture_bounds(int32_t move, int &lo, int &hi)
{
    const int32_t packed = -1 - move;
    lo = packed / 256 - 64;
    hi = packed % 256 - 64;
}

struct bounds {
    int low, high;
};

// A board of the table with the mover South: its pits and, by need, stores
// with 48 stones in play (any even count gives the same worths).
master_board board_at(const endgame_layout &layout, int stones, int need, const int pits[12])
{
    master_board b = {};
    for (int i = 0; i < 12; ++i)
        b.pits[i] = (int8_t)pits[i];
    if (layout.by_need) {
        const int half = 24;
        b.store[0] = (int8_t)(half + 1 - need);
        b.store[1] = (int8_t)(half + 1 - (stones + 2 - need));
    }
    return b;
}

// The pairs of bounds the codes of one count of stones stand for: every
// proven worth there is, then the pairs met most often, and the widest pair
// (all the stones either way) so that every position has a code.
std::vector<bounds> book_of(const int8_t *low, const int8_t *high, uint64_t count, int stones)
{
    std::map<std::pair<int, int>, uint64_t> seen;
    for (uint64_t r = 0; r < count; ++r)
        ++seen[std::make_pair((int)low[r], (int)high[r])];
    std::vector<std::pair<uint64_t, std::pair<int, int>>> open;
    std::vector<bounds> book;
    for (const auto &pair : seen) {
        if (pair.first.first == pair.first.second)
            book.push_back(bounds{pair.first.first, pair.first.second});
        else if (pair.first != std::make_pair(-stones, stones))
            open.push_back(std::make_pair(pair.second, pair.first));
    }
    // Most often first; a tie by the pair itself, so the order is the same anywhere.
    std::sort(open.begin(), open.end(), [](const std::pair<uint64_t, std::pair<int, int>> &a,
                                           const std::pair<uint64_t, std::pair<int, int>> &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (size_t i = 0; i < open.size() && book.size() + 1 < (size_t)ENDGAME_CODES; ++i)
        book.push_back(bounds{open[i].second.first, open[i].second.second});
    if (stones > 0)
        book.push_back(bounds{-stones, stones});
    return book;
}

} // namespace

int main(int argc, char **argv)
{
    const int rules_number = argc == 3 && strcmp(argv[1], "awari") == 0   ? RULES_AWARI
                             : argc == 3 && strcmp(argv[1], "oware") == 0 ? RULES_OWARE
                                                                          : -1;
    if (rules_number < 0) {
        fprintf(stderr, "usage: make_endgame_table awari|oware FILE\n");
        return 2;
    }
    const rule_set &rules = RULE_SETS[rules_number];
    const endgame_layout &layout = endgame_layout_of(rules);
    const char *const path = argv[2];
    const clock_t start = clock();
    const uint64_t all = endgame_entries_below(layout, layout.stones + 1);
    // Kept for every count: a capture's worth lies between its position's bounds.
    std::vector<int8_t> low(all), high(all);
    for (int stones = 0; stones <= layout.stones; ++stones) {
        const uint64_t count = endgame_entries_with(layout, stones);
        const uint64_t boards = endgame_positions_with(stones);
        const uint64_t base = endgame_entries_below(layout, stones);
        std::vector<int32_t> moves(count * 6);
        int8_t *const lo_of = &low[base], *const hi_of = &high[base];
        std::vector<uint8_t> settled(count);
        for (uint64_t r = 0; r < count; ++r) {
            int pits[12];
            endgame_unrank(r % boards, stones, pits);
            const master_board b = board_at(layout, stones, (int)(r / boards) + 1, pits);
            int32_t *out = &moves[r * 6];
            for (int k = 0; k < 6; ++k)
                out[k] = NO_MOVE;
            int end_gain = 0;
            if (master_ends_early(b, rules, &end_gain)) {
                // Both sides with half the stones, none left on the board.
                lo_of[r] = hi_of[r] = (int8_t)end_gain;
                settled[r] = 1;
                continue;
            }
            const int legal = master_legal_pits(b, rules);
            bool all_known = true;
            int best_low = -128, best_high = -128;
            for (int k = 0; k < 6; ++k) {
                if (!(legal >> k & 1))
                    continue;
                master_board child = b;
                master_play(child, rules, k);
                int child_pits[12];
                master_mover_pits(child, child_pits);
                const int gain = child.store[0] - b.store[0];
                int lo, hi;
                if (master_ends_early(child, rules, &end_gain)) {
                    lo = hi = gain - end_gain;
                } else if (gain > 0) {
                    const int left = stones - gain;
                    const int need = endgame_need(layout, left, child.store[1], child.store[0]);
                    const uint64_t at =
                        endgame_entries_below(layout, left) + endgame_index_within(child_pits, left, need);
                    lo = gain - high[at];
                    hi = gain - low[at];
                } else {
                    const int need = endgame_need(layout, stones, child.store[1], child.store[0]);
                    out[k] = (int32_t)endgame_index_within(child_pits, stones, need);
                    all_known = false;
                    continue;
                }
                out[k] = capture_move(lo, hi);
                if (lo > best_low)
                    best_low = lo;
                if (hi > best_high)
                    best_high = hi;
            }
            if (legal == 0) {
                // No legal move: each side banks its own row.
                const int v = master_count_gain(b, rules);
                lo_of[r] = hi_of[r] = (int8_t)v;
                settled[r] = 1;
            } else if (all_known) {
                lo_of[r] = (int8_t)best_low;
                hi_of[r] = (int8_t)best_high;
                settled[r] = 1;
            } else {
                lo_of[r] = (int8_t)-stones;
                hi_of[r] = (int8_t)stones;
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
                        capture_bounds(m, lo, hi);
                    } else {
                        lo = -hi_of[m];
                        hi = -lo_of[m];
                    }
                    if (lo > new_low)
                        new_low = lo;
                    if (hi > new_high)
                        new_high = hi;
                }
                if (new_low != lo_of[r] || new_high != hi_of[r]) {
                    lo_of[r] = (int8_t)new_low;
                    hi_of[r] = (int8_t)new_high;
                    changed = true;
                    if (new_low == new_high)
                        settled[r] = 1;
                }
            }
        }
        fprintf(stderr, "make_endgame_table: %d stones, %llu positions, %d passes, %.1f s\n",
                stones, (unsigned long long)count, passes,
                (double)(clock() - start) / CLOCKS_PER_SEC);
    }
    std::vector<uint8_t> book(endgame_book_size(layout)), body(endgame_body_size(layout), 0);
    for (int stones = 0; stones <= layout.stones; ++stones) {
        const uint64_t base = endgame_entries_below(layout, stones);
        const uint64_t count = endgame_entries_with(layout, stones);
        const std::vector<bounds> pairs = book_of(&low[base], &high[base], count, stones);
        for (size_t code = 0; code < pairs.size(); ++code) {
            book[2 * ((size_t)stones * ENDGAME_CODES + code)] = (uint8_t)pairs[code].low;
            book[2 * ((size_t)stones * ENDGAME_CODES + code) + 1] = (uint8_t)pairs[code].high;
        }
        // Each pair's code: its own, or the narrowest of the book that holds it.
        std::map<std::pair<int, int>, int> code_of;
        uint64_t widened = 0;
        for (uint64_t r = 0; r < count; ++r) {
            const std::pair<int, int> pair(low[base + r], high[base + r]);
            auto found = code_of.find(pair);
            if (found == code_of.end()) {
                int best = -1;
                for (size_t c = 0; c < pairs.size(); ++c)
                    if (pairs[c].low <= pair.first && pair.second <= pairs[c].high &&
                        (best < 0 || pairs[c].high - pairs[c].low < pairs[best].high - pairs[best].low))
                        best = (int)c;
                found = code_of.emplace(pair, best).first;
            }
            const bounds &kept = pairs[(size_t)found->second];
            widened += kept.low != pair.first || kept.high != pair.second;
            endgame_store(body, base + r, found->second);
        }
        if (widened)
            fprintf(stderr, "make_endgame_table: %d stones, %llu positions with wider bounds\n",
                    stones, (unsigned long long)widened);
    }
    const std::vector<uint8_t> file = endgame_file(layout, book, body);
    FILE *out = fopen(path, "wb");
    if (!out || fwrite(file.data(), 1, file.size(), out) != file.size() || fclose(out) != 0) {
        fprintf(stderr, "make_endgame_table: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
