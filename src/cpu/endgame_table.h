// Awari endgame tables: the exact worth of every position with up to
// ENDGAME_STONES stones on the board, for the side to move, counting only
// what is still to be won (the stores already banked left aside).
//
// A position is read from the mover's side: the mover's six pits, then the
// opponent's six, each in sowing order. Within one count of stones on the
// board, positions are numbered in lexicographic order of these twelve pits.
//
// Repetition: a line that goes on for ever without a capture or an end is
// worth 0, the stones left on the board shared out evenly. The master's
// search counts a position met again the same way, so table and search agree.
//
// The file, built by tools/make_endgame_table: a 32-byte header (the text
// "AWARI-EGT", the stone count, the number of positions and a 64-bit FNV-1a
// checksum of the body, little-endian), then the body: 5 bits per position,
// the worth plus the count of stones, packed low bit first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int ENDGAME_STONES = 14; // as many as a file of at most 8 MB holds
constexpr int ENDGAME_BITS = 5;
constexpr size_t ENDGAME_HEADER = 32;

// Positions with exactly `stones` on the board, and with fewer.
uint64_t endgame_positions_with(int stones);
uint64_t endgame_positions_below(int stones);
// The number of a position (twelve pits from the mover's side) among those
// with as many stones on the board.
uint64_t endgame_rank(const int pits[12]);
// The position a number stands for, with `stones` on the board.
void endgame_unrank(uint64_t rank, int stones, int pits[12]);

uint64_t endgame_checksum(const uint8_t *data, size_t size);
// The whole file for a body of packed worths.
std::vector<uint8_t> endgame_file(const std::vector<uint8_t> &body);
size_t endgame_body_size();
void endgame_store(std::vector<uint8_t> &body, uint64_t index, int stones, int worth);

// Loads and checks the table at path; 1 when it is in use, 0 (and no table)
// when it is missing, short, too long or damaged.
int endgame_load(const char *path);
// Forgets the table; the next endgame_worth loads its file again.
void endgame_unload();
// The worth for the side to move of the position with these twelve pits
// (mover's first) from the table in `file` (a rule set's endgame_file),
// loading it on first use and in place of another table. 0 when there is no
// table or the position holds more stones than it covers; *known tells which.
int endgame_worth(const char *file, const int pits[12], int *known);
