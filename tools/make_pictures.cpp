// Draws every picture the game reads into the run folder given as the argument:
// the splash, the board, the menu and help backdrops, the cursor arrows and the
// eleven pit pictures. Everything is computed, nothing is random, so the files
// come out the same on every run.
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/board_geometry.h"
#include "gfx/text.h"
#include "gfx/text_area.h"

namespace {

struct colour {
    double r, g, b;
};

colour mix(colour a, colour b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

colour scale(colour c, double k)
{
    return {c.r * k, c.g * k, c.b * k};
}

// A picture being drawn: straight RGBA, 0 to 1 a channel.
struct canvas {
    int w, h;
    std::vector<double> px; // r, g, b, a
};

canvas make_canvas(int w, int h)
{
    return {w, h, std::vector<double>((size_t)w * h * 4, 0.0)};
}

// Lays colour c with opacity a over the pixel (source-over on straight alpha).
void blend(canvas &cv, int x, int y, colour c, double a)
{
    if (x < 0 || y < 0 || x >= cv.w || y >= cv.h || a <= 0)
        return;
    a = std::min(a, 1.0);
    double *p = &cv.px[((size_t)y * cv.w + x) * 4];
    const double out_a = a + p[3] * (1 - a);
    if (out_a <= 0)
        return;
    const double src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
        p[i] = (src[i] * a + p[i] * p[3] * (1 - a)) / out_a;
    p[3] = out_a;
}

colour at(const canvas &cv, int x, int y)
{
    const double *p = &cv.px[((size_t)y * cv.w + x) * 4];
    return {p[0], p[1], p[2]};
}

// Small deterministic value noise for wood grain and texture.
double hash(int x, int y)
{
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

int wrap(int i, int cells)
{
    return cells > 0 ? ((i % cells) + cells) % cells : i;
}

// Value noise on a unit lattice; with wrap counts above zero the lattice repeats
// after that many cells, so the noise tiles seamlessly.
double smooth_noise(double x, double y, int wrap_x = 0, int wrap_y = 0)
{
    const int ix = (int)std::floor(x), iy = (int)std::floor(y);
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const int x0 = wrap(ix, wrap_x), x1 = wrap(ix + 1, wrap_x);
    const int y0 = wrap(iy, wrap_y), y1 = wrap(iy + 1, wrap_y);
    const double top = hash(x0, y0) + (hash(x1, y0) - hash(x0, y0)) * sx;
    const double bottom = hash(x0, y1) + (hash(x1, y1) - hash(x0, y1)) * sx;
    return top + (bottom - top) * sy;
}

// Long horizontal grain: streaks that wander a little along x.
double grain(double x, double y)
{
    const double wobble = 3.0 * smooth_noise(x / 40.0, y / 25.0);
    const double streak = std::sin((y + wobble) * 1.7 + 2.0 * smooth_noise(x / 60.0, y / 6.0));
    return 0.5 + 0.25 * streak + 0.25 * (smooth_noise(x / 9.0, y * 1.3) - 0.5);
}

colour wood(double x, double y, colour light, colour dark)
{
    return mix(dark, light, grain(x, y));
}

// The pits are one 50x50 picture laid side by side, so the wood of the board
// body repeats every 50 pixels both ways: the same grain as above with each
// lattice a whole number of cells per tile and the streaks a whole number of
// waves, so a tile's right edge runs on into the next tile's left edge.
constexpr int TILE = PIT_SIZE;
const colour PIT_WOOD_LIGHT = {0.66, 0.44, 0.24};
const colour PIT_WOOD_DARK = {0.50, 0.31, 0.15};

double tiled_grain(double x, double y)
{
    const double pi = 3.14159265358979;
    const double wobble = 3.0 * smooth_noise(x / 25.0, y / 25.0, 2, 2);
    const double streak = std::sin((y + wobble) * (2 * pi * 14 / TILE) +
                                   2.0 * smooth_noise(x / 25.0, y / 6.25, 2, 8));
    return 0.5 + 0.25 * streak + 0.25 * (smooth_noise(x / 10.0, y * 1.3, 5, 65) - 0.5);
}

// Board-body wood at a point given relative to the top-left corner of a pit tile.
colour pit_wood(double x, double y)
{
    return mix(PIT_WOOD_DARK, PIT_WOOD_LIGHT, tiled_grain(x, y));
}

// Fraction of pixel (x, y) inside the ellipse, from 4x4 samples (smooth edges).
double ellipse_cover(int x, int y, double cx, double cy, double rx, double ry)
{
    int inside = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const double dx = (x + (i + 0.5) / 4 - cx) / rx, dy = (y + (j + 0.5) / 4 - cy) / ry;
            inside += dx * dx + dy * dy <= 1;
        }
    return inside / 16.0;
}

// ---- pits and stones --------------------------------------------------------

constexpr double HOLLOW_CX = 24.5, HOLLOW_CY = 24.5, HOLLOW_R = 21.0;

// Picture 0: board wood with a rounded hollow lit from the top left, so its
// upper-left inside lies in shadow and its lower-right rim catches the light.
canvas empty_pit()
{
    canvas cv = make_canvas(PIT_SIZE, PIT_SIZE);
    for (int y = 0; y < PIT_SIZE; ++y)
        for (int x = 0; x < PIT_SIZE; ++x) {
            blend(cv, x, y, pit_wood(x, y), 1);
            const double dx = x + 0.5 - HOLLOW_CX, dy = y + 0.5 - HOLLOW_CY;
            const double d = std::sqrt(dx * dx + dy * dy) / HOLLOW_R;
            const double cover = ellipse_cover(x, y, HOLLOW_CX, HOLLOW_CY, HOLLOW_R, HOLLOW_R);
            if (cover <= 0)
                continue;
            // Inside: darker towards the lit side's wall, a soft bowl towards the centre.
            const double toward_light = -(dx + dy) / (std::sqrt(2.0) * HOLLOW_R);
            double shade = 0.62 - 0.18 * d * d - 0.22 * std::max(0.0, toward_light) * d +
                           0.10 * std::max(0.0, -toward_light) * d;
            const colour inside = scale(wood(x * 0.8, y * 0.8 + 300, PIT_WOOD_LIGHT, PIT_WOOD_DARK), shade);
            blend(cv, x, y, inside, cover);
            // A bright lip on the far (lower-right) rim.
            if (d > 0.9 && toward_light < -0.2)
                blend(cv, x, y, {0.86, 0.66, 0.42}, 0.55 * cover * (-toward_light));
        }
    return cv;
}

struct stone_spot {
    double x, y;
};

// Where the stones lie in the hollow for 1 to 10 stones, centred on (0, 0).
std::vector<stone_spot> stone_layout(int n)
{
    std::vector<stone_spot> spots;
    const double pi = 3.14159265358979;
    auto ring = [&](int k, double r, double turn) {
        for (int i = 0; i < k; ++i)
            spots.push_back({r * std::cos(turn + 2 * pi * i / k), r * std::sin(turn + 2 * pi * i / k)});
    };
    switch (n) {
    case 1: spots.push_back({0, 0}); break;
    case 2: ring(2, 5.5, 0.3); break;
    case 3: ring(3, 6.5, -pi / 2); break;
    case 4: ring(4, 7.5, pi / 4); break;
    case 5: ring(5, 8.5, -pi / 2); break;
    case 6: ring(5, 9.5, -pi / 2); spots.push_back({0, 0}); break;
    case 7: ring(6, 10.0, 0); spots.push_back({0, 0}); break;
    case 8: ring(7, 10.5, -pi / 2); spots.push_back({0, 0}); break;
    case 9: ring(7, 11.0, -pi / 2); ring(2, 3.8, 0.2); break;
    default: ring(7, 11.5, -pi / 2); ring(3, 4.2, pi / 2); break;
    }
    return spots;
}

// The stones are polished pebbles in a few calm colours. Stone i of every
// picture has the same colour, so a stone keeps it when one more is sown.
colour stone_colour(int i)
{
    static const colour palette[] = {
        {0.88, 0.85, 0.78}, // ivory
        {0.45, 0.58, 0.70}, // slate blue
        {0.74, 0.52, 0.38}, // terracotta
        {0.52, 0.66, 0.50}, // sage
        {0.82, 0.74, 0.52}, // sand
    };
    return palette[(i * 3 + 1) % 5];
}

void draw_stone(canvas &cv, double cx, double cy, double r, colour base)
{
    for (int y = (int)(cy - r - 3); y <= (int)(cy + r + 3); ++y)
        for (int x = (int)(cx - r - 3); x <= (int)(cx + r + 3); ++x) {
            // Soft shadow below and to the right.
            const double shadow = ellipse_cover(x, y, cx + 1.2, cy + 1.8, r + 0.6, r + 0.3);
            blend(cv, x, y, {0.08, 0.04, 0.02}, 0.45 * shadow);
        }
    for (int y = (int)(cy - r - 1); y <= (int)(cy + r + 1); ++y)
        for (int x = (int)(cx - r - 1); x <= (int)(cx + r + 1); ++x) {
            const double cover = ellipse_cover(x, y, cx, cy, r, r * 0.92);
            if (cover <= 0)
                continue;
            const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
            const double nz = std::sqrt(std::max(0.0, 1 - dx * dx - dy * dy));
            // Light from the upper left and a little from the front.
            const double lambert = std::max(0.0, (-0.5 * dx - 0.6 * dy + 0.62 * nz));
            colour c = scale(base, 0.35 + 0.75 * lambert);
            const double hx = dx + 0.35, hy = dy + 0.4;
            const double shine = std::exp(-(hx * hx + hy * hy) * 14.0);
            c = mix(c, {1, 1, 1}, 0.75 * shine);
            blend(cv, x, y, c, cover);
        }
}

// Picture n: n stones on a fully transparent surround, so the hollow of picture 0 shows.
canvas stones(int n)
{
    canvas cv = make_canvas(PIT_SIZE, PIT_SIZE);
    const double r = n <= 5 ? 5.6 : 5.0;
    const std::vector<stone_spot> spots = stone_layout(n);
    // Back to front: higher stones first, so lower ones overlap them.
    std::vector<int> order(spots.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = (int)i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return spots[a].y < spots[b].y; });
    for (int i : order)
        draw_stone(cv, HOLLOW_CX + spots[i].x, HOLLOW_CY + 1 + spots[i].y, r, stone_colour(i));
    return cv;
}

// ---- arrows --------------------------------------------------------------------

// A 12x12 golden arrowhead with a dark outline; `down` points at the board from above.
canvas arrow(bool down)
{
    canvas cv = make_canvas(ARROW_SIZE, ARROW_SIZE);
    for (int y = 0; y < ARROW_SIZE; ++y)
        for (int x = 0; x < ARROW_SIZE; ++x) {
            int hits_outline = 0, hits_fill = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    const double px = x + (i + 0.5) / 4, py = y + (j + 0.5) / 4;
                    const double t = down ? py : 12 - py; // 0 at the wide end
                    const double half = 6.0 * (1 - (t - 0.5) / 10.5);
                    const double off = std::fabs(px - 6.0);
                    if (t >= 0.5 && t <= 11.0 && off <= half)
                        ++hits_outline;
                    if (t >= 1.7 && t <= 9.4 && off <= half - 1.4)
                        ++hits_fill;
                }
            blend(cv, x, y, {0.18, 0.08, 0.0}, hits_outline / 16.0);
            const double t = down ? y : 11 - y;
            const colour fill = mix({1.0, 0.92, 0.45}, {0.95, 0.62, 0.10}, t / 11.0);
            blend(cv, x, y, fill, hits_fill / 16.0);
        }
    return cv;
}

