#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/text.h"

namespace {

// The font the table was made from (Debian's xfonts-base). It is read here with a
// reader of its own, so the table is checked against the font, not against itself.
const char FONT_FILE[] = "/usr/share/fonts/X11/misc/6x10-ISO8859-1.pcf.gz";

std::vector<uint8_t> gunzip(const char *file)
{
    std::vector<uint8_t> bytes;
    const std::string command = std::string("gzip -dc '") + file + "'";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return bytes;
    uint8_t buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    pclose(pipe);
    return bytes;
}

// The parts of an X11 PCF font file that a bitmap font table needs.
struct pcf_reader {
    std::vector<uint8_t> data;
    struct table {
        uint32_t type, format, size, offset;
    };
    std::vector<table> tables;

    uint32_t lsb32(size_t at) const
    {
        return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | (uint32_t)data[at + 3] << 24;
    }
    // Table contents follow their own byte order: bit 2 of the format set means big-endian.
    uint32_t u32(uint32_t format, size_t at) const
    {
        if (!(format & 4))
            return lsb32(at);
        return (uint32_t)data[at] << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
    }
    int u16(uint32_t format, size_t at) const
    {
        return format & 4 ? data[at] << 8 | data[at + 1] : data[at] | data[at + 1] << 8;
    }
    int s16(uint32_t format, size_t at) const
    {
        return (int16_t)u16(format, at);
    }
    bool read(const std::vector<uint8_t> &bytes)
    {
        data = bytes;
        if (data.size() < 8 || memcmp(data.data(), "\1fcp", 4) != 0)
            return false;
        const uint32_t count = lsb32(4);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = 8 + 16 * i;
            tables.push_back({lsb32(at), lsb32(at + 4), lsb32(at + 8), lsb32(at + 12)});
        }
        return true;
    }
    const table *find(uint32_t type) const
    {
        for (const table &t : tables)
            if (t.type == type)
                return &t;
        return nullptr;
    }
};

constexpr uint32_t PCF_ACCELERATORS = 1 << 1, PCF_METRICS = 1 << 2, PCF_BITMAPS = 1 << 3,
                   PCF_BDF_ENCODINGS = 1 << 5, PCF_BDF_ACCELERATORS = 1 << 8;

struct glyph_metrics {
    int left, right, ascent, descent;
};

// The 256 glyphs of the font file laid into 6x10 cells (leftmost pixel bit 5,
// cell row 0 at the font's ascent above the baseline), with space, DEL and the
// C1 controls blank as the game's table keeps them. Empty when unreadable.
std::vector<uint8_t> table_from_font_file(const char *file, std::string &why)
{
    pcf_reader pcf;
    if (!pcf.read(gunzip(file))) {
        why = std::string("cannot read ") + file + " (Debian package xfonts-base)";
        return {};
    }
    const pcf_reader::table *metrics = pcf.find(PCF_METRICS), *bitmaps = pcf.find(PCF_BITMAPS),
                            *encodings = pcf.find(PCF_BDF_ENCODINGS),
                            *accelerators = pcf.find(PCF_BDF_ACCELERATORS);
    if (!accelerators)
        accelerators = pcf.find(PCF_ACCELERATORS);
    if (!metrics || !bitmaps || !encodings || !accelerators) {
        why = "a table is missing from the font file";
        return {};
    }

    uint32_t f = pcf.lsb32(accelerators->offset);
    const int font_ascent = (int32_t)pcf.u32(f, accelerators->offset + 4 + 8);

    f = pcf.lsb32(metrics->offset);
    std::vector<glyph_metrics> glyphs;
    if ((f & 0xFFFFFF00) == 0x100) { // compressed: five bytes, each offset by 0x80
        const int count = pcf.u16(f, metrics->offset + 4);
        for (int i = 0; i < count; ++i) {
            const size_t at = metrics->offset + 6 + 5 * i;
            glyphs.push_back({pcf.data[at] - 0x80, pcf.data[at + 1] - 0x80, pcf.data[at + 3] - 0x80,
                              pcf.data[at + 4] - 0x80});
        }
    } else {
        const uint32_t count = pcf.u32(f, metrics->offset + 4);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = metrics->offset + 8 + 12 * i;
            glyphs.push_back({pcf.s16(f, at), pcf.s16(f, at + 2), pcf.s16(f, at + 6), pcf.s16(f, at + 8)});
        }
    }

    const uint32_t bf = pcf.lsb32(bitmaps->offset);
    const uint32_t glyph_count = pcf.u32(bf, bitmaps->offset + 4);
    const size_t offsets_at = bitmaps->offset + 8;
    const size_t bits_at = offsets_at + 4 * glyph_count + 16;
    const int pad = 1 << (bf & 3);
    const int unit = 1 << ((bf >> 4) & 3);
    const bool msb_bits = bf & 8, msb_bytes = bf & 4;
    // Byte b of a row, as if stored leftmost pixel first in the top bit of byte 0.
    auto row_byte = [&](size_t row_at, int b) {
        int at = b;
        if (msb_bits != msb_bytes && unit > 1)
            at = b - b % unit + (unit - 1 - b % unit);
        uint8_t v = pcf.data[row_at + at];
        if (!msb_bits) {
            uint8_t r = 0;
            for (int i = 0; i < 8; ++i)
                r |= ((v >> i) & 1) << (7 - i);
            v = r;
        }
        return v;
    };

    const uint32_t ef = pcf.lsb32(encodings->offset);
    const int first = pcf.s16(ef, encodings->offset + 4), last = pcf.s16(ef, encodings->offset + 6);
    std::vector<uint8_t> table(256 * 10, 0);
    for (int code = 0; code < 256; ++code) {
        if (code < first || code > last)
            continue;
        const int index = pcf.u16(ef, encodings->offset + 14 + 2 * (code - first));
        if (index == 0xFFFF || index >= (int)glyphs.size())
            continue;
        const glyph_metrics &g = glyphs[index];
        const int width = g.right - g.left, height = g.ascent + g.descent;
        const int row_bytes = (width + 8 * pad - 1) / (8 * pad) * pad;
        const size_t glyph_at = bits_at + pcf.u32(bf, offsets_at + 4 * index);
        for (int r = 0; r < height; ++r)
            for (int k = 0; k < width; ++k) {
                const bool set = (row_byte(glyph_at + r * row_bytes, k / 8) >> (7 - k % 8)) & 1;
                const int row = font_ascent - g.ascent + r, column = g.left + k;
                if (set && row >= 0 && row < 10 && column >= 0 && column < 6)
                    table[code * 10 + row] |= (uint8_t)(1 << (5 - column));
            }
    }
    for (int code = 0; code < 256; ++code)
        if (code == 0x20 || (code >= 0x7F && code <= 0xA0))
            for (int r = 0; r < 10; ++r)
                table[code * 10 + r] = 0;
    return table;
}

