#include "cpu/master.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cpu/endgame_table.h"
#include "cpu/master_board.h"
#include "rules/game_state.h"

// Values inside the search are what the side to move still wins beyond its
// store and the opponent's: stores are added back at the root only. So a
// position's table entry holds whatever the stores are.

namespace {

constexpr int MAX_PLY = 128;
constexpr int MAX_DEPTH = 100;
constexpr int INFINITE = 1000;

constexpr uint8_t BOUND_LOWER = 1;
constexpr uint8_t BOUND_UPPER = 2;
constexpr uint8_t BOUND_EXACT = 3;

// A searched position: its board, the plies it was searched to, a bound of
// its worth, the move that was best there, and whether the worth rests on a
// horizon (open) or on ends of the game alone.
struct table_entry {
    int8_t pits[12];
    int8_t player;
    int8_t depth;
    uint8_t bound; // 0 for an empty slot
    int8_t move;
    int16_t worth;
    uint8_t open;
    int8_t south_store; // where a majority ends the game, the worth hangs on the stores too
};


struct earlier_board {
    uint64_t key;
    master_board board;
};

// The analysis under way, and the positions it searched.
struct analysis_state {
    const rule_set *rules;
    long nodes;
    long budget;
    bool aborted;
    bool horizon;        // a worth below rests on the evaluation at a horizon
    bool endgame_tables; // Awari: positions with few stones come from the endgame tables
    int root_move;       // row index of the best move at the root
    // By side and pit: how often a move caused a cut-off, weighted by the
    // plies below it; orders moves the table knows nothing of.
    uint32_t history[2][6];
    master_board line[MAX_PLY + 1];
    std::vector<earlier_board> earlier; // the game's positions since its last capture, by key
    int root_stones; // stones on the board at the root
    // The table of searched positions, by board_key; the first analysis allocates it.
    std::vector<table_entry> searched;
    int table_bits;
    bool bounded_horizon; // a horizon proves what the stones left cannot change
};

analysis_state analysis;

bool same_board(const master_board &a, const master_board &b)
{
    return a.player == b.player && std::memcmp(a.pits, b.pits, sizeof a.pits) == 0;
}

uint64_t board_key(const master_board &b)
{
    uint64_t lo, hi = 0;
    std::memcpy(&lo, b.pits, 8);
    std::memcpy(&hi, b.pits + 8, 4);
    hi |= (uint64_t)(uint8_t)b.player << 32;
    uint64_t h = lo * 0x9e3779b97f4a7c15ull ^ (hi + 0x632be59bd9b4e019ull) * 0xc2b2ae3d27d4eb4full;
    return h ^ h >> 29;
}

table_entry &entry_for(const master_board &b)
{
    uint64_t key = board_key(b);
    if (analysis.rules->ends_at_majority)
        key ^= (uint64_t)(uint8_t)b.store[0] * 0xff51afd7ed558ccdull;
    return analysis.searched[(size_t)(key >> (64 - analysis.table_bits))];
}

bool key_below(const earlier_board &e, uint64_t key)
{
    return e.key < key;
}

// Stones on the board never grow, so a position can only recur among those
// with as many: the line is compared back to its last capture, and the game's
// earlier positions (as many stones as the root) are looked up by key, so a
// long game without captures costs a node no more than a short one.
bool met_before(const master_board &b, int ply)
{
    const int stones = master_stones_on_board(b);
    for (int i = ply - 1; i >= 0 && master_stones_on_board(analysis.line[i]) == stones; --i)
        if (same_board(analysis.line[i], b))
            return true;
    if (stones != analysis.root_stones)
        return false;
    const uint64_t key = board_key(b);
    const std::vector<earlier_board> &earlier = analysis.earlier;
    auto at = std::lower_bound(earlier.begin(), earlier.end(), key, key_below);
    for (; at != earlier.end() && at->key == key; ++at)
        if (same_board(at->board, b))
            return true;
    return false;
}

// Worth for the side to move at a horizon, beyond the stores: nothing. In
// matches, counting the stones in the rows toward their owners did no better.
int horizon_worth(const master_board &)
{
    return 0;
}

int search(const master_board &b, int depth, int alpha, int beta, int ply)
{
    if (++analysis.nodes > analysis.budget) {
        analysis.aborted = true;
        return 0;
    }
    analysis.line[ply] = b;
    // Under rules that sow into the own store no position can come back:
    // until a stone is banked, every move carries stones only forward.
    if (ply > 0 && !analysis.rules->sows_own_store && met_before(b, ply))
        return 0;
    int end_gain = 0;
    if (master_ends_early(b, *analysis.rules, &end_gain))
        return end_gain;
    const int legal = master_legal_pits(b, *analysis.rules);
    if (legal == 0)
        return master_count_gain(b, *analysis.rules);
    // The root is searched for its best move; below it a table entry is the end.
    if (ply > 0 && analysis.endgame_tables && master_stones_on_board(b) <= ENDGAME_STONES) {
        int pits[12];
        for (int i = 0; i < 12; ++i)
            pits[i] = b.pits[(6 * b.player + i) % 12];
        int known = 0;
        const int worth = endgame_worth(analysis.rules->endgame_file, pits, &known);
        if (known)
            return worth;
        analysis.endgame_tables = false; // no table: search these positions like any other
    }
    if (depth == 0 || ply >= MAX_PLY) {
        // Whatever is still to be won lies within the stones on the board:
        // against a window beyond that the horizon is no guess.
        if (analysis.bounded_horizon) {
            const int left = master_stones_on_board(b);
            if (alpha >= left)
                return left;
            if (beta <= -left)
                return -left;
        }
        analysis.horizon = true;
        return horizon_worth(b);
    }

    table_entry &entry = entry_for(b);
    int first = -1;
    const bool hit = entry.bound != 0 && entry.player == b.player &&
                     std::memcmp(entry.pits, b.pits, sizeof b.pits) == 0 &&
                     (!analysis.rules->ends_at_majority || entry.south_store == b.store[0]);
    if (hit) {
        first = entry.move;
        if (ply > 0 && (entry.depth >= depth || !entry.open)) {
            const int w = entry.worth;
            if (entry.bound == BOUND_EXACT || (entry.bound == BOUND_LOWER && w >= beta) ||
                (entry.bound == BOUND_UPPER && w <= alpha)) {
                if (entry.open)
                    analysis.horizon = true;
                return w;
            }
        }
    }

    // Children made once, tried best-looking first: the table's move, then by
    // what each banks at once, an extra turn counting as a stone more.
    master_board child[6];
    int gain[6], order[6], score[6], count = 0;
    const int side = b.player;
    const int row = 6 * side;
    for (int k = 0; k < 6; ++k) {
        if (!(legal >> k & 1))
            continue;
        child[k] = b;
        master_play(child[k], *analysis.rules, row + k);
        gain[k] = child[k].store[side] - b.store[side];
        score[k] = (k == first ? 1 << 30 : 0) +
                   (gain[k] + (child[k].player == side ? 1 : 0)) * (1 << 22) +
                   (int)(analysis.history[side][k] >> 8);
        int at = count++;
        while (at > 0 && score[order[at - 1]] < score[k]) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = k;
    }

    const bool outer_horizon = analysis.horizon;
    analysis.horizon = false;
    const int alpha0 = alpha;
    int best = -INFINITE, best_move = order[0];
    for (int i = 0; i < count; ++i) {
        const int k = order[i];
        // The first move with the whole window, the others first with a null
        // window just above alpha: only one that passes it is searched again.
        int v = 0;
        for (int pass = i == 0 ? 1 : 0; pass < 2; ++pass) {
            const int low = alpha, high = pass == 0 ? alpha + 1 : beta;
            // An extra turn costs no depth: the same side moves on, and a
            // horizon in the middle of its turn misjudges it (Mancala's matches
            // against level 10 with 6 stones: 19 losses in 100 before, 5 after).
            if (child[k].player == side)
                v = gain[k] + search(child[k], depth, low - gain[k], high - gain[k], ply + 1);
            else
                v = gain[k] - search(child[k], depth - 1, gain[k] - high, gain[k] - low, ply + 1);
            if (analysis.aborted)
                return 0;
            if (pass == 0 && (v <= alpha || v >= beta))
                break;
        }
        if (v > best) {
            best = v;
            best_move = k;
            if (v > alpha)
                alpha = v;
            if (alpha >= beta) {
                analysis.history[side][k] += (uint32_t)(depth * depth);
                break;
            }
        }
    }
    const bool open = analysis.horizon;
    analysis.horizon = outer_horizon || open;
    if (ply == 0)
        analysis.root_move = best_move;

    entry.player = b.player;
    std::memcpy(entry.pits, b.pits, sizeof b.pits);
    entry.depth = (int8_t)depth;
    entry.bound = best <= alpha0 ? BOUND_UPPER : best >= beta ? BOUND_LOWER : BOUND_EXACT;
    entry.move = (int8_t)best_move;
    entry.worth = (int16_t)best;
    entry.open = open;
    entry.south_store = b.store[0];
    return best;
}

master_board board_of(const position &p)
{
    master_board b;
    for (int i = 0; i < 12; ++i)
        b.pits[i] = (int8_t)p.pits[i];
    b.store[0] = (int8_t)p.store[0];
    b.store[1] = (int8_t)p.store[1];
    b.player = (int8_t)p.player;
    return b;
}

} // namespace

