/*
 * Numbers boards of twelve pits without gaps, and by that number reads bounds of a position's
 * worth from a packed file held in memory. A look-up loads the file if the last attempt was for
 * another file or layout. It then turns the pits into a rank, the stores into a need, both into a
 * bit offset in the body, and the code found there into two bounds from the book. The code that
 * composes a file uses the same numbering and packing, so writer and reader must change together.
 */
#include "cpu/endgame_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "rules/rule_set.h"

const endgame_layout AWARI_TABLE = {"AWARI-EGT", 14, 0};
// 11 stones would take 11.3 MB.
const endgame_layout OWARE_TABLE = {"OWARE-EGT", 10, 1};

namespace {

const size_t NAME_SIZE = 9;

// ways[k][r]: the ways to put r stones into k pits.
struct rank_tables {
    // Needs 64 bits: ways[12][32] is about 5.75 billion.
    uint64_t ways[13][RANK_STONES + 1];
    // below[k][r][a]: positions whose next pit holds fewer than a stones, with
    // r stones for it and the k pits after it.
    uint64_t below[12][RANK_STONES + 1][RANK_STONES + 1];
    rank_tables()
    {
        for (int r = 0; r <= RANK_STONES; ++r)
            ways[0][r] = r == 0 ? 1 : 0;
        for (int k = 1; k <= 12; ++k)
            for (int r = 0; r <= RANK_STONES; ++r) {
                // One pit takes v stones and the other k - 1 share the rest: ways[2][2] = 1 + 1 +
                // 1 = 3.
                uint64_t sum = 0;
                for (int v = 0; v <= r; ++v)
                    sum += ways[k - 1][r - v];
                ways[k][r] = sum;
            }
        for (int k = 0; k < 12; ++k)
            for (int r = 0; r <= RANK_STONES; ++r) {
                uint64_t sum = 0;
                for (int a = 0; a <= RANK_STONES; ++a) {
                    // Stored before the sum grows, so entry a leaves out the boards with exactly a
                    // stones in the pit: below[1][2] runs 0, 1, 2, 3 and then stays at 3.
                    below[k][r][a] = sum;
                    if (a <= r)
                        sum += ways[k][r - a];
                }
            }
    }
};

const rank_tables &ranks()
{
    static const rank_tables tables;
    return tables;
}

// One table at a time: the one of the rule set in play.
struct loaded_table {
    // Both pointers refer to the caller's layout, not to a copy, and look-ups compare addresses,
    // so a layout must outlive its load.
    const endgame_layout *layout; // of the table in use, none without one
    const endgame_layout *wanted; // of the file read, or tried
    uint64_t first[ENDGAME_MOST_STONES + 1]; // each count's first entry
    std::vector<uint8_t> book;
    std::vector<uint8_t> body;
    std::string file; // the file it was read from, or tried
    bool tried;       // a load was attempted: no second try of the same file after a failure
    loaded_table() : layout(NULL), wanted(NULL), tried(false) {}
};

loaded_table loaded;

// Written byte by byte, so the file does not depend on the machine's byte order.
void put_le(uint8_t *at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = (uint8_t)(value >> (8 * i));
}

uint64_t get_le(const uint8_t *at, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes; i-- > 0;)
        value = value << 8 | at[i];
    return value;
}

} // namespace

const endgame_layout &endgame_layout_of(const rule_set &rules)
{
    return rules.ends_at_majority ? OWARE_TABLE : AWARI_TABLE;
}

size_t endgame_book_size(const endgame_layout &layout)
{
    return (size_t)(layout.stones + 1) * ENDGAME_CODES * 2;
}

uint64_t endgame_positions_with(int stones)
{
    return ranks().ways[12][stones];
}

uint64_t endgame_positions_below(int stones)
{
    uint64_t sum = 0;
    for (int n = 0; n < stones; ++n)
        sum += endgame_positions_with(n);
    return sum;
}

uint64_t endgame_entries_with(const endgame_layout &layout, int stones)
{
    // By need, a board with 10 stones takes 11 entries, one for each need from 1 to 11.
    return endgame_positions_with(stones) * (uint64_t)(layout.by_need ? stones + 1 : 1);
}

uint64_t endgame_entries_below(const endgame_layout &layout, int stones)
{
    uint64_t sum = 0;
    for (int n = 0; n < stones; ++n)
        sum += endgame_entries_with(layout, n);
    return sum;
}

