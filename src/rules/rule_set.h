// What each rule set does, as one table per rule set: the live rules read
// these facts and nothing else decides between Awari and Mancala.
#pragma once

// How a sowing that ends in the opponent's row or in an own empty pit takes stones.
constexpr int CAPTURE_TWOS_AND_THREES = 0; // opponent's pits of 2 or 3, back along the path
constexpr int CAPTURE_FACING_PIT = 1;      // last stone in an empty own pit takes the facing pit

struct rule_set {
    const char *name;          // as the options show it
    int skips_origin;          // a lap never drops a stone back into the pit it left
    int sows_own_store;        // the mover's store lies on the path, between its row and the next
    int store_gives_extra_turn; // a sowing that ends in the own store lets the mover go again
    int capture;               // CAPTURE_*
    int must_feed;             // when the opponent's row is empty, a move must reach it
    int rows_to_owner_at_end;  // at the end each side banks the stones left in its own row
};

extern const rule_set AWARI_RULES;
extern const rule_set MANCALA_RULES;

// The rule set a setting names: RULES_AWARI, or any other value for Mancala.
const rule_set &rules_for(int game_rules);
