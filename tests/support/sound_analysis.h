// Reading what the mixer played: the sound files the game plays, a recording
// of SDL's disk audio driver (16-bit mono samples, the machine's byte order),
// and the sounds found in it, each with where it starts and how loud it is.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "platform/sound_files.h"

struct wav_file {
    bool valid = false;    // a RIFF/WAVE file with a fmt and a data chunk
    int format = 0;        // 1: PCM
    int channels = 0;
    int rate = 0;
    int bits = 0;
    uint32_t riff_size = 0; // what the RIFF header says follows it
    size_t file_size = 0;
    std::vector<int16_t> samples;
};


inline uint32_t read_le(const uint8_t *p, int count)
{
    uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// Parses a WAV file byte by byte, independently of the game's own reader.
inline wav_file read_wav_file(const std::string &path)
{
    wav_file wav;
    const std::string bytes = read_bytes(path);
    const std::vector<uint8_t> b(bytes.begin(), bytes.end());
    wav.file_size = b.size();
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return wav;
    wav.riff_size = read_le(&b[4], 4);
    bool have_format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const uint32_t length = read_le(&b[at + 4], 4);
        if (at + 8 + length > b.size())
            return wav;
        if (id == "fmt " && length >= 16) {
            wav.format = (int)read_le(&b[at + 8], 2);
            wav.channels = (int)read_le(&b[at + 10], 2);
            wav.rate = (int)read_le(&b[at + 12], 4);
            wav.bits = (int)read_le(&b[at + 22], 2);
            have_format = true;
        } else if (id == "data" && have_format) {
            for (uint32_t i = 0; i + 1 < length; i += 2)
                wav.samples.push_back((int16_t)read_le(&b[at + 8 + i], 2));
            wav.valid = true;
            return wav;
        }
        at += 8 + length + (length & 1);
    }
    return wav;
}

// The recording of the disk audio driver: raw samples in the machine's order.
inline std::vector<int16_t> read_recording(const std::string &path)
{
    const std::string bytes = read_bytes(path);
    const std::vector<uint8_t> b(bytes.begin(), bytes.end());
    std::vector<int16_t> samples(b.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        int16_t v;
        memcpy(&v, &b[2 * i], 2);
        samples[i] = v;
    }
    return samples;
}

inline int peak_of(const std::vector<int16_t> &samples)
{
    int peak = 0;
    for (int16_t v : samples)
        peak = std::max(peak, std::abs((int)v));
    return peak;
}

// A sound found in a recording.
struct heard_sound {
    int file;      // index in SOUND_FILES
    size_t start;  // first sample
    double gain;   // recorded = gain * file's samples
};

struct known_sounds {
    std::vector<std::vector<int16_t>> samples; // by SOUND_FILES index; empty when unreadable
};

inline known_sounds load_known_sounds(const std::string &run_folder)
{
    known_sounds known;
    for (int i = 0; i < SOUND_FILE_COUNT; ++i)
        known.samples.push_back(read_wav_file(run_folder + "/" + SOUND_FILES[i]).samples);
    return known;
}

// The file index of a sound other than a drop; drops are 0 to DROP_VARIANTS - 1.
inline bool is_drop(int file)
{
    return file >= 0 && file < DROP_VARIANTS;
}

// Finds, one after another, the sounds that make up a recording: at the first
// sample that stands out, the known sound and start that best explain the
// next few milliseconds, fitted in loudness; that sound is then taken out of
// the recording and the search goes on. Sounds may overlap once each has
// started alone. Stops at the first stretch no known sound explains and
// reports it in *unexplained_at (or SIZE_MAX when all was explained).
inline std::vector<heard_sound> find_sounds(std::vector<int16_t> recording, const known_sounds &known,
                                            size_t *unexplained_at = nullptr)
{
    constexpr int THRESHOLD = 40;        // well above the mixer's rounding
    constexpr size_t FIT_SAMPLES = 1500; // 68 ms: sounds in a game start further apart
    constexpr size_t LOOK_BACK = 400;    // a sound may begin quietly
    std::vector<double> rest(recording.begin(), recording.end());
    std::vector<heard_sound> heard;
    if (unexplained_at)
        *unexplained_at = SIZE_MAX;
    size_t from = 0;
    for (;;) {
        size_t onset = from;
        while (onset < rest.size() && std::fabs(rest[onset]) <= THRESHOLD)
            ++onset;
        if (onset >= rest.size())
            return heard;
        double best_error = 1e300;
        heard_sound best{-1, 0, 0};
        for (int f = 0; f < (int)known.samples.size(); ++f) {
            const std::vector<int16_t> &s = known.samples[f];
            if (s.empty())
                continue;
            const size_t first = onset > LOOK_BACK ? onset - LOOK_BACK : 0;
            for (size_t start = first; start <= onset; ++start) {
                const size_t n = std::min({FIT_SAMPLES, s.size(), rest.size() - start});
                double sr = 0, ss = 0, rr = 0;
                for (size_t i = 0; i < n; ++i) {
                    sr += s[i] * rest[start + i];
                    ss += (double)s[i] * s[i];
                    rr += rest[start + i] * rest[start + i];
                }
                if (ss <= 0 || rr <= 0)
                    continue;
                const double gain = sr / ss;
                const double error = (rr - gain * sr) / rr; // share left unexplained
                if (error < best_error) {
                    best_error = error;
                    best = {f, start, gain};
                }
            }
        }
        if (best.file < 0 || best_error > 0.01 || best.gain <= 0) {
            if (unexplained_at)
                *unexplained_at = onset;
            return heard;
        }
        const std::vector<int16_t> &s = known.samples[best.file];
        for (size_t i = 0; i < s.size() && best.start + i < rest.size(); ++i)
            rest[best.start + i] -= best.gain * s[i];
        heard.push_back(best);
        from = best.start + 1;
    }
}
