#include "cpu/master.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "cpu/endgame_table.h"
#include "cpu/exact_endgames.h"
#include "cpu/master_board.h"
#include "rules/game_state.h"

// Values inside the search are what the side to move still wins beyond its
// store and the opponent's: stores are added back at the root only. So a
// position's table entry holds whatever the stores are, where no majority
// ends the game; where one does, only how far the mover is from it counts.

namespace {

const int MAX_PLY = 128;
const int MAX_DEPTH = 100;
const int INFINITE = 1000;

const uint8_t BOUND_LOWER = 1;
const uint8_t BOUND_UPPER = 2;
const uint8_t BOUND_EXACT = 3;

// How a search counts a position whose worth only a line that never ends
// decides (met again, or an endgame table entry with bounds apart): by a
// guess, or by the bound worst for the side at the root (is its worth at
// least this?) or best for it (at most this?).
const int8_t COUNT_GUESS = 0;
const int8_t COUNT_LOW = 1;
const int8_t COUNT_HIGH = 2;

// A searched position: its board, the plies it was searched to, a bound of
// its worth, the move that was best there, whether the worth rests on a
// horizon (open) or on a guess, and how unsure positions were counted.
struct table_entry {
    int8_t pits[12];
    int8_t player;
    int8_t depth;
    uint8_t bound; // 0 for an empty slot
    int8_t move;
    int16_t worth;
    uint8_t open;
    uint8_t guess;
    int8_t counting; // COUNT_*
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
    bool guess;          // a worth below rests on a line that never ends
    int8_t counting;     // COUNT_*: how such a line counts
    int root_side;
    // In the iteration under way, a root move that beat the move tried first
    // (the previous iteration's best), fully searched: -1 when none did.
    int overtaking_move;
    bool endgame_tables; // positions with few stones come from the rule set's endgame table
    int table_stones;    // the most stones on the board the table holds, as far as known
    const endgame_layout *table_layout;
    int root_move;       // row index of the best move at the root
    // By side and pit: how often a move caused a cut-off, weighted by the
    // plies below it; orders moves the table knows nothing of.
    uint32_t history[2][6];
    master_board line[MAX_PLY + 1];
    std::vector<earlier_board> earlier; // the game's positions since its last capture, by key
    int root_stones; // stones on the board at the root
    // A position of the game since its last capture has occurred twice: one
    // more and the game ends there, which no endgame table entry of as many
    // stones as the root can know of.
    bool one_from_repetition;
    // The table of searched positions, by board_key; the first analysis allocates it.
    std::vector<table_entry> searched;
    int table_bits;
    bool bounded_horizon; // a horizon proves what the stones left cannot change
    exact_endgames *exact; // a solve's endgames in memory, or null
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

struct key_order {
    bool operator()(const earlier_board &x, const earlier_board &y) const
    {
        return x.key < y.key;
    }
};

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
    std::vector<earlier_board>::const_iterator at = std::lower_bound(earlier.begin(), earlier.end(), key, key_below);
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

// The worth of a position that only a line that never ends decides, between
// `low` (what its mover can force to an end) and `high` (what the opponent
// can hold it to). The game would count that line where it repeats, each
// side banking its own row: the guess is this position's count, within the
// bounds. Whatever rests on a guess is no proof; only the two bounds can
// make one (master_analyse).
int unsure_worth(const master_board &b, int low, int high)
{
    if (analysis.counting == COUNT_GUESS) {
        analysis.guess = true;
        return std::min(high, std::max(low, master_count_gain(b, *analysis.rules)));
    }
    return (b.player == analysis.root_side) == (analysis.counting == COUNT_LOW) ? low : high;
}

int search(const master_board &b, int depth, int alpha, int beta, int ply)
{
    if (++analysis.nodes > analysis.budget) {
        analysis.aborted = true;
        return 0;
    }
    analysis.line[ply] = b;
    const int stones = master_stones_on_board(b);
    // Met again, the game goes on, and may go round until it ends by
    // repetition. Under rules that sow into the own store no position can
    // come back: until a stone is banked, every move carries stones only forward.
    if (ply > 0 && !analysis.rules->sows_own_store && met_before(b, ply))
        return unsure_worth(b, -stones, stones);
    int end_gain = 0;
    if (master_ends_early(b, *analysis.rules, &end_gain))
        return end_gain;
    const int legal = master_legal_pits(b, *analysis.rules);
    if (legal == 0)
        return master_count_gain(b, *analysis.rules);
    // Whatever is still to be won lies within the stones on the board: a
    // window beyond that is settled without a search.
    if (analysis.bounded_horizon && ply > 0) {
        if (alpha >= stones)
            return stones;
        if (beta <= -stones)
            return -stones;
    }
    if (ply > 0 && analysis.exact && stones <= analysis.exact->stones)
        return exact_endgame_worth(*analysis.exact, b);
    // The root is searched for its best move; below it a table entry is the end.
    if (ply > 0 && analysis.endgame_tables && stones <= analysis.table_stones) {
        int pits[12];
        master_mover_pits(b, pits);
        const endgame_entry known =
            endgame_look_up(analysis.rules->endgame_file, *analysis.table_layout, pits, b.store[b.player],
                            b.store[1 - b.player]);
        analysis.table_stones = known.covers;
        if (known.known) {
            // The game may end at a position it has met twice, which the table knows nothing of.
            if (known.low == known.high && analysis.one_from_repetition && stones == analysis.root_stones) {
                if (analysis.counting != COUNT_GUESS)
                    return unsure_worth(b, -stones, stones);
                analysis.guess = true;
                return known.low;
            }
            return known.low == known.high ? known.low : unsure_worth(b, known.low, known.high);
        }
        // No table: search these positions like any other. (Nor one for an
        // odd count of stones in play, which only a set-up board has.)
        analysis.endgame_tables = known.covers >= 0;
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
        if (ply > 0 && entry.counting == analysis.counting && (entry.depth >= depth || !entry.open)) {
            const int w = entry.worth;
            if (entry.bound == BOUND_EXACT || (entry.bound == BOUND_LOWER && w >= beta) ||
                (entry.bound == BOUND_UPPER && w <= alpha)) {
                if (entry.open)
                    analysis.horizon = true;
                if (entry.guess)
                    analysis.guess = true;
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

    const bool outer_horizon = analysis.horizon, outer_guess = analysis.guess;
    analysis.horizon = false;
    analysis.guess = false;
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
            if (ply == 0 && i > 0)
                analysis.overtaking_move = k;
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
    const bool open = analysis.horizon, guessed = analysis.guess;
    analysis.horizon = outer_horizon || open;
    analysis.guess = outer_guess || guessed;
    if (ply == 0)
        analysis.root_move = best_move;

    entry.player = b.player;
    std::memcpy(entry.pits, b.pits, sizeof b.pits);
    entry.depth = (int8_t)depth;
    entry.bound = best <= alpha0 ? BOUND_UPPER : best >= beta ? BOUND_LOWER : BOUND_EXACT;
    entry.move = (int8_t)best_move;
    entry.worth = (int16_t)best;
    entry.open = open;
    entry.guess = guessed;
    entry.counting = analysis.counting;
    entry.south_store = b.store[0];
    return best;
}

// The root's move that keeps `worth` however the unsure positions count,
// with their bounds against the side at the root: its worth is at least
// `worth` with those worst for it, and at most `worth` with those best for
// it. -1 when that fails or the budget runs out.
int proven_move(const master_board &root, int depth, int worth)
{
    analysis.horizon = false;
    analysis.counting = COUNT_HIGH;
    const int most = search(root, depth, worth, worth + 1, 0);
    if (analysis.aborted || analysis.horizon || most > worth)
        return -1;
    analysis.counting = COUNT_LOW;
    const int least = search(root, depth, worth - 1, worth, 0);
    if (analysis.aborted || analysis.horizon || least < worth)
        return -1;
    return analysis.root_move;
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

// The analysis made ready for the root `root` of p: an empty table, no
// history, the game's line back to its last capture.
void begin_analysis(const position &p, const master_board &root, const rule_set &rules,
                    long node_budget, int table_bits = MASTER_TABLE_BITS,
                    bool bounded_horizon = false)
{
    if (analysis.searched.size() != (size_t)1 << table_bits) {
        // A fresh vector, so that no capacity of a larger table stays behind.
        std::vector<table_entry>((size_t)1 << table_bits, table_entry()).swap(analysis.searched);
    }
    analysis.table_bits = table_bits;
    analysis.bounded_horizon = bounded_horizon;
    analysis.exact = NULL;
    std::memset(&analysis.searched[0], 0, analysis.searched.size() * sizeof(table_entry));

    analysis.rules = &rules;
    std::memset(analysis.history, 0, sizeof analysis.history);
    analysis.nodes = 0;
    analysis.budget = node_budget;
    analysis.aborted = false;
    analysis.endgame_tables = rules.endgame_file != NULL;
    analysis.table_stones = ENDGAME_MOST_STONES;
    analysis.table_layout = &endgame_layout_of(rules);
    analysis.earlier.clear();
    // The game's line, back to its last capture (the latest is the root itself).
    const int on_board = master_stones_on_board(root);
    analysis.root_stones = on_board;
    analysis.one_from_repetition = false;
    for (size_t i = p.seen.size(); i-- > 0;) {
        const seen_position &e = p.seen[i];
        master_board b;
        std::memcpy(b.pits, e.pits, sizeof b.pits);
        b.store[0] = (int8_t)e.store[0];
        b.store[1] = (int8_t)e.store[1];
        b.player = (int8_t)e.player;
        if (master_stones_on_board(b) != on_board)
            break;
        if (e.occurrences >= 2)
            analysis.one_from_repetition = true;
        if (!same_board(b, root)) {
            const earlier_board earlier = {board_key(b), b};
            analysis.earlier.push_back(earlier);
        }
    }
    std::sort(analysis.earlier.begin(), analysis.earlier.end(), key_order());
}

} // namespace

master_result master_analyse(const position &p, const rule_set &rules, long node_budget)
{
    return master_analyse_with_table(p, rules, node_budget, MASTER_TABLE_BITS, false, 0);
}

master_result master_analyse_with_table(const position &p, const rule_set &rules,
                                        long node_budget, int table_bits, bool bounded_horizon,
                                        int exact_endgame_stones)
{
    master_result result = {-1, 0, 0, 0, 0};
    const master_board root = board_of(p);
    const int legal = master_legal_pits(root, rules);
    if (p.game_over != GAME_PLAYING || legal == 0)
        return result;
    begin_analysis(p, root, rules, node_budget, table_bits, bounded_horizon);
    exact_endgames endgames;
    if (exact_endgame_stones > 0 && exact_endgames_fit(rules)) {
        endgames = exact_endgames_for(rules, exact_endgame_stones);
        analysis.exact = &endgames;
    }

    const int side = root.player;
    const int banked = root.store[side] - root.store[1 - side];
    int chosen = -1;
    for (int k = 0; k < 6 && chosen < 0; ++k)
        if (legal >> k & 1)
            chosen = k;
    analysis.root_side = side;
    for (int depth = 1; depth <= MAX_DEPTH; ++depth) {
        analysis.horizon = false;
        analysis.guess = false;
        analysis.counting = COUNT_GUESS;
        analysis.overtaking_move = -1;
        const int worth = search(root, depth, -INFINITE, INFINITE, 0);
        if (analysis.aborted) {
            // An unfinished iteration still tells when the previous best
            // move is worse than another at this depth (paired matches
            // against level 10, 100 games a line: Mancala 4 stones 0.765 to
            // 0.775, 6 stones 0.905 to 0.910 with no opening lost from both
            // sides, Awari 4 stones 0.980 to 0.990, 6 stones 0.995 to 0.990).
            if (analysis.overtaking_move >= 0)
                chosen = analysis.overtaking_move;
            break;
        }
        chosen = analysis.root_move;
        result.worth = banked + worth;
        result.depth = depth;
        result.exact = !analysis.horizon && !analysis.guess;
        if (analysis.horizon)
            continue;
        // Every line reached an end, a table entry or a repetition: deeper
        // sees no more. A guess is still a proof when the worst and the best
        // count of every unsure position give the same worth.
        if (analysis.guess && proven_move(root, depth, worth) >= 0) {
            chosen = analysis.root_move;
            result.exact = 1;
        }
        break;
    }
    result.pit = 6 * side + chosen;
    result.nodes = analysis.nodes;
    analysis.exact = NULL; // gone with this call
    return result;
}

namespace {

// What pit k wins beyond the stores at `depth`, under the counting set.
struct pit_searcher {
    const master_board *root;
    const master_board *child; // by row index
    int operator()(int k, int depth) const
    {
        const int side = root->player;
        const int gain = child[k].store[side] - root->store[side];
        return child[k].player == side ? gain + search(child[k], depth, -INFINITE, INFINITE, 1)
                                       : gain - search(child[k], depth - 1, -INFINITE, INFINITE, 1);
    }
};

} // namespace

master_worths master_analyse_pits(const position &p, const rule_set &rules, long node_budget)
{
    master_worths result = {};
    const master_board root = board_of(p);
    const int legal = master_legal_pits(root, rules);
    if (p.game_over != GAME_PLAYING || legal == 0)
        return result;
    begin_analysis(p, root, rules, node_budget);
    // The root stands on the line, so a move that brings it back counts as a repetition.
    analysis.line[0] = root;

    const int side = root.player;
    const int banked = root.store[side] - root.store[1 - side];
    master_board child[6];
    for (int k = 0; k < 6; ++k) {
        if (!(legal >> k & 1))
            continue;
        child[k] = root;
        master_play(child[k], rules, 6 * side + k);
    }
    const pit_searcher pit_search = {&root, child};
    analysis.root_side = side;
    // Every pit with the whole window: each needs its own worth, not only the best's.
    int settled[6] = {0, 0, 0, 0, 0, 0}; // deeper would tell no more
    for (int depth = 1; depth <= MAX_DEPTH && !analysis.aborted; ++depth) {
        bool open = false;
        for (int k = 0; k < 6; ++k) {
            if (!(legal >> k & 1) || settled[k])
                continue;
            analysis.horizon = false;
            analysis.guess = false;
            analysis.counting = COUNT_GUESS;
            const int v = pit_search(k, depth);
            if (analysis.aborted)
                break;
            result.searched[k] = 1;
            result.worth[k] = banked + v;
            result.exact[k] = !analysis.horizon && !analysis.guess;
            settled[k] = !analysis.horizon;
            open = open || !settled[k];
            if (!analysis.guess || analysis.horizon)
                continue;
            // Resting on a guess: proven when the worst and the best count
            // of the unsure positions agree, as for the best pit.
            analysis.counting = COUNT_LOW;
            const int least = pit_search(k, depth);
            analysis.counting = COUNT_HIGH;
            const int most = analysis.aborted ? 0 : pit_search(k, depth);
            if (analysis.aborted)
                break;
            result.exact[k] = !analysis.horizon && least == most;
        }
        if (!open)
            break;
    }
    result.nodes = analysis.nodes;
    return result;
}
