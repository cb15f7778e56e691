#include "rules/position.h"

#include <cstring>
#include <utility>

#include "rules/board_coords.h"
#include "rules/game_facts.h"

namespace {

int mover_owns(int side, int pit)
{
    const int first = row_start(side);
    return pit >= first && pit < first + 6;
}

// Reports one step of the move to the observer.
void tell(const play_observer *observer, const position &p, int kind, int pit, int stones)
{
    const play_step step = {kind, p.player, pit, stones, END_NONE};
    report_step(observer, step, p);
}

// Drops stones one by one from the pit after `origin`; returns the pit the
// last stone went into, or -1 when it went into the mover's store.
int sow(position &p, const rule_set &rules, int origin, const play_observer *observer)
{
    const int side = p.player;
    const int after_store = row_start(other_side(side));
    int stones = p.pits[origin];
    p.pits[origin] = 0;
    tell(observer, p, STEP_LIFTED, origin, stones);
    int pit = (origin + 1) % 12;
    for (;;) {
        if (rules.sows_own_store && pit == after_store) {
            ++p.store[side];
            tell(observer, p, STEP_STORED, -1, p.store[side]);
            if (--stones == 0)
                return -1;
        }
        ++p.pits[pit];
        tell(observer, p, STEP_SOWN, pit, p.pits[pit]);
        if (--stones == 0)
            return pit;
        pit = (pit + 1) % 12;
        // The origin never gets a stone back, however many laps the stones make.
        if (rules.skips_origin && pit == origin)
            pit = (origin + 1) % 12;
    }
}

void take(position &p, int pit, const play_observer *observer)
{
    const int stones = p.pits[pit];
    p.store[p.player] += stones;
    p.pits[pit] = 0;
    tell(observer, p, STEP_CAPTURED, pit, stones);
}

void capture(position &p, const rule_set &rules, int last, const play_observer *observer)
{
    const int side = p.player;
    if (rules.capture == CAPTURE_TWOS_AND_THREES) {
        // Back along the sowing path, ending with the opponent's row: a
        // capture never wraps into the mover's own pits.
        const int first = row_start(other_side(side));
        int end = last;
        int chain = 0;
        while (end >= first && end <= first + 5 && (p.pits[end] == 2 || p.pits[end] == 3))
            chain += p.pits[end--];
        // A grand slam, taking every stone the opponent has, is played but takes nothing.
        if (rules.grand_slam_takes_nothing && chain == stones_in_row(p, other_side(side))) {
            tell(observer, p, STEP_GRAND_SLAM, last, chain);
            return;
        }
        for (; last > end; --last)
            take(p, last, observer);
        return;
    }
    const int facing = facing_pit(last);
    if (mover_owns(side, last) && p.pits[last] == 1 &&
        (p.pits[facing] > 0 || rules.empty_capture)) {
        take(p, last, observer);
        if (p.pits[facing] > 0)
            take(p, facing, observer);
    }
}

// More than half the stones in play banked by one side, or exactly half by both.
int majority_banked(const position &p)
{
    const int total = p.store[SOUTH] + p.store[NORTH] + stones_in_row(p, SOUTH) +
                      stones_in_row(p, NORTH);
    return 2 * p.store[SOUTH] > total || 2 * p.store[NORTH] > total ||
           (2 * p.store[SOUTH] == total && 2 * p.store[NORTH] == total);
}

int a_row_is_empty(const position &p)
{
    return stones_in_row(p, SOUTH) == 0 || stones_in_row(p, NORTH) == 0;
}

bool same_board(const seen_position &a, const seen_position &b)
{
    return std::memcmp(a.pits, b.pits, sizeof a.pits) == 0 &&
           std::memcmp(a.store, b.store, sizeof a.store) == 0 && a.player == b.player;
}

int banked(const seen_position &p)
{
    return p.store[0] + p.store[1];
}

uint64_t board_hash(const seen_position &p)
{
    // FNV-1a over the bytes that tell boards apart.
    uint8_t bytes[15];
    std::memcpy(bytes, p.pits, 12);
    std::memcpy(bytes + 12, p.store, 2);
    bytes[14] = p.player;
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < sizeof bytes; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash ^ hash >> 29;
}

const size_t MIN_SLOTS = 16; // a power of two, as every size of the index

} // namespace

