#include "cpu/search_position.h"

#include <cassert>
#include <cstring>

#include "cpu/search.h"
#include "rules/board_coords.h"
#include "rules/live_game.h"
#include "rules/rule_set.h"

search_position search_stack[SEARCH_FRAMES];
int32_t search_depth;
int32_t move_slots[SEARCH_FRAMES][6];
int32_t *move_lists[SEARCH_FRAMES][6];

namespace {

inline int8_t *current_counts()
{
    return search_stack[search_depth].counts;
}

// A record's 16 bytes (14 counts and two spare) as two words, so that adding
// one stone to many pits is one addition per word: a count never passes 127,
// so no byte carries into the next.
struct count_words {
    uint64_t low, high;
};

inline count_words load_words(const int8_t *c)
{
    count_words w;
    std::memcpy(&w, c, sizeof w);
    return w;
}

inline void store_words(int8_t *c, const count_words &w)
{
    std::memcpy(c, &w, sizeof w);
}

// Where the last stone of a move lands, seen from the mover.
enum { LANDS_OWN_ROW, LANDS_OTHER_ROW, LANDS_OWN_STORE };

// One way of sowing from one pit: the stones that the last partial lap adds
// (one to each of its steps), and the count index where the last one lands.
struct sowing {
    count_words added;
    int8_t last;
    int8_t lands;
};

// A lap of the path: Awari's 11 pits without the origin, Mancala's 12 pits
// and the mover's store. A move of n stones makes (n - r) / lap full laps and
// then r more steps, 1 <= r <= lap, so the last stone lands on step r.
const int AWARI_LAP = 11;
const int MANCALA_LAP = 13;

struct sowing_tables {
    // By the origin's count index (6 * side + row index) and r.
    sowing awari[12][AWARI_LAP + 1];
    sowing mancala[12][MANCALA_LAP + 1];
    // One stone on every step of a lap, by origin.
    count_words awari_lap[12];
    count_words mancala_lap[12];
    // Every count but the origin's, by origin.
    count_words all_but[12];
    // By the number of stones n (a count never passes 127): r and the full laps.
    uint8_t awari_steps[128], awari_laps[128];
    uint8_t mancala_steps[128], mancala_laps[128];
    // By origin and number of stones, where the last stone lands when that
    // can make the move a good one (else -1). Awari: a count index in the
    // other row; Mancala: the own store, or an own pit after at most one lap.
    int8_t awari_reach[12][128];
    int8_t mancala_reach[12][128];
    // By the six bits of a row's non-empty pits: their row indexes, rising, and how many.
    int32_t moves_of[64][6];
    uint8_t count_of[64];

    static void add(count_words &w, int index)
    {
        uint8_t bytes[16];
        std::memcpy(bytes, &w, 16);
        ++bytes[index];
        std::memcpy(&w, bytes, 16);
    }

    static void fill(sowing *by_step, count_words &lap, const int *path, int steps, int side)
    {
        count_words added = {0, 0};
        for (int r = 1; r <= steps; ++r) {
            add(added, path[r]);
            const int8_t lands = path[r] == SEARCH_STORE + side ? LANDS_OWN_STORE
                                 : path[r] / 6 == side     ? LANDS_OWN_ROW
                                                           : LANDS_OTHER_ROW;
            const sowing step = {added, (int8_t)path[r], lands};
            by_step[r] = step;
        }
        lap = added;
    }

