// Awari endgame tables: for every position with up to ENDGAME_STONES stones
// on the board, bounds of its worth for the side to move, counting only what
// is still to be won (the stores already banked left aside). Where the bounds
// meet, that is the worth.
//
// A position is read from the mover's side: the mover's six pits, then the
// opponent's six, each in sowing order. Within one count of stones on the
// board, positions are numbered in lexicographic order of these twelve pits.
//
// Repetition: the game ends when a position occurs a third time, and each
// side banks the stones left in its row, as at any other end. Which position
// that is depends on the line played before, so no table of positions can
// know it. The low bound is what the mover can force to an end, the high one
// what the opponent can hold it to; between them lies what a line that never
// ends decides. Where they meet, no repetition changes the worth.
//
// The file, built by tools/make_endgame_table: a 32-byte header (the text
// "AWARI-EGT", then at byte 10 the bits per position, the stone count, the
// number of positions and a 64-bit FNV-1a checksum of what follows,
// little-endian); the book: for each count of stones from 0 and each code,
// the low and the high bound it stands for (a signed byte each); then the
// body: a code of ENDGAME_BITS per position, packed low bit first. A count of
// stones has more pairs of bounds than codes: the rarest pairs are widened to
// a pair of the book that holds them, which is still true, only less sharp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int ENDGAME_STONES = 14; // as many as a file of at most 8 MB holds
constexpr int ENDGAME_BITS = 6;
// Positions of up to this many stones on the board can be numbered (a
// whole game's solve keeps larger tables in memory).
constexpr int RANK_STONES = 32;
constexpr int ENDGAME_CODES = 1 << ENDGAME_BITS;
constexpr size_t ENDGAME_HEADER = 32;
constexpr size_t ENDGAME_BOOK = (ENDGAME_STONES + 1) * ENDGAME_CODES * 2;

// Positions with exactly `stones` on the board, and with fewer.
uint64_t endgame_positions_with(int stones);
uint64_t endgame_positions_below(int stones);
// The number of a position (twelve pits from the mover's side) among those
// with as many stones on the board.
uint64_t endgame_rank(const int pits[12]);
// The position a number stands for, with `stones` on the board.
void endgame_unrank(uint64_t rank, int stones, int pits[12]);

uint64_t endgame_checksum(const uint8_t *data, size_t size);
// The whole file for a book (ENDGAME_BOOK bytes) and a body of packed codes.
std::vector<uint8_t> endgame_file(const std::vector<uint8_t> &book, const std::vector<uint8_t> &body);
size_t endgame_body_size();
void endgame_store(std::vector<uint8_t> &body, uint64_t index, int code);

// Loads and checks the table at path; 1 when it is in use, 0 (and no table)
// when it is missing, short, too long or damaged.
int endgame_load(const char *path);
// Forgets the table; the next look-up loads its file again.
void endgame_unload();

struct endgame_entry {
    int known; // 0 when there is no table or the position holds more stones than it covers
    int low;   // what the side to move can force to an end of the game
    int high;  // what the opponent can hold it to
};
// The entry of the position with these twelve pits (mover's first) in the
// table in `file` (a rule set's endgame_file), loading it on first use and in
// place of another table.
endgame_entry endgame_look_up(const char *file, const int pits[12]);