position start_position(int stones)
{
    position p;
    for (int pit = 0; pit < 12; ++pit)
        p.pits[pit] = stones;
    p.store[SOUTH] = p.store[NORTH] = 0;
    p.player = SOUTH;
    p.game_over = GAME_PLAYING;
    p.end_reason = END_NONE;
    remember_position(p);
    return p;
}

position position_at(const int32_t pits[12], int south_store, int north_store, int player)
{
    position p = start_position(0);
    for (int pit = 0; pit < 12; ++pit)
        p.pits[pit] = pits[pit];
    p.store[SOUTH] = south_store;
    p.store[NORTH] = north_store;
    p.player = player;
    p.seen.clear();
    remember_position(p);
    return p;
}

int other_side(int side)
{
    return side == NORTH ? SOUTH : NORTH;
}

int row_start(int side)
{
    return side == NORTH ? 6 : 0;
}

int stones_in_row(const position &p, int side)
{
    int sum = 0;
    for (int pit = row_start(side); pit < row_start(side) + 6; ++pit)
        sum += p.pits[pit];
    return sum;
}

int pit_is_legal(const position &p, const rule_set &rules, int pit)
{
    if (pit < 0 || pit > 11)
        return 0;
    const int stones = p.pits[pit];
    if (stones == 0)
        return 0;
    const int opponent = other_side(p.player);
    if (rules.must_feed == FEED_NOT_NEEDED || stones_in_row(p, opponent) > 0)
        return 1;
    // The opponent's row is empty, so the move must feed it. By sowing: the
    // stones pass the end of the mover's row. By count: the pit that the count
    // of stones reaches along the pits (the skipped origin and the store not
    // counted) lies in the opponent's row.
    if (rules.must_feed == FEED_BY_SOWING)
        return stones > row_start(p.player) + 5 - pit;
    return mover_owns(opponent, (pit + stones) % 12);
}

int side_to_move_can_play(const position &p, const rule_set &rules)
{
    for (int pit = row_start(p.player); pit < row_start(p.player) + 6; ++pit)
        if (pit_is_legal(p, rules, pit))
            return 1;
    return 0;
}

int times_seen(const position &p)
{
    return p.seen.empty() ? 0 : p.seen.back().occurrences;
}

int game_is_done(const position &p, const rule_set &rules)
{
    return p.game_over != GAME_PLAYING || times_seen(p) >= 3 ||
           (rules.ends_at_majority && majority_banked(p)) ||
           (rules.ends_when_a_row_empties && a_row_is_empty(p)) ||
           !side_to_move_can_play(p, rules);
}

int game_can_begin_at(const position &p, const rule_set &rules)
{
    return !game_is_done(p, rules);
}

int play_pit(position &p, const rule_set &rules, int pit, const play_observer *observer)
{
    if (p.game_over != GAME_PLAYING || !mover_owns(p.player, pit) || !pit_is_legal(p, rules, pit))
        return 0;
    const int last = sow(p, rules, pit, observer);
    if (last < 0 && rules.store_gives_extra_turn) {
        // A mover with no legal move left does not go again: the game ends instead.
        if (side_to_move_can_play(p, rules))
            tell(observer, p, STEP_EXTRA_TURN, -1, 0);
    } else {
        if (last >= 0)
            capture(p, rules, last, observer);
        p.player = other_side(p.player);
    }
    remember_position(p);
    return 1;
}

int reason_to_end(const position &p, const rule_set &rules)
{
    if (p.game_over == GAME_RESIGNED)
        return END_RESIGNED;
    if (times_seen(p) >= 3)
        return END_REPETITION;
    if (rules.ends_at_majority && majority_banked(p))
        return END_MAJORITY;
    if (rules.ends_when_a_row_empties && stones_in_row(p, p.player) > 0 && a_row_is_empty(p))
        return END_ROW_EMPTY;
    return END_NO_MOVE;
}