    sowing_tables()
    {
        std::memset(this, 0, sizeof *this);
        std::memset(awari_reach, -1, sizeof awari_reach);
        std::memset(mancala_reach, -1, sizeof mancala_reach);
        for (int n = 1; n < 128; ++n) {
            awari_steps[n] = (uint8_t)((n - 1) % AWARI_LAP + 1);
            awari_laps[n] = (uint8_t)((n - 1) / AWARI_LAP);
            mancala_steps[n] = (uint8_t)((n - 1) % MANCALA_LAP + 1);
            mancala_laps[n] = (uint8_t)((n - 1) / MANCALA_LAP);
        }
        for (int bits = 0; bits < 64; ++bits)
            for (int k = 0; k < 6; ++k)
                if (bits >> k & 1)
                    moves_of[bits][count_of[bits]++] = k;

        for (int origin = 0; origin < 12; ++origin) {
            const int side = origin / 6;
            uint8_t ones[16];
            std::memset(ones, 0xff, sizeof ones);
            ones[origin] = 0;
            std::memcpy(&all_but[origin], ones, sizeof ones);
            const int k0 = origin % 6;
            const int other = 1 - side;
            // The path as count indexes, step by step. Awari: the own row down
            // to index 0, the other row, the own row from index 5, never the origin.
            int path[MANCALA_LAP + 1];
            int steps = 0;
            for (int i = k0 - 1; i >= 0; --i)
                path[++steps] = 6 * side + i;
            for (int i = 5; i >= 0; --i)
                path[++steps] = 6 * other + i;
            for (int i = 5; i > k0; --i)
                path[++steps] = 6 * side + i;
            fill(awari[origin], awari_lap[origin], path, AWARI_LAP, side);

            // Mancala: the own row down to index 0, the own store, the other
            // row, then the own row from index 5 down to the origin itself.
            steps = 0;
            for (int i = k0 - 1; i >= 0; --i)
                path[++steps] = 6 * side + i;
            path[++steps] = SEARCH_STORE + side;
            for (int i = 5; i >= 0; --i)
                path[++steps] = 6 * other + i;
            for (int i = 5; i >= k0; --i)
                path[++steps] = 6 * side + i;
            fill(mancala[origin], mancala_lap[origin], path, MANCALA_LAP, side);

            for (int n = 1; n < 128; ++n) {
                const sowing &a = awari[origin][awari_steps[n]];
                awari_reach[origin][n] = a.lands == LANDS_OTHER_ROW ? a.last : -1;
                const sowing &m = mancala[origin][mancala_steps[n]];
                mancala_reach[origin][n] =
                    m.lands == LANDS_OWN_STORE || (m.lands == LANDS_OWN_ROW && n <= MANCALA_LAP)
                        ? m.last
                        : -1;
            }
        }
    }
};

const sowing_tables tables;

// Empties the origin of a move and adds its stones to the counts c: the last
// partial lap, and laps more full ones. One load and one store of the whole
// record: a byte stored just before the load would stall it.
inline void sow(int8_t *c, int32_t origin, const sowing &partial, uint32_t laps,
                const count_words &lap)
{
    count_words w = load_words(c);
    w.low = (w.low & tables.all_but[origin].low) + partial.added.low;
    w.high = (w.high & tables.all_but[origin].high) + partial.added.high;
    if (laps != 0) {
        w.low += laps * lap.low;
        w.high += laps * lap.high;
    }
    store_words(c, w);
}

// The six counts of a row as the low six bytes of a word.
inline uint64_t row_bytes(const count_words &w, int32_t side)
{
    const uint64_t bytes = side == 0 ? w.low : (w.low >> 48 | w.high << 16);
    return bytes & 0xffffffffffffull;
}

} // namespace

void build_search_position()
{
    build_search_position(game_in_play().line.now.pits);
}

void build_search_position(const int32_t pits[12])
{
    for (int d = 0; d < SEARCH_FRAMES; ++d)
        for (int j = 0; j < 6; ++j)
            move_lists[d][j] = &move_slots[d][j];
    search_depth = 0;

    // The counts are 8-bit: the stones in play must fit.
    int32_t stones = 0;
    for (int i = 0; i < 12; ++i) {
        assert(pits[i] >= 0);
        stones += pits[i];
    }
    assert(stones <= 127);
    (void)stones;

    search_stack[0] = search_position();
    int8_t *c = search_stack[0].counts;
    for (int index = 0; index < 12; ++index)
        c[index] = (int8_t)pits[pit_of_search_index(index)];
    // Live stores stay out: values count only what the searched line wins.
    c[SEARCH_STORE + SOUTH] = 0;
    c[SEARCH_STORE + NORTH] = 0;
}

namespace {

// The levels' compact models, by LEVELS_MODEL_*: how a move is sown and how
// the moves are ordered.
struct levels_model {
    search_generate_fn generate;
    search_apply_fn sow;
    search_order_fn order;
};

const levels_model LEVELS_MODELS[] = {
    {generate_moves, sow_awari, order_awari},                          // LEVELS_MODEL_AWARI
    {generate_moves, sow_mancala, order_mancala},                      // LEVELS_MODEL_MANCALA
    {generate_moves, sow_oware, order_awari},                          // LEVELS_MODEL_OWARE
    {generate_kalah_moves, sow_mancala, order_mancala},                // LEVELS_MODEL_KALAH
    {generate_kalah_moves, sow_kalah_empty_capture, order_mancala},    // ..._EMPTY_CAPTURE
};

} // namespace