// ---- full-screen pictures ----------------------------------------------------------

// Dark walnut behind the game screen: calm enough for the yellow, white and cyan
// status lines, with a raised board body around the pits.
canvas board()
{
    canvas cv = make_canvas(320, 240);
    const colour dark_light = {0.20, 0.12, 0.07}, dark_dark = {0.12, 0.07, 0.04};
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const double vignette = 1.0 - 0.35 * std::pow(std::hypot((x - 160) / 200.0, (y - 110) / 160.0), 2);
            blend(cv, x, y, scale(wood(x, y * 0.7, dark_light, dark_dark), vignette), 1);
        }
    // The board body: a bevelled plank around the pits.
    const int left = PLANK_LEFT, top = PLANK_TOP, right = PLANK_RIGHT, bottom = PLANK_BOTTOM;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // The pit tiles' own grain, lined up with the pits.
            colour c = pit_wood(x - BOARD_LEFT, y - NORTH_ROW_TOP);
            const int from_edge = std::min({x - left, right - x, y - top, bottom - y});
            if (from_edge < 3) {
                const bool lit = (y - top < 3 && y - top <= right - x) || (x - left < 3 && x - left <= bottom - y);
                c = scale(c, lit ? 1.25 : 0.6);
            }
            blend(cv, x, y, c, 1);
        }
    // A soft shadow below the body.
    for (int y = bottom + 1; y <= bottom + 4; ++y)
        for (int x = left + 2; x <= right + 2; ++x)
            blend(cv, x, y, {0, 0, 0}, 0.4 * (1 - (y - bottom - 1) / 4.0));
    return cv;
}

