// Tells whether a screen shows what a window test waits for: the game's 320x240
// screen as its window shows it in Xvfb's frame buffer file (Xvfb -fbdir), or
// a picture file such as a screenshot. Colours are compared as the game's
// 5-6-5 screen holds them, whatever the bits below.
//
// Usage: screen_check SOURCE CHECK...
//   SOURCE   window FRAME_BUFFER X Y SCALE   the window with its top-left corner
//                                            at (X, Y), each screen pixel a
//                                            SCALE x SCALE square
//            picture FILE.png
//   CHECK    is PICTURE.png                  every pixel as in the picture
//            backdrop PICTURE.png            the bottom-right pixel, where no text,
//                                            stone or arrow is drawn, as in the
//                                            picture: which screen is up
//            highlight ROW                   the options' highlight (their only
//                                            cyan) on the line of text at ROW
//            colour R G B X0 Y0 X1 Y1        a pixel of that colour in the box
// Exits 0 when every check holds, else 1 saying which did not (2: bad usage).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
constexpr int TEXT_HEIGHT = 10;

// A colour at the screen's precision: 5 bits of red, 6 of green, 5 of blue.
struct colour {
    int r, g, b;
    bool operator==(const colour &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const colour &o) const { return !(*this == o); }
};

colour from_rgb(int r, int g, int b)
{
    return colour{r >> 3, g >> 2, b >> 3};
}

using screen = std::vector<colour>; // WIDTH * HEIGHT, row after row

[[noreturn]] void usage(const char *why)
{
    fprintf(stderr, "screen_check: %s\n", why);
    exit(2);
}

bool read_picture(const char *file, screen &out, std::string &why)
{
    SDL_Surface *picture = IMG_Load(file);
    if (!picture) {
        why = std::string("cannot read ") + file + ": " + IMG_GetError();
        return false;
    }
    if (picture->w != WIDTH || picture->h != HEIGHT) {
        why = std::string(file) + " is not 320x240";
        SDL_FreeSurface(picture);
        return false;
    }
    SDL_LockSurface(picture);
    out.assign(WIDTH * HEIGHT, colour{});
    const int bytes = picture->format->BytesPerPixel;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const uint8_t *p = (const uint8_t *)picture->pixels + y * picture->pitch + x * bytes;
            uint32_t value = 0;
            for (int i = 0; i < bytes; ++i)
                value |= (uint32_t)p[i] << (8 * i);
            uint8_t r, g, b;
            SDL_GetRGB(value, picture->format, &r, &g, &b);
            out[y * WIDTH + x] = from_rgb(r, g, b);
        }
    SDL_UnlockSurface(picture);
    SDL_FreeSurface(picture);
    return true;
}

uint32_t big_endian(const std::string &data, size_t at)
{
    return (uint32_t)(uint8_t)data[at] << 24 | (uint32_t)(uint8_t)data[at + 1] << 16 |
           (uint32_t)(uint8_t)data[at + 2] << 8 | (uint8_t)data[at + 3];
}

int mask_shift(uint32_t mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Xvfb keeps its screen in the file as an XWD image: a header of 32-bit
// big-endian fields, a colour map, then the pixels.
bool read_window(const char *file, int left, int top, int scale, screen &out, std::string &why)
{
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 100) {
        why = std::string("no frame buffer in ") + file;
        return false;
    }
    auto field = [&](int n) { return big_endian(data, 4 * n); };
    const uint32_t header_size = field(0), width = field(4), height = field(5),
                   lsb_first = field(7) == 0, bits = field(11), line = field(12),
                   red_mask = field(14), green_mask = field(15), blue_mask = field(16),
                   colours = field(19);
    if (bits != 32 && bits != 24) {
        why = "the frame buffer has " + std::to_string(bits) + " bits a pixel";
        return false;
    }
    if (left < 0 || top < 0 || (uint32_t)(left + WIDTH * scale) > width ||
        (uint32_t)(top + HEIGHT * scale) > height) {
        why = "the window lies outside the screen";
        return false;
    }
    const size_t pixels_at = header_size + 12 * (size_t)colours;
    if (data.size() < pixels_at + (size_t)line * height) {
        why = "the frame buffer file is cut short";
        return false;
    }
    const int bytes = (int)bits / 8;
    auto pixel = [&](int x, int y) {
        const size_t at = pixels_at + (size_t)y * line + (size_t)x * bytes;
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const uint32_t byte = (uint8_t)data[at + i];
            value |= lsb_first ? byte << (8 * i) : byte << (8 * (bytes - 1 - i));
        }
        return from_rgb((int)((value & red_mask) >> mask_shift(red_mask)),
                        (int)((value & green_mask) >> mask_shift(green_mask)),
                        (int)((value & blue_mask) >> mask_shift(blue_mask)));
    };
    out.assign(WIDTH * HEIGHT, colour{});
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const colour c = pixel(left + x * scale, top + y * scale);
            // A screen pixel is a square of one colour; anything else is not the game's screen.
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx)
                    if (pixel(left + x * scale + sx, top + y * scale + sy) != c) {
                        why = "the window's pixel (" + std::to_string(x) + ", " +
                              std::to_string(y) + ") is not one colour";
                        return false;
                    }
            out[y * WIDTH + x] = c;
        }
    return true;
}