search_hook_table game_search_hooks(int32_t rules)
{
    const levels_model &model = LEVELS_MODELS[rules_for(rules).levels_model];
    const search_hook_table hooks = {push_position, pop_position, model.generate,
                                     model.sow,     ignore_move,  evaluate_position,
                                     position_key,  model.order};
    return hooks;
}

int32_t *run_search(int32_t side, int32_t depth)
{
    return run_search(side, depth, game_in_play().line.rules);
}

int32_t *run_search(int32_t side, int32_t depth, int32_t rules)
{
    // Record d holds the position d plies deep, and there are 21 of them.
    assert(depth >= 1 && depth < SEARCH_FRAMES);
    return search_best_move(game_search_hooks(rules), side, depth);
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
    // A byte of at most 127 plus 0x7f sets its top bit exactly when it is not
    // zero; the multiplication gathers the six top bits into bits 35 to 40.
    const uint64_t top = (row_bytes(load_words(current_counts()), side) + 0x7f7f7f7f7f7full) &
                         0x808080808080ull;
    const uint32_t bits = (uint32_t)(((top >> 7) * 0x810204081ull) >> 35) & 63;
    std::memcpy(move_slots[search_depth], tables.moves_of[bits], sizeof tables.moves_of[bits]);
    *count = tables.count_of[bits];
    return bits != 0 ? move_lists[search_depth] : NULL;
}

namespace {

template <bool grand_slam_takes_nothing>
int32_t sow_twos_and_threes(int32_t side, int32_t *move)
{
    int8_t *c = current_counts();
    const int32_t origin = 6 * side + *move;
    const int32_t n = c[origin];
    const sowing &partial = tables.awari[origin][tables.awari_steps[n]];
    sow(c, origin, partial, tables.awari_laps[n], tables.awari_lap[origin]);
    const int32_t other = 1 - side;
    if (partial.lands != LANDS_OTHER_ROW)
        return other;

    // Back along the sowing path, never past the opponent's row.
    const int32_t end = 6 * other + 6;
    if (grand_slam_takes_nothing) {
        int32_t chain = partial.last, taken = 0, left = 0;
        for (; chain < end && (c[chain] == 2 || c[chain] == 3); ++chain)
            taken += c[chain];
        for (int32_t i = 6 * other; i < end; ++i)
            left += c[i];
        if (taken == left)
            return other;
    }
    for (int32_t i = partial.last; i < end && (c[i] == 2 || c[i] == 3); ++i) {
        c[SEARCH_STORE + side] = (int8_t)(c[SEARCH_STORE + side] + c[i]);
        c[i] = 0;
    }
    return other;
}

template <bool empty_capture>
int32_t sow_store_on_path(int32_t side, int32_t *move)
{
    int8_t *c = current_counts();
    const int32_t origin = 6 * side + *move;
    const int32_t n = c[origin];
    const sowing &partial = tables.mancala[origin][tables.mancala_steps[n]];
    sow(c, origin, partial, tables.mancala_laps[n], tables.mancala_lap[origin]);
    const int32_t other = 1 - side;
    if (partial.lands == LANDS_OWN_STORE)
        return side; // the last stone in the own store earns another turn
    const int32_t last = partial.last;
    if (partial.lands != LANDS_OWN_ROW || c[last] != 1)
        return other;
    int8_t &facing = c[6 * other + 5 - (last - 6 * side)];
    if (facing == 0 && !empty_capture)
        return other;
    c[SEARCH_STORE + side] = (int8_t)(c[SEARCH_STORE + side] + facing + 1);
    facing = 0;
    c[last] = 0;
    return other;
}

} // namespace

int32_t sow_awari(int32_t side, int32_t *move)
{
    return sow_twos_and_threes<false>(side, move);
}

int32_t sow_oware(int32_t side, int32_t *move)
{
    return sow_twos_and_threes<true>(side, move);
}

int32_t sow_mancala(int32_t side, int32_t *move)
{
    return sow_store_on_path<false>(side, move);
}

int32_t sow_kalah_empty_capture(int32_t side, int32_t *move)
{
    return sow_store_on_path<true>(side, move);
}

