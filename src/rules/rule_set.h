// The rule sets the game plays, one row each: how the stones are sown and
// taken, how a game ends, what the options call it, which compact model the
// levels search it with and which endgame table the master reads. A new
// rule set is a new row (and, if no existing model or table fits, its own).
#pragma once

// How a sowing that ends in the opponent's row or in an own empty pit takes stones.
constexpr int CAPTURE_TWOS_AND_THREES = 0; // opponent's pits of 2 or 3, back along the path
constexpr int CAPTURE_FACING_PIT = 1;      // last stone in an empty own pit takes the facing pit

// The compact models of the levels' search (cpu/search_position.h).
constexpr int LEVELS_MODEL_AWARI = 0;   // origin skipped, twos and threes taken
constexpr int LEVELS_MODEL_MANCALA = 1; // store on the path, extra turn, facing pit taken

struct rule_set {
    const char *name;          // as the options, the records and the move list show it
    int skips_origin;          // a lap never drops a stone back into the pit it left
    int sows_own_store;        // the mover's store lies on the path, between its row and the next
    int store_gives_extra_turn; // a sowing that ends in the own store lets the mover go again
    int capture;               // CAPTURE_*
    int must_feed;             // when the opponent's row is empty, a move must reach it
    int rows_to_owner_at_end;  // at the end each side banks the stones left in its own row
    int levels_model;          // LEVELS_MODEL_*: what levels 1 to 10 search
    const char *endgame_file;  // the master's endgame table in the run folder, or null for none
};

// Every rule set, by the number the settings, the save and the records keep
// (RULES_AWARI, RULES_MANCALA, ...).
constexpr int RULE_SET_COUNT = 2;
extern const rule_set RULE_SETS[RULE_SET_COUNT];

extern const rule_set &AWARI_RULES;
extern const rule_set &MANCALA_RULES;

// The rule set a setting names; a number outside the table plays Mancala's
// rules, as any non-zero setting always has.
const rule_set &rules_for(int number);
// The number a setting, a save or a record keeps: `number` itself when it
// names a rule set, else RULES_MANCALA.
int rule_set_number(int number);