std::string describe(const colour &c)
{
    return "(" + std::to_string(c.r << 3) + ", " + std::to_string(c.g << 2) + ", " +
           std::to_string(c.b << 3) + ")";
}

bool is_picture(const screen &shown, const char *file, std::string &why)
{
    screen want;
    if (!read_picture(file, want, why))
        return false;
    int differing = 0;
    for (int i = 0; i < WIDTH * HEIGHT; ++i)
        if (shown[i] != want[i]) {
            if (differing == 0)
                why = "pixel (" + std::to_string(i % WIDTH) + ", " + std::to_string(i / WIDTH) +
                      ") is " + describe(shown[i]) + ", " + file + " has " +
                      describe(want[i]);
            ++differing;
        }
    if (differing)
        why += "; " + std::to_string(differing) + " of 76800 pixels differ";
    return differing == 0;
}

bool has_backdrop(const screen &shown, const char *file, std::string &why)
{
    screen want;
    if (!read_picture(file, want, why))
        return false;
    const int corner = WIDTH * HEIGHT - 1;
    if (shown[corner] == want[corner])
        return true;
    why = std::string("the corner is ") + describe(shown[corner]) + ", not " + file + "'s " +
          describe(want[corner]);
    return false;
}

bool highlights(const screen &shown, int row, std::string &why)
{
    const colour cyan = from_rgb(0, 255, 255);
    int on_row = 0;
    for (int i = 0; i < WIDTH * HEIGHT; ++i) {
        if (shown[i] != cyan)
            continue;
        const int y = i / WIDTH;
        if (y < row || y >= row + TEXT_HEIGHT) {
            why = "cyan at (" + std::to_string(i % WIDTH) + ", " + std::to_string(y) +
                  "), off the line at " + std::to_string(row);
            return false;
        }
        ++on_row;
    }
    if (!on_row)
        why = "nothing cyan on the line at " + std::to_string(row);
    return on_row > 0;
}

bool has_colour(const screen &shown, const colour &c, int x0, int y0, int x1, int y1,
                std::string &why)
{
    for (int y = y0; y <= y1 && y < HEIGHT; ++y)
        for (int x = x0; x <= x1 && x < WIDTH; ++x)
            if (shown[y * WIDTH + x] == c)
                return true;
    why = "no pixel of " + describe(c) + " from (" + std::to_string(x0) + ", " +
          std::to_string(y0) + ") to (" + std::to_string(x1) + ", " + std::to_string(y1) + ")";
    return false;
}

int number(const char *text)
{
    char *end;
    const long value = strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0')
        usage("a number was expected");
    return (int)value;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t at = 0;
    auto next = [&]() -> const char * {
        if (at >= args.size())
            usage("usage: screen_check window FRAME_BUFFER X Y SCALE | picture FILE.png, then "
                  "is PICTURE | backdrop PICTURE | highlight ROW | colour R G B X0 Y0 X1 Y1 ...");
        return args[at++].c_str();
    };
    screen shown;
    std::string why;
    const std::string source = next();
    bool read = false;
    if (source == "window") {
        const char *file = next();
        const int x = number(next()), y = number(next()), scale = number(next());
        if (scale < 1)
            usage("the scale is at least 1");
        read = read_window(file, x, y, scale, shown, why);
    } else if (source == "picture") {
        read = read_picture(next(), shown, why);
    } else {
        usage("the source is a window or a picture");
    }
    if (!read) {
        printf("%s\n", why.c_str());
        return 1;
    }
    if (at == args.size())
        usage("nothing to check");
    while (at < args.size()) {
        const std::string check = next();
        bool holds = false;
        if (check == "is") {
            holds = is_picture(shown, next(), why);
        } else if (check == "backdrop") {
            holds = has_backdrop(shown, next(), why);
        } else if (check == "highlight") {
            holds = highlights(shown, number(next()), why);
        } else if (check == "colour") {
            const int r = number(next()), g = number(next()), b = number(next());
            const int x0 = number(next()), y0 = number(next()), x1 = number(next()),
                      y1 = number(next());
            holds = has_colour(shown, from_rgb(r, g, b), x0, y0, x1, y1, why);
        } else {
            usage(("no check called " + check).c_str());
        }
        if (!holds) {
            printf("%s\n", why.c_str());
            return 1;
        }
    }
    return 0;
}
