// Makes every sound the game plays, as 16-bit mono WAV files in the run
// folder's "sounds" folder (the argument names the run folder).
//
// A knock of stone on wood is a handful of resonances (modes) that ring and
// die away, started by a short burst of noise: the stone's own hard, high,
// quickly damped modes, and the lower, longer ones of the wooden board. Each
// sound here is a few such knocks placed in time. The samples are computed in
// integers, from coefficients made with the four basic operations only, and the
// noise comes from a fixed integer generator, so the files are the same bytes
// on every machine, an emulated one too.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sound_files.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// exp(-x) for x >= 0 by halving until small, a series, then squaring back.
double exp_neg(double x)
{
    int halvings = 0;
    while (x > 0.01) {
        x /= 2;
        ++halvings;
    }
    double term = 1, sum = 1;
    for (int k = 1; k < 12; ++k) {
        term *= -x / k;
        sum += term;
    }
    while (halvings-- > 0)
        sum *= sum;
    return sum;
}

// sin and cos of an angle from 0 to pi, by their series.
void sin_cos(double a, double *s, double *c)
{
    double term_s = a, term_c = 1, sum_s = a, sum_c = 1;
    for (int k = 1; k < 20; ++k) {
        term_s *= -a * a / ((2 * k) * (2 * k + 1));
        term_c *= -a * a / ((2 * k - 1) * (2 * k));
        sum_s += term_s;
        sum_c += term_c;
    }
    *s = sum_s;
    *c = sum_c;
}

int64_t round_to_int(double x)
{
    return x < 0 ? -(int64_t)(-x + 0.5) : (int64_t)(x + 0.5);
}

// A sound being made: 32-bit sums of everything placed in it.
struct track {
    std::vector<int32_t> s;
};

track make_track(int ms)
{
    return {std::vector<int32_t>((size_t)SOUND_RATE * ms / 1000, 0)};
}

int sample_at_ms(double ms)
{
    return (int)round_to_int(ms * SOUND_RATE / 1000);
}

// One resonance: a sine of `hz` starting at `at_ms`, falling to 1/e every
// `decay_ms`, first peak about `amp`. Rotating a phasor by r*e^(iw) each
// sample, in 30-bit fixed point.
void mode(track &t, double at_ms, double hz, double decay_ms, int amp)
{
    double s, c;
    sin_cos(2 * PI * hz / SOUND_RATE, &s, &c);
    const double r = exp_neg(1000.0 / (decay_ms * SOUND_RATE));
    const int64_t C = round_to_int(r * c * (1 << 30));
    const int64_t S = round_to_int(r * s * (1 << 30));
    int64_t x = (int64_t)amp << 14, y = 0;
    const size_t start = (size_t)sample_at_ms(at_ms);
    const size_t length = (size_t)sample_at_ms(decay_ms * 7);
    for (size_t n = start; n < t.s.size() && n < start + length; ++n) {
        t.s[n] += (int32_t)(y >> 14);
        const int64_t nx = (x * C - y * S) >> 30;
        const int64_t ny = (x * S + y * C) >> 30;
        x = nx;
        y = ny;
    }
}

uint32_t noise_state = 12345;

int noise()
{
    noise_state = noise_state * 1103515245u + 12345u;
    return (int)((noise_state >> 16) & 0x7fff) - 0x4000; // -16384 .. 16383
}

// The contact itself: noise dying away within `decay_ms`, brightened
// (`bright` 1: first difference) or dulled (0: smoothed).
void burst(track &t, double at_ms, double decay_ms, int amp, bool bright)
{
    const int64_t keep = round_to_int(exp_neg(1000.0 / (decay_ms * SOUND_RATE)) * (1 << 15));
    int64_t envelope = (int64_t)amp << 15;
    int previous = 0, smooth = 0;
    const size_t start = (size_t)sample_at_ms(at_ms);
    const size_t length = (size_t)sample_at_ms(decay_ms * 6);
    for (size_t n = start; n < t.s.size() && n < start + length; ++n) {
        const int v = noise();
        int shaped;
        if (bright) {
            shaped = (v - previous) / 2;
            previous = v;
        } else {
            smooth += (v - smooth) / 4;
            shaped = smooth;
        }
        t.s[n] += (int32_t)(((int64_t)shaped * (envelope >> 15)) >> 14);
        envelope = (envelope * keep) >> 15;
    }
}