// Adds up, pit by pit, the boards that agree so far but hold fewer stones in this pit. With one
// stone, the board holding it in the last pit has rank 0, and the one holding it in the first has
// rank 11. The total must not exceed RANK_STONES, the limit of the tables' indexes.
uint64_t endgame_rank(const int pits[12])
{
    const rank_tables &t = ranks();
    int left = 0;
    for (int i = 0; i < 12; ++i)
        left += pits[i];
    uint64_t rank = 0;
    // The twelfth pit adds nothing: it holds whatever is left.
    for (int i = 0; i < 11; ++i) {
        rank += t.below[11 - i][left][pits[i]];
        left -= pits[i];
    }
    return rank;
}

void endgame_unrank(uint64_t rank, int stones, int pits[12])
{
    const rank_tables &t = ranks();
    int left = stones;
    for (int i = 0; i < 11; ++i) {
        int a = 0;
        // Finds the largest a whose lower boards still fit in the rank. Rank 11 with one stone:
        // below[11][1][1] is 11, so the first pit gets the stone and the rank drops to 0.
        while (a < left && t.below[11 - i][left][a + 1] <= rank)
            ++a;
        rank -= t.below[11 - i][left][a];
        pits[i] = a;
        left -= a;
    }
    pits[11] = left;
}

int endgame_need(const endgame_layout &layout, int stones, int mover_store, int opponent_store)
{
    if (!layout.by_need)
        return 1;
    const int in_play = stones + mover_store + opponent_store;
    if (in_play % 2 != 0)
        return 0;
    // With 10 stones on the board and stores of 20 and 18, 48 are in play: the mover needs 25 - 20
    // = 5 and the opponent 12 - 5 = 7.
    const int need = in_play / 2 + 1 - mover_store;
    const int opponent_need = stones + 2 - need;
    // A need below 1 means that side already has its majority; both at 1 means an empty board with
    // equal stores.
    if (need < 1 || opponent_need < 1 || (need == 1 && opponent_need == 1))
        return 0;
    return need;
}

uint64_t endgame_index_within(const int pits[12], int stones, int need)
{
    // Needs count from 1, so need 5 skips four full blocks of boards. A table without needs passes
    // 1 and skips none.
    return (uint64_t)(need - 1) * endgame_positions_with(stones) + endgame_rank(pits);
}

uint64_t endgame_checksum(const uint8_t *data, size_t size)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

size_t endgame_body_size(const endgame_layout &layout)
{
    // Rounded up to whole bytes. Awari's 9,657,700 entries of 6 bits take 7,243,275 bytes.
    return (size_t)((endgame_entries_below(layout, layout.stones + 1) * ENDGAME_BITS + 7) / 8);
}

// Bits are only ever set, so the entry must still be zero when its code is stored. Entry 1 starts
// at bit 6: two bits go into byte 0 and four into byte 1.
void endgame_store(std::vector<uint8_t> &body, uint64_t index, int code)
{
    const uint64_t bit = index * ENDGAME_BITS;
    for (int b = 0; b < ENDGAME_BITS; ++b) {
        const uint64_t at = bit + (uint64_t)b;
        if ((unsigned)code >> b & 1u)
            body[at >> 3] = (uint8_t)(body[at >> 3] | 1u << (at & 7));
    }
}

std::vector<uint8_t> endgame_file(const endgame_layout &layout, const std::vector<uint8_t> &book,
                                  const std::vector<uint8_t> &body)
{
    std::vector<uint8_t> file(ENDGAME_HEADER, 0);
    std::memcpy(&file[0], layout.name, NAME_SIZE);
    file[10] = (uint8_t)ENDGAME_BITS;
    file[11] = (uint8_t)layout.by_need;
    put_le(&file[12], (uint64_t)layout.stones, 4);
    put_le(&file[16], endgame_entries_below(layout, layout.stones + 1), 8);
    file.insert(file.end(), book.begin(), book.end());
    file.insert(file.end(), body.begin(), body.end());
    // Comes last because the sum covers the book and body just appended; the header itself stays
    // outside it.
    put_le(&file[24], endgame_checksum(&file[0] + ENDGAME_HEADER, file.size() - ENDGAME_HEADER), 8);
    return file;
}

namespace {

size_t file_size(const endgame_layout &layout)
{
    return ENDGAME_HEADER + endgame_book_size(layout) + endgame_body_size(layout);
}

} // namespace