int32_t **generate_kalah_moves(int32_t side, int32_t *count)
{
    // The game is over once either row is empty, whoever is to move.
    if (row_bytes(load_words(current_counts()), 1 - side) == 0) {
        *count = 0;
        return NULL;
    }
    return generate_moves(side, count);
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
    const int8_t *c = current_counts();
    const count_words w = load_words(c);
    if (row_bytes(w, SOUTH) == 0 || row_bytes(w, NORTH) == 0)
        sweep_rows();
    return (int32_t)c[SEARCH_STORE + side] - (int32_t)c[SEARCH_STORE + 1 - side];
}

int32_t position_key(int32_t side, search_key *key)
{
    const int8_t *c = current_counts();
    const count_words w = load_words(c);
    key->words[0] = w.low;
    key->words[1] = w.high & 0xffffffffull; // pits only: the stores are banked
    return (int32_t)c[SEARCH_STORE + side] - (int32_t)c[SEARCH_STORE + 1 - side];
}

namespace {

// Puts the scored moves first, highest score first, and the others after
// them; moves of equal score keep their order. Each key is a score above
// the move's place in the list and its row index, as made by scored().
void put_first(int32_t **list, int32_t count, int32_t *keys, int32_t scored_count,
               uint32_t scored_places)
{
    for (int32_t i = 1; i < scored_count; ++i) {
        const int32_t k = keys[i];
        int32_t j = i;
        for (; j > 0 && keys[j - 1] < k; --j)
            keys[j] = keys[j - 1];
        keys[j] = k;
    }
    int32_t rest[6];
    int32_t rest_count = 0;
    for (int32_t i = 0; i < count; ++i)
        if (!(scored_places >> i & 1))
            rest[rest_count++] = *list[i];
    for (int32_t i = 0; i < scored_count; ++i)
        *list[i] = keys[i] & 7;
    for (int32_t i = 0; i < rest_count; ++i)
        *list[scored_count + i] = rest[i];
}

// A sort key: a greater score first, then the earlier place.
inline int32_t scored(int32_t score, int32_t place, int32_t row_index)
{
    return score << 6 | (7 - place) << 3 | row_index;
}

} // namespace

void order_awari(int32_t side, int32_t **list, int32_t count)
{
    // The stones that each move captures, worked out from the counts: every
    // pit of the chain behind the last stone got one stone from each full
    // lap and one from the last.
    const int8_t *c = current_counts();
    const int32_t end = 6 * (1 - side) + 6;
    int32_t keys[6];
    int32_t captures = 0;
    uint32_t places = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = *list[i];
        const int32_t origin = 6 * side + k;
        const int32_t n = c[origin];
        const int32_t last = tables.awari_reach[origin][n];
        if (last < 0)
            continue;
        const int32_t extra = tables.awari_laps[n] + 1;
        int32_t taken = 0;
        for (int32_t p = last; p < end; ++p) {
            const int32_t after = c[p] + extra;
            if (after != 2 && after != 3)
                break;
            taken += after;
        }
        if (taken != 0) {
            keys[captures++] = scored(taken, i, k);
            places |= 1u << i;
        }
    }
    if (captures != 0)
        put_first(list, count, keys, captures, places);
}

void order_mancala(int32_t side, int32_t **list, int32_t count)
{
    // First the moves that end in the own store, nearest the store first;
    // then captures, by the stones they take. A capture needs the last stone
    // in an empty pit (or the emptied origin after a whole lap).
    const int8_t *c = current_counts();
    const int32_t store = SEARCH_STORE + side;
    int32_t keys[6];
    int32_t good = 0;
    uint32_t places = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = *list[i];
        const int32_t origin = 6 * side + k;
        const int32_t n = c[origin];
        const int32_t last = tables.mancala_reach[origin][n];
        if (last < 0)
            continue;
        int32_t score = 0;
        if (last == store) {
            score = 128 - k;
        } else if (c[last] == 0 || last == origin) {
            // The facing pit got a stone too when the sowing passed it.
            const int32_t stones = c[11 - last] + (n > k ? 1 : 0);
            if (stones > 0)
                score = stones + 1;
        }
        if (score != 0) {
            keys[good++] = scored(score, i, k);
            places |= 1u << i;
        }
    }
    if (good != 0)
        put_first(list, count, keys, good, places);
}