// A stone striking wood: its own bright modes, the board's lower ones, and the click.
// `pitch` scales every frequency, `wood` the board's share.
void stone_knock(track &t, double at_ms, int amp, double pitch, double wood)
{
    mode(t, at_ms, 2870 * pitch, 7, amp);
    mode(t, at_ms, 4330 * pitch, 5, amp * 6 / 10);
    mode(t, at_ms, 6190 * pitch, 3.5, amp * 4 / 10);
    const int w = (int)(amp * wood);
    mode(t, at_ms, 410 * pitch, 28, w);
    mode(t, at_ms, 730 * pitch, 22, w * 8 / 10);
    mode(t, at_ms, 1190 * pitch, 16, w * 6 / 10);
    mode(t, at_ms, 1830 * pitch, 11, w * 4 / 10);
    burst(t, at_ms, 0.8, amp / 2, true);
}

// A hollow wooden block struck with a stick: two strong modes, little else.
void wood_block(track &t, double at_ms, int amp, double hz)
{
    mode(t, at_ms, hz, 45, amp);
    mode(t, at_ms, hz * 2.71, 14, amp * 5 / 10);
    mode(t, at_ms, hz * 4.4, 6, amp * 25 / 100);
    burst(t, at_ms, 0.6, amp / 3, true);
}

// A tuned wooden bar (a marimba's): modes near 1, 4 and 10 times the note.
void wooden_bar(track &t, double at_ms, int amp, double hz, double ring_ms)
{
    mode(t, at_ms, hz, ring_ms, amp);
    mode(t, at_ms, hz * 3.93, ring_ms / 5, amp * 35 / 100);
    mode(t, at_ms, hz * 9.2, ring_ms / 14, amp * 15 / 100);
    burst(t, at_ms, 0.5, amp / 6, false);
}

// Small stones tumbling against each other: `count` clicks over `span_ms`,
// pitches and strengths from the noise generator.
void rattle(track &t, double at_ms, double span_ms, int count, int amp)
{
    for (int i = 0; i < count; ++i) {
        const double when = at_ms + span_ms * i / count + (noise() & 0xff) * span_ms / count / 512;
        const double pitch = 0.85 + (noise() & 0xff) / 256.0 * 0.35;
        const int strength = amp / 2 + (noise() & 0x3fff) * (amp / 2) / 0x4000;
        stone_knock(t, when, strength, pitch, 0.25);
    }
}

