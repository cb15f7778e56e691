#include "rules/position.h"

#include <cstring>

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
        while (last >= first && last <= first + 5 && (p.pits[last] == 2 || p.pits[last] == 3)) {
            take(p, last, observer);
            --last;
        }
        return;
    }
    const int facing = facing_pit(last);
    if (mover_owns(side, last) && p.pits[last] == 1 && p.pits[facing] > 0) {
        take(p, last, observer);
        take(p, facing, observer);
    }
}

bool same_board(const seen_position &a, const seen_position &b)
{
    return std::memcmp(a.pits, b.pits, sizeof a.pits) == 0 &&
           std::memcmp(a.store, b.store, sizeof a.store) == 0 && a.player == b.player;
}

} // namespace

position start_position(int stones)
{
    position p;
    for (int32_t &pit : p.pits)
        pit = stones;
    p.store[SOUTH] = p.store[NORTH] = 0;
    p.player = SOUTH;
    p.game_over = GAME_PLAYING;
    p.end_reason = END_NONE;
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
    if (!rules.must_feed || stones_in_row(p, opponent) > 0)
        return 1;
    // The opponent's row is empty, so the move must feed it: the pit that the
    // count of stones reaches along the pits (the skipped origin and the store
    // not counted) must lie in the opponent's row.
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
    return p.game_over != GAME_PLAYING || times_seen(p) >= 3 || !side_to_move_can_play(p, rules);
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

int count_game(position &p, const rule_set &rules, const play_observer *observer)
{
    if (p.game_over == GAME_OVER)
        return 0;
    p.end_reason = p.game_over == GAME_RESIGNED ? END_RESIGNED
                   : times_seen(p) >= 3         ? END_REPETITION
                                                : END_NO_MOVE;
    // The pits keep their stones, so the board still shows what was counted.
    if (rules.rows_to_owner_at_end) {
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
    // Stones never leave a store, so a position can only recur among those
    // since the stores last changed: the search stops at the first earlier one.
    const int banked = now.store[0] + now.store[1];
    int occurrences = 1;
    for (size_t i = p.seen.size(); i-- > 0;) {
        const seen_position &earlier = p.seen[i];
        if (earlier.store[0] + earlier.store[1] != banked)
            break;
        if (same_board(earlier, now)) {
            occurrences = earlier.occurrences + 1;
            break;
        }
    }
    now.occurrences = (uint8_t)(occurrences < 255 ? occurrences : 255);
    p.seen.push_back(now);
    return occurrences;
}