// Deep, quiet backdrop for text screens, with a thin double frame so it does
// not look empty; the help's pages fill the screen edge to edge, so its
// backdrop has none for the text to cross.
canvas backdrop(colour top, colour bottom, colour frame, bool framed)
{
    canvas cv = make_canvas(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            colour c = mix(top, bottom, y / 239.0);
            c = scale(c, 0.94 + 0.12 * smooth_noise(x / 7.0, y / 7.0));
            const double vignette = 1.0 - 0.3 * std::pow(std::hypot((x - 160) / 210.0, (y - 120) / 170.0), 2);
            blend(cv, x, y, scale(c, vignette), 1);
        }
    for (int i = 0; framed && i < 2; ++i) {
        const int inset = FRAME_LINE_INSET - 2 + 2 * i;
        for (int x = inset; x < 320 - inset; ++x) {
            blend(cv, x, inset, frame, 0.5 - 0.25 * i);
            blend(cv, x, 239 - inset, frame, 0.5 - 0.25 * i);
        }
        for (int y = inset + 1; y < 239 - inset; ++y) {
            blend(cv, inset, y, frame, 0.5 - 0.25 * i);
            blend(cv, 319 - inset, y, frame, 0.5 - 0.25 * i);
        }
    }
    return cv;
}

bool font_pixel(uint8_t code, int column, int row)
{
    return (font_6x10[code * 10 + row] >> (5 - column)) & 1;
}