// Scales the sums so the loudest sample is `peak` (of 32767), fades the last
// few milliseconds out, and writes the file.
bool write_wav(const track &t, int peak, const std::string &path)
{
    int64_t loudest = 1;
    for (int32_t v : t.s)
        loudest = v < 0 ? (-v > loudest ? -v : loudest) : (v > loudest ? v : loudest);
    const size_t count = t.s.size();
    const size_t fade = (size_t)sample_at_ms(8);
    std::vector<uint8_t> bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back((uint8_t)(value >> (8 * i)));
    };
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    put((uint32_t)(36 + 2 * count), 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(SOUND_RATE, 4);
    put(SOUND_RATE * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    put((uint32_t)(2 * count), 4);
    for (size_t n = 0; n < count; ++n) {
        int64_t v = (int64_t)t.s[n] * peak / loudest;
        if (n + fade > count)
            v = v * (int64_t)(count - n) / (int64_t)fade;
        put((uint32_t)(int16_t)v, 2);
    }
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

constexpr int FULL = 20000; // the strength a sound is built at, before scaling

// A stone into a pit: a knock, then a bounce or two among the stones there.
track drop(int variant)
{
    static const double pitch[DROP_VARIANTS] = {1.0, 0.92, 1.09, 0.97};
    static const double bounce_ms[DROP_VARIANTS] = {31, 24, 38, 28};
    static const double wood[DROP_VARIANTS] = {0.55, 0.7, 0.45, 0.6};
    track t = make_track(140);
    stone_knock(t, 0, FULL, pitch[variant], wood[variant]);
    stone_knock(t, bounce_ms[variant], FULL * 3 / 10, pitch[variant] * 1.06, 0.3);
    if (variant % 2)
        stone_knock(t, bounce_ms[variant] * 1.8, FULL / 10, pitch[variant] * 0.95, 0.2);
    return t;
}

// A stone into a store: the long trough sounds lower and rings longer.
track store()
{
    track t = make_track(240);
    stone_knock(t, 0, FULL, 0.9, 0.3);
    mode(t, 0, 205, 60, FULL * 7 / 10);
    mode(t, 0, 388, 45, FULL / 2);
    mode(t, 0, 702, 30, FULL * 3 / 10);
    stone_knock(t, 42, FULL / 4, 0.95, 0.4);
    stone_knock(t, 75, FULL / 10, 1.02, 0.4);
    return t;
}

// Stones scooped out of a pit and poured into the store.
track capture()
{
    track t = make_track(440);
    rattle(t, 0, 180, 7, FULL * 7 / 10);
    const double into_store = 220;
    mode(t, into_store, 198, 70, FULL);
    mode(t, into_store, 371, 50, FULL * 6 / 10);
    mode(t, into_store, 690, 30, FULL * 35 / 100);
    rattle(t, into_store, 90, 4, FULL / 2);
    return t;
}

// Another turn: two knocks on a wooden block, the second higher. It waits a
// little, so the stone that went into the store is heard first.
track extra_turn()
{
    track t = make_track(400);
    wood_block(t, 90, FULL, 780);
    wood_block(t, 210, FULL, 1040);
    return t;
}

// Notes on wooden bars, one after another; the last rings longest.
track bars(const double *notes, const double *times_ms, int count, int ms)
{
    track t = make_track(ms);
    for (int i = 0; i < count; ++i)
        wooden_bar(t, times_ms[i], FULL, notes[i], i == count - 1 ? 260 : 150);
    return t;
}

track won()
{
    static const double notes[] = {523.25, 659.26, 783.99, 1046.5}; // C E G C, rising
    static const double times[] = {0, 120, 240, 380};
    return bars(notes, times, 4, 1000);
}

track lost()
{
    static const double notes[] = {392.0, 311.13, 261.63}; // G E-flat C, falling
    static const double times[] = {0, 220, 440};
    return bars(notes, times, 3, 1000);
}

track drawn()
{
    static const double notes[] = {440.0, 440.0}; // the same note twice: nobody ahead
    static const double times[] = {0, 260};
    return bars(notes, times, 2, 780);
}

// The end of a game between two humans or two computers: every stone is
// gathered, a long tumble closed by a knock on the board.
track game_over()
{
    track t = make_track(820);
    rattle(t, 0, 420, 12, FULL * 6 / 10);
    mode(t, 470, 176, 90, FULL);
    mode(t, 470, 333, 60, FULL * 6 / 10);
    mode(t, 470, 611, 35, FULL * 3 / 10);
    burst(t, 470, 1.5, FULL / 3, false);
    return t;
}

// A move the rules refuse: two dull, damped thuds.
track refused()
{
    track t = make_track(200);
    for (double at : {0.0, 95.0}) {
        mode(t, at, 150, 22, FULL);
        mode(t, at, 283, 14, FULL * 6 / 10);
        mode(t, at, 517, 8, FULL * 3 / 10);
        burst(t, at, 2, FULL / 2, false);
    }
    return t;
}

// The highlight moves: a small, dry tick.
track menu_move()
{
    track t = make_track(40);
    mode(t, 0, 1870, 5, FULL);
    mode(t, 0, 3150, 3, FULL * 6 / 10);
    burst(t, 0, 0.4, FULL / 3, true);
    return t;
}

// A choice: a firm knock on the wooden block.
track menu_choose()
{
    track t = make_track(110);
    wood_block(t, 0, FULL, 930);
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_sounds RUN_FOLDER\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    mkdir((dir + "sounds").c_str(), 0755); // usually there already
    struct made {
        int file;
        track sound;
        int peak; // of 32767: how loud each sounds beside the others
    };
    std::vector<made> all;
    for (int v = 0; v < DROP_VARIANTS; ++v)
        all.push_back({v, drop(v), 15000 - 1200 * (v % 2)});
    all.push_back({sound_file_index(SOUND_STORE), store(), 15500});
    all.push_back({sound_file_index(SOUND_CAPTURE), capture(), 18000});
    all.push_back({sound_file_index(SOUND_EXTRA_TURN), extra_turn(), 16000});
    all.push_back({sound_file_index(SOUND_WON), won(), 17000});
    all.push_back({sound_file_index(SOUND_LOST), lost(), 17000});
    all.push_back({sound_file_index(SOUND_DRAWN), drawn(), 17000});
    all.push_back({sound_file_index(SOUND_GAME_OVER), game_over(), 17000});
    all.push_back({sound_file_index(SOUND_REFUSED), refused(), 16000});
    all.push_back({sound_file_index(SOUND_MENU_MOVE), menu_move(), 9000});
    all.push_back({sound_file_index(SOUND_MENU_CHOOSE), menu_choose(), 12000});
    bool ok = all.size() == (size_t)SOUND_FILE_COUNT;
    for (const made &m : all)
        ok = write_wav(m.sound, m.peak, dir + SOUND_FILES[m.file]) && ok;
    return ok ? 0 : 1;
}