int endgame_load(const char *path, const endgame_layout &layout)
{
    // The old table is dropped and the request noted before anything can fail, so a failed load
    // leaves no table and look-ups do not retry it.
    loaded.layout = NULL;
    loaded.wanted = &layout;
    loaded.book.clear();
    loaded.body.clear();
    loaded.tried = true;
    loaded.file = path;
    const size_t expected = file_size(layout);
    // Looked at once opened, so nothing can be swapped in between; opening
    // without O_NONBLOCK would wait for good at a FIFO.
    const int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return 0;
    struct stat about;
    // The exact size is checked before the buffer is allocated, so a wrong file costs no large
    // read.
    if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode) || (size_t)about.st_size != expected) {
        close(fd);
        return 0;
    }
    // Once fdopen succeeds, fclose closes the descriptor too; only on failure is it closed
    // directly.
    FILE *file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return 0;
    }
    const size_t book_size = endgame_book_size(layout);
    std::vector<uint8_t> bytes(expected);
    // The extra fgetc catches a file that has grown since its size was taken.
    const bool read = fread(&bytes[0], 1, expected, file) == expected && fgetc(file) == EOF;
    fclose(file);
    const uint8_t *book = &bytes[0] + ENDGAME_HEADER;
    const uint8_t *body = book + book_size;
    // The checksum leaves out the header, so its fields are compared one by one with what the
    // layout demands.
    if (!read || std::memcmp(&bytes[0], layout.name, NAME_SIZE) != 0 ||
        bytes[10] != (uint8_t)ENDGAME_BITS || bytes[11] != (uint8_t)layout.by_need ||
        get_le(&bytes[12], 4) != (uint64_t)layout.stones ||
        get_le(&bytes[16], 8) != endgame_entries_below(layout, layout.stones + 1) ||
        get_le(&bytes[24], 8) != endgame_checksum(book, expected - ENDGAME_HEADER))
        return 0;
    // Every pair of bounds within what a count of stones can win.
    for (int stones = 0; stones <= layout.stones; ++stones)
        for (int code = 0; code < ENDGAME_CODES; ++code) {
            const int low = (int8_t)book[2 * (stones * ENDGAME_CODES + code)];
            const int high = (int8_t)book[2 * (stones * ENDGAME_CODES + code) + 1];
            if (low < -stones || low > high || high > stones)
                return 0;
        }
    // Set only after every check, since look-ups take a non-null layout to mean that book, body
    // and first can be used.
    loaded.layout = &layout;
    for (int stones = 0; stones <= layout.stones; ++stones)
        loaded.first[stones] = endgame_entries_below(layout, stones);
    loaded.book.assign(book, body);
    loaded.body.assign(body, body + endgame_body_size(layout));
    return 1;
}

void endgame_unload()
{
    loaded.layout = NULL;
    loaded.wanted = NULL;
    loaded.book.clear();
    loaded.body.clear();
    std::vector<uint8_t>(loaded.body).swap(loaded.body); // gives the memory back
    loaded.tried = false;
    loaded.file.clear();
}

endgame_entry endgame_look_up(const char *file, const endgame_layout &layout, const int pits[12],
                              int mover_store, int opponent_store)
{
    endgame_entry entry = {0, 0, 0, -1};
    if (!loaded.tried || loaded.file != file || loaded.wanted != &layout)
        endgame_load(file, layout);
    if (!loaded.layout)
        return entry;
    // Set before the remaining early returns, so a caller can tell a position the table lacks from
    // having no table, where covers stays -1.
    entry.covers = layout.stones;
    int stones = 0;
    for (int i = 0; i < 12; ++i)
        stones += pits[i];
    if (stones > layout.stones)
        return entry;
    const int need = endgame_need(layout, stones, mover_store, opponent_store);
    if (need == 0)
        return entry;
    const uint64_t bit = (loaded.first[stones] + endgame_index_within(pits, stones, need)) * ENDGAME_BITS;
    const uint8_t *at = &loaded.body[0] + (bit >> 3);
    unsigned word = at[0];
    // A code starting at bit 4 or 6 of a byte runs into the next one. The second byte is read only
    // then, so the last entry never reads past the body.
    if ((bit & 7) + ENDGAME_BITS > 8)
        word |= (unsigned)at[1] << 8;
    const unsigned code = word >> (bit & 7) & (ENDGAME_CODES - 1u);
    const uint8_t *bounds = &loaded.book[2 * ((size_t)stones * ENDGAME_CODES + code)];
    entry.known = 1;
    // The bounds are signed bytes: without the cast, a loss of 3 would read as 253.
    entry.low = (int8_t)bounds[0];
    entry.high = (int8_t)bounds[1];
    return entry;
}