master_result master_analyse(const position &p, const rule_set &rules, long node_budget)
{
    return master_analyse_with_table(p, rules, node_budget, MASTER_TABLE_BITS, false);
}

master_result master_analyse_with_table(const position &p, const rule_set &rules,
                                        long node_budget, int table_bits, bool bounded_horizon)
{
    master_result result = {-1, 0, 0, 0, 0};
    const master_board root = board_of(p);
    const int legal = master_legal_pits(root, rules);
    if (p.game_over != GAME_PLAYING || legal == 0)
        return result;
    if (analysis.searched.size() != (size_t)1 << table_bits) {
        analysis.searched.assign((size_t)1 << table_bits, table_entry());
        analysis.searched.shrink_to_fit();
    }
    analysis.table_bits = table_bits;
    analysis.bounded_horizon = bounded_horizon;
    std::memset(analysis.searched.data(), 0, analysis.searched.size() * sizeof(table_entry));

    analysis.rules = &rules;
    std::memset(analysis.history, 0, sizeof analysis.history);
    analysis.nodes = 0;
    analysis.budget = node_budget;
    analysis.aborted = false;
    analysis.endgame_tables = rules.endgame_file != nullptr;
    analysis.earlier.clear();
    // The game's line, back to its last capture (the latest is the root itself).
    const int on_board = master_stones_on_board(root);
    analysis.root_stones = on_board;
    for (size_t i = p.seen.size(); i-- > 0;) {
        const seen_position &e = p.seen[i];
        master_board b;
        std::memcpy(b.pits, e.pits, sizeof b.pits);
        b.store[0] = (int8_t)e.store[0];
        b.store[1] = (int8_t)e.store[1];
        b.player = (int8_t)e.player;
        if (master_stones_on_board(b) != on_board)
            break;
        if (!same_board(b, root))
            analysis.earlier.push_back(earlier_board{board_key(b), b});
    }
    std::sort(analysis.earlier.begin(), analysis.earlier.end(),
              [](const earlier_board &x, const earlier_board &y) { return x.key < y.key; });

    const int side = root.player;
    const int banked = root.store[side] - root.store[1 - side];
    int chosen = -1;
    for (int k = 0; k < 6 && chosen < 0; ++k)
        if (legal >> k & 1)
            chosen = k;
    for (int depth = 1; depth <= MAX_DEPTH; ++depth) {
        analysis.horizon = false;
        const int worth = search(root, depth, -INFINITE, INFINITE, 0);
        if (analysis.aborted)
            break;
        chosen = analysis.root_move;
        result.worth = banked + worth;
        result.depth = depth;
        result.exact = !analysis.horizon;
        if (result.exact)
            break;
    }
    result.pit = 6 * side + chosen;
    result.nodes = analysis.nodes;
    return result;
}