// Text from the game's own font, each font pixel a `block`-sized bevelled square.
void draw_big_text(canvas &cv, int x0, int y0, const char *text, int block, colour face, bool bevel)
{
    for (int i = 0; text[i]; ++i)
        for (int r = 0; r < 10; ++r)
            for (int k = 0; k < 6; ++k) {
                if (!font_pixel((uint8_t)text[i], k, r))
                    continue;
                const int bx = x0 + (i * 6 + k) * block, by = y0 + r * block;
                for (int y = 0; y < block; ++y)
                    for (int x = 0; x < block; ++x) {
                        blend(cv, bx + x + 2, by + y + 2, {0, 0, 0}, 0.5); // drop shadow
                    }
                for (int y = 0; y < block; ++y)
                    for (int x = 0; x < block; ++x) {
                        double k2 = 1.0;
                        if (bevel && (x == 0 || y == 0))
                            k2 = 1.25;
                        else if (bevel && (x == block - 1 || y == block - 1))
                            k2 = 0.7;
                        blend(cv, bx + x, by + y, scale(face, k2), 1);
                    }
            }
}

canvas splash()
{
    canvas cv = board();
    // Darken the pit band so the row of sample pits below the title stands out.
    const canvas empty = empty_pit();
    const int counts[6] = {4, 4, 4, 4, 4, 4};
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        const canvas full = stones(counts[c] + (c % 3));
        for (int y = 0; y < PIT_SIZE; ++y)
            for (int x = 0; x < PIT_SIZE; ++x) {
                blend(cv, column_left(c) + x, SOUTH_ROW_TOP + y, at(empty, x, y), 1);
                const double *p = &full.px[((size_t)y * PIT_SIZE + x) * 4];
                blend(cv, column_left(c) + x, SOUTH_ROW_TOP + y, {p[0], p[1], p[2]}, p[3]);
            }
    }
    // "Mancala" in blocky letters of the game's font, 5 pixels a dot, 210 pixels wide.
    draw_big_text(cv, 160 - 7 * 6 * 5 / 2 + 2, 52 - 5, "Mancala", 5, {0.98, 0.80, 0.30}, true);
    // The games the options offer, by the names players know them.
    const char games[] = "Awari, Oware, Mancala, Kalah";
    draw_big_text(cv, 160 - (int)(sizeof games - 1) * 6 / 2, 174, games, 1, {0.85, 0.80, 0.70}, false);
    draw_big_text(cv, 160 - 19 * 6 / 2, 214, "press X to continue", 1, {0.60, 0.56, 0.50}, false);
    return cv;
}

// ---- the menu icon ----------------------------------------------------------------

// Fraction of pixel (x, y) inside the rectangle [x0, x1] x [y0, y1] with corners
// rounded by radius r, from 4x4 samples.
double rounded_cover(int x, int y, double x0, double y0, double x1, double y1, double r)
{
    int inside = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const double px = x + (i + 0.5) / 4, py = y + (j + 0.5) / 4;
            const double dx = std::max({x0 + r - px, px - (x1 - r), 0.0});
            const double dy = std::max({y0 + r - py, py - (y1 - r), 0.0});
            inside += px >= x0 && px <= x1 && py >= y0 && py <= y1 && dx * dx + dy * dy <= r * r;
        }
    return inside / 16.0;
}

