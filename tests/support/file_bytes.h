// Whole files as bytes, for tests and test tools alike (no test framework).
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The whole of a file; empty when it cannot be read.
inline std::string read_bytes(const std::string &path)
{
    std::string bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    fclose(file);
    return bytes;
}

// Makes `bytes` the whole of a file; false when it could not.
inline bool write_bytes(const std::string &path, const std::string &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

// A file's bytes cut short by one, one too long, with a bit flipped halfway
// and with its first byte changed: what a reader that checks must refuse.
inline std::vector<std::string> damaged_copies(const std::string &good)
{
    std::vector<std::string> bad(4, good);
    bad[0].pop_back();
    bad[1].push_back('\0');
    bad[2][good.size() / 2] ^= 0x10;
    bad[3][0] ^= 0x20;
    return bad;
}

// The names in a folder, sorted.
inline std::vector<std::string> names_in(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
