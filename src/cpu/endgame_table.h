// Endgame tables of Awari and Oware: for every position with up to a table's
// stones on the board, bounds of its worth for the side to move, counting
// only what is still to be won (the stores already banked left aside). Where
// the bounds meet, that is the worth.
//
// A position is read from the mover's side: the mover's six pits, then the
// opponent's six, each in sowing order. Within one count of stones on the
// board, positions are numbered in lexicographic order of these twelve pits.
//
// Oware ends as soon as a side has banked more than half the stones in play
// (or both half), so there a worth also hangs on the stores, but only through
// how far the mover is from that: its need, half the stones in play plus one
// less its store. With n stones on the board the two needs add up to n + 2,
// so while the game goes on the mover's need is 1 to n + 1, whatever the
// stones a pit. Oware's table holds each board once per need, needs in
// order; the stones in play must be even for a need to be whole.
//
// Repetition: the game ends when a position occurs a third time, and each
// side banks the stones left in its row, as at any other end. Which position
// that is depends on the line played before, so no table of positions can
// know it. The low bound is what the mover can force to an end, the high one
// what the opponent can hold it to; between them lies what a line that never
// ends decides. Where they meet, no repetition changes the worth.
//
// The file, built by tools/make_endgame_table: a 32-byte header (the table's
// name, "AWARI-EGT" or "OWARE-EGT", then at byte 10 the bits per position, at
// byte 11 whether it is indexed by need too, the stone count, the number of
// positions and a 64-bit FNV-1a checksum of what follows, little-endian); the
// book: for each count of stones from 0 and each code, the low and the high
// bound it stands for (a signed byte each); then the body: a code of
// ENDGAME_BITS per position, packed low bit first. A count of stones has more
// pairs of bounds than codes: the rarest pairs are widened to a pair of the
// book that holds them, which is still true, only less sharp.
#pragma once

#include <cstddef>
#include <stdint.h>
#include <vector>

struct rule_set;

// What a table holds; each fits a file of at most 8 MB.
struct endgame_layout {
    const char *name; // the file's first bytes
    int stones;       // the most stones on the board it covers
    int by_need;      // each board once per need of the mover
};
extern const endgame_layout AWARI_TABLE;
extern const endgame_layout OWARE_TABLE;
// The table a rule set's endgames take: by need where a majority ends the game.
const endgame_layout &endgame_layout_of(const rule_set &rules);

const int ENDGAME_MOST_STONES = 14; // of any table
const int ENDGAME_BITS = 6;
// Positions of up to this many stones on the board can be numbered (a
// whole game's solve keeps larger tables in memory).
const int RANK_STONES = 32;
const int ENDGAME_CODES = 1 << ENDGAME_BITS;
const size_t ENDGAME_HEADER = 32;
size_t endgame_book_size(const endgame_layout &layout);

// Boards with exactly `stones` on them, and with fewer.
uint64_t endgame_positions_with(int stones);
uint64_t endgame_positions_below(int stones);
// A table's entries with exactly `stones` on the board, and with fewer.
uint64_t endgame_entries_with(const endgame_layout &layout, int stones);
uint64_t endgame_entries_below(const endgame_layout &layout, int stones);
// The number of a board (twelve pits from the mover's side) among those
// with as many stones on it.
uint64_t endgame_rank(const int pits[12]);
// The board a number stands for, with `stones` on it.
void endgame_unrank(uint64_t rank, int stones, int pits[12]);
// The mover's need with these stores and `stones` on the board (1 in a table
// not by need), or 0 when the table has no entry for them: the game is over,
// or the stones in play are odd.
int endgame_need(const endgame_layout &layout, int stones, int mover_store, int opponent_store);
// The entry of a board with `stones` on it and a need among those with as many.
uint64_t endgame_index_within(const int pits[12], int stones, int need);

uint64_t endgame_checksum(const uint8_t *data, size_t size);
// The whole file for a book (endgame_book_size bytes) and a body of packed codes.
std::vector<uint8_t> endgame_file(const endgame_layout &layout, const std::vector<uint8_t> &book,
                                  const std::vector<uint8_t> &body);
size_t endgame_body_size(const endgame_layout &layout);
void endgame_store(std::vector<uint8_t> &body, uint64_t index, int code);

// Loads and checks the table at path, of that layout; 1 when it is in use,
// 0 (and no table) when it is missing, short, too long, damaged or another.
int endgame_load(const char *path, const endgame_layout &layout);
// Forgets the table; the next look-up loads its file again.
void endgame_unload();

struct endgame_entry {
    int known;  // 0 when there is no table or it holds no entry for the position
    int low;    // what the side to move can force to an end of the game
    int high;   // what the opponent can hold it to
    int covers; // the most stones on the board the table holds, -1 without a table
};
// The entry of the position with these twelve pits (mover's first) and
// stores in the table in `file` (a rule set's endgame_file, of its layout),
// loading it on first use and in place of another table.
endgame_entry endgame_look_up(const char *file, const endgame_layout &layout, const int pits[12],
                              int mover_store, int opponent_store);