int count_game(position &p, const rule_set &rules, const play_observer *observer)
{
    if (p.game_over == GAME_OVER)
        return 0;
    p.end_reason = reason_to_end(p, rules);
    // The pits keep their stones, so the board still shows what was counted.
    // Stones left when a majority ends the game belong to nobody.
    if (rules.rows_to_owner_at_end && p.end_reason != END_MAJORITY) {
        const int south = stones_in_row(p, SOUTH);
        const int north = stones_in_row(p, NORTH);
        p.store[SOUTH] += south;
        p.store[NORTH] += north;
    }
    p.game_over = GAME_OVER;
    const play_step step = {STEP_GAME_OVER, p.player, -1, 0, p.end_reason};
    report_step(observer, step, p);
    return 1;
}

void resign_position(position &p)
{
    if (p.game_over == GAME_PLAYING)
        p.game_over = GAME_RESIGNED;
}

int remember_position(position &p)
{
    seen_position now;
    for (int pit = 0; pit < 12; ++pit)
        now.pits[pit] = (uint8_t)p.pits[pit];
    now.store[0] = (uint8_t)p.store[0];
    now.store[1] = (uint8_t)p.store[1];
    now.player = (uint8_t)p.player;
    const seen_position *earlier = p.seen.latest_same(now);
    const int occurrences = earlier ? earlier->occurrences + 1 : 1;
    now.occurrences = (uint8_t)(occurrences < 255 ? occurrences : 255);
    p.seen.push_back(now);
    return occurrences;
}

void seen_line::resize(size_t count)
{
    entries.resize(count);
    // Built again from the stretch the line now ends with, when next needed.
    slots.clear();
    stretch_start = indexed = used = 0;
}

void seen_line::swap(seen_line &other)
{
    entries.swap(other.entries);
    slots.swap(other.slots);
    std::swap(stretch_start, other.stretch_start);
    std::swap(indexed, other.indexed);
    std::swap(used, other.used);
}

const seen_position *seen_line::latest_same(const seen_position &board)
{
    if (entries.empty() || banked(entries.back()) != banked(board))
        return NULL;
    index_new_entries();
    const size_t mask = slots.size() - 1;
    for (size_t at = board_hash(board) & mask; slots[at] != 0; at = (at + 1) & mask) {
        const seen_position &entry = entries[slots[at] - 1];
        if (same_board(entry, board))
            return &entry;
    }
    return NULL;
}

void seen_line::index_new_entries()
{
    if (slots.empty()) {
        // Index lost (a shorter line) or never made: find where the last stretch begins.
        stretch_start = entries.size() - 1;
        while (stretch_start > 0 && banked(entries[stretch_start - 1]) == banked(entries.back()))
            --stretch_start;
        indexed = stretch_start;
        used = 0;
        slots.assign(MIN_SLOTS, 0);
    }
    for (; indexed < entries.size(); ++indexed) {
        if (banked(entries[indexed]) != banked(entries[stretch_start])) {
            stretch_start = indexed;
            used = 0;
            slots.assign(MIN_SLOTS, 0);
        }
        add_to_index(indexed);
    }
}

void seen_line::add_to_index(size_t entry)
{
    if (2 * (used + 1) > slots.size()) {
        // At most half full, so that a search for a board missing stops soon.
        std::vector<uint32_t> old(2 * slots.size(), 0);
        old.swap(slots);
        used = 0;
        for (size_t i = 0; i < old.size(); ++i)
            if (old[i] != 0)
                add_to_index(old[i] - 1);
    }
    const size_t mask = slots.size() - 1;
    size_t at = board_hash(entries[entry]) & mask;
    for (; slots[at] != 0; at = (at + 1) & mask) {
        if (same_board(entries[slots[at] - 1], entries[entry])) {
            slots[at] = (uint32_t)entry + 1; // the latest stands for the board now
            return;
        }
    }
    slots[at] = (uint32_t)entry + 1;
    ++used;
}
