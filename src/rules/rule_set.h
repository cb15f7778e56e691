// The rule sets the game plays, one row each: how the stones are sown and
// taken, how a game ends, what the options call it, which compact model the
// levels search it with and which endgame table the master reads. A new
// rule set is a new row (and, if no existing model or table fits, its own).
#pragma once

// How a sowing that ends in the opponent's row or in an own empty pit takes stones.
const int CAPTURE_TWOS_AND_THREES = 0; // opponent's pits of 2 or 3, back along the path
const int CAPTURE_FACING_PIT = 1;      // last stone in an empty own pit takes the facing pit

// What a move must do when the opponent's row is empty.
const int FEED_NOT_NEEDED = 0;
const int FEED_BY_COUNT = 1;  // the pit its count of stones reaches lies in that row
const int FEED_BY_SOWING = 2; // its sowing actually drops a stone into that row

// The compact models of the levels' search (cpu/search_position.h).
const int LEVELS_MODEL_AWARI = 0;   // origin skipped, twos and threes taken
const int LEVELS_MODEL_MANCALA = 1; // store on the path, extra turn, facing pit taken
const int LEVELS_MODEL_OWARE = 2;   // Awari's, but a grand slam takes nothing
const int LEVELS_MODEL_KALAH = 3;   // Mancala's, ending as soon as a row is empty
const int LEVELS_MODEL_KALAH_EMPTY_CAPTURE = 4; // and an empty facing pit still captures

struct rule_set {
    const char *name;          // as the records and the move list show it
    int family;                // RULES_AWARI or RULES_MANCALA: what the options' "Rules" row shows
    const char *variant;       // what the options' "Variant" row shows for it
    int fewest_stones;         // the least stones a pit may start with (the most: STONES_HIGHEST)
    int skips_origin;          // a lap never drops a stone back into the pit it left
    int sows_own_store;        // the mover's store lies on the path, between its row and the next
    int store_gives_extra_turn; // a sowing that ends in the own store lets the mover go again
    int capture;               // CAPTURE_*
    int grand_slam_takes_nothing; // a capture that would empty the opponent's row takes nothing
    int empty_capture;         // CAPTURE_FACING_PIT with the facing pit empty banks the last stone
    int must_feed;             // FEED_*
    int ends_at_majority;      // over once a side has banked more than half the stones, or both half
    int ends_when_a_row_empties; // over once either row is empty, whoever is to move
    int rows_to_owner_at_end;  // at the end each side banks the stones left in its own row
    int levels_model;          // LEVELS_MODEL_*: what levels 1 to 10 search
    const char *endgame_file;  // the master's endgame table in the run folder, or null for none
    const char *notation_variant; // the records' Variant tag: the game, then its rule book
};

// Every rule set, by the number the save and the records keep (RULES_AWARI,
// RULES_MANCALA, ...). The settings keep the family and the variant apart,
// so that the design's "Rules" setting keeps its two values.
const int RULE_SET_COUNT = 5;
extern const rule_set RULE_SETS[RULE_SET_COUNT];

extern const rule_set &AWARI_RULES;
extern const rule_set &MANCALA_RULES;

// The rule set a setting names; a number outside the table plays Mancala's
// rules, as any non-zero setting always has.
const rule_set &rules_for(int number);
// The number a setting, a save or a record keeps: `number` itself when it
// names a rule set, else RULES_MANCALA.
int rule_set_number(int number);

// The variants of a family are its rows in table order, the family's own
// first (variant 0). A variant the family lacks plays the family's own rules.
int rule_set_of(int family, int variant);
int variant_count(int family);
int variant_of(int number);