// The handheld menu's 32x32 icon: a small board of two rows of three pits on a
// transparent ground, some stones in them, in the colours of the game's board.
canvas icon()
{
    const int size = 32;
    canvas cv = make_canvas(size, size);
    const double left = 1, top = 5, right = 31, bottom = 27;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double shadow = rounded_cover(x, y, left + 1, top + 1.5, right, bottom + 1, 4);
            blend(cv, x, y, {0, 0, 0}, 0.45 * shadow);
            const double cover = rounded_cover(x, y, left, top, right - 1, bottom, 4);
            if (cover <= 0)
                continue;
            colour c = pit_wood(x * 1.6, y * 1.6);
            if (y - top < 1.5 || x - left < 1.5)
                c = scale(c, 1.25);
            else if (bottom - y < 1.5 || right - 1 - x < 1.5)
                c = scale(c, 0.6);
            blend(cv, x, y, c, cover);
        }
    const double column_x[3] = {8.5, 16.0, 23.5}, row_y[2] = {11.5, 20.5}, pit_r = 3.6;
    const int counts[6] = {2, 1, 3, 3, 2, 1};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            const double cx = column_x[column], cy = row_y[row];
            for (int y = (int)(cy - pit_r) - 1; y <= (int)(cy + pit_r) + 1; ++y)
                for (int x = (int)(cx - pit_r) - 1; x <= (int)(cx + pit_r) + 1; ++x) {
                    const double cover = ellipse_cover(x, y, cx, cy, pit_r, pit_r);
                    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                    // Shadowed towards the light, as the game's hollows are.
                    const double shade = 0.55 + 0.08 * (dx + dy) / pit_r;
                    blend(cv, x, y, scale(pit_wood(x * 1.6 + 300, y * 1.6), shade), cover);
                }
            const int n = counts[row * 3 + column];
            for (int i = 0; i < n; ++i) {
                const double pi = 3.14159265358979, turn = 2 * pi * i / n - pi / 2;
                const double spread = n == 1 ? 0 : 1.6;
                draw_stone(cv, cx + spread * std::cos(turn), cy + 0.3 + spread * std::sin(turn), 1.6,
                           stone_colour(row * 3 + column + i));
            }
        }
    return cv;
}

// ---- output ------------------------------------------------------------------------

bool save(const canvas &cv, const std::string &file, bool with_alpha)
{
    FILE *f = fopen(file.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "make_pictures: cannot write %s\n", file.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        fprintf(stderr, "make_pictures: libpng failed on %s\n", file.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, cv.w, cv.h, 8, with_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = with_alpha ? 4 : 3;
    std::vector<png_byte> row((size_t)cv.w * channels);
    for (int y = 0; y < cv.h; ++y) {
        for (int x = 0; x < cv.w; ++x)
            for (int i = 0; i < channels; ++i) {
                const double v = cv.px[((size_t)y * cv.w + x) * 4 + i];
                row[(size_t)x * channels + i] = (png_byte)std::lround(std::clamp(v, 0.0, 1.0) * 255);
            }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_pictures RUN_FOLDER\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    mkdir((dir + "images").c_str(), 0755); // usually there already
    bool ok = save(splash(), dir + "splash.png", false);
    ok = save(icon(), dir + "mancala.png", true) && ok;
    ok = save(board(), dir + "board.png", false) && ok;
    ok = save(backdrop({0.07, 0.09, 0.14}, {0.03, 0.04, 0.07}, {0.35, 0.42, 0.55}, true), dir + "background.png", false) && ok;
    ok = save(backdrop({0.05, 0.09, 0.08}, {0.02, 0.04, 0.04}, {0.30, 0.45, 0.40}, false), dir + "help.png", false) && ok;
    ok = save(arrow(true), dir + "images/down-12x12.png", true) && ok;
    ok = save(arrow(false), dir + "images/up-12x12.png", true) && ok;
    ok = save(empty_pit(), dir + "images/stone00-50x50.png", true) && ok;
    for (int n = 1; n <= 10; ++n) {
        char name[64];
        snprintf(name, sizeof name, "images/stone%02d-50x50.png", n);
        ok = save(stones(n), dir + name, true) && ok;
    }
    return ok ? 0 : 1;
}