const uint8_t *glyph(int code)
{
    return font_6x10 + code * 10;
}

bool pixel(int code, int column, int row)
{
    return (glyph(code)[row] >> (5 - column)) & 1;
}

} // namespace

// Every byte of the table, against the font file: a test that wrote out some
// glyphs' rows again would catch nothing this one does not.
TEST(Font, EveryGlyphIsTheFontFilesGlyph)
{
    std::string why;
    const std::vector<uint8_t> want = table_from_font_file(FONT_FILE, why);
    ASSERT_EQ(want.size(), 2560u) << why;
    int differing = 0;
    for (int code = 0; code < 256; ++code)
        for (int r = 0; r < 10; ++r)
            if (font_6x10[code * 10 + r] != want[code * 10 + r]) {
                ADD_FAILURE() << "glyph 0x" << std::hex << code << " row " << std::dec << r << " is 0x"
                              << std::hex << (int)font_6x10[code * 10 + r] << ", the font file has 0x"
                              << (int)want[code * 10 + r];
                if (++differing == 20)
                    return;
            }
}

// What the game's text needs of whatever font it is given.
TEST(Font, SpaceDelAndC1ControlsAreBlankAndPrintablesAreNot)
{
    std::vector<int> blank = {0x20, 0x7F};
    for (int c = 0x80; c <= 0xA0; ++c)
        blank.push_back(c);
    for (int c : blank)
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(glyph(c)[r], 0) << std::hex << c;
    for (int c = 0; c < 256; ++c) {
        if (c == 0x20 || (c >= 0x7F && c <= 0xA0))
            continue;
        int ink = 0;
        for (int r = 0; r < 10; ++r)
            ink |= glyph(c)[r];
        EXPECT_NE(ink, 0) << "glyph 0x" << std::hex << c << " is empty";
    }
}

TEST(Font, CapitalsAndDigitsStandOnRowsOneToSevenInColumnsZeroToFour)
{
    std::vector<int> codes;
    for (int c = 'A'; c <= 'Z'; ++c)
        codes.push_back(c);
    for (int c = '0'; c <= '9'; ++c)
        codes.push_back(c);
    for (int c : codes) {
        EXPECT_EQ(glyph(c)[0] | glyph(c)[9], 0) << (char)c;
        if (c != 'Q') { // only the tail of Q dips below the baseline
            EXPECT_EQ(glyph(c)[8], 0) << (char)c;
        }
        EXPECT_NE(glyph(c)[7], 0) << (char)c << " has no baseline";
        for (int r = 0; r < 10; ++r)
            EXPECT_FALSE(pixel(c, 5, r)) << (char)c;
    }
    for (int c = 'a'; c <= 'z'; ++c)
        for (int r = 0; r < 10; ++r)
            EXPECT_FALSE(pixel(c, 5, r)) << (char)c;
}
