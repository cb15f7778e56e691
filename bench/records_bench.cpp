// What the records folder costs as it grows: a folder of N finished games is
// made, then in fresh processes the Past games list is read from it as the
// screen reads it, and one record more is written. bench/records_cost.sh runs
// it under callgrind and prints the line of figures.
//
//   records_bench --make N   ./records with N records of random whole games
//   records_bench --list     the list read once; prints "entries=E peak_kb=K"
//   records_bench --write    one record written; prints "failed_opens=F"
//
// All three work in the current folder.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/card.h"
#include "rules/game_line.h"
#include "rules/game_state.h"
#include "ui/game_records.h"
#include "ui/past_games.h"

namespace {

// A whole game of random legal moves, resigned now and then, with settings
// varied as a player's folder would hold them.
game_record random_record(std::mt19937 &rng)
{
    game_record record{};
    const int rules = (int)(rng() % RULE_SET_COUNT);
    const int stones = rules_for(rules).fewest_stones + (int)(rng() % 3);
    record.game.mode = (int)(rng() % 3);
    record.game.level = LEVEL_LOWEST + (int)(rng() % (LEVEL_MASTER - LEVEL_LOWEST + 1));
    record.game.cpu_side = (int)(rng() % 2);
    record.date = "2026.12.17";
    record.time = "22:52:06";
    game_line &line = record.game.line;
    start_line(line, rules, stones);
    const int resign_at = rng() % 8 == 0 ? (int)(rng() % 40) : -1;
    for (int ply = 0; !line_finish(line, nullptr); ++ply) {
        if (ply == resign_at) {
            line_resign(line, nullptr);
            continue;
        }
        const int first = row_start(line.now.player);
        int pit = first + (int)(rng() % 6);
        for (int tries = 0; !line_play(line, pit, nullptr) && tries < 6; ++tries)
            pit = first + (pit - first + 1) % 6;
    }
    return record;
}

int make_folder(int count)
{
    mkdir("records", 0777);
    std::mt19937 rng(35);
    for (int n = 1; n <= count; ++n) {
        const std::string text = game_record_text(random_record(rng));
        const std::string name = "records/game_" + std::to_string(n) + ".txt";
        FILE *file = fopen(name.c_str(), "wb");
        if (!file || fwrite(text.data(), 1, text.size(), file) != text.size() || fclose(file) != 0) {
            perror(name.c_str());
            return 1;
        }
    }
    return 0;
}

long peak_kb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int failed_opens = 0;
int (*real_open)(const char *path, int flags, mode_t mode);

int counting_open(const char *path, int flags, mode_t mode)
{
    const int fd = real_open(path, flags, mode);
    if (fd < 0)
        ++failed_opens;
    return fd;
}

} // namespace

// The measured parts, for callgrind's --toggle-collect; kept out of line.
extern "C" __attribute__((noinline)) size_t records_bench_list()
{
    return read_past_games().entries.size();
}

extern "C" __attribute__((noinline)) int records_bench_write(const saved_game &game)
{
    return write_game_record(game);
}

int main(int argc, char **argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "--make" && argc > 2)
        return make_folder(atoi(argv[2]));
    if (what == "--list") {
        const size_t entries = records_bench_list();
        printf("entries=%zu peak_kb=%ld\n", entries, peak_kb());
        return 0;
    }
    if (what == "--write") {
        std::mt19937 rng(36);
        const game_record record = random_record(rng);
        real_open = card.open;
        card.open = counting_open;
        const int written = records_bench_write(record.game);
        card_use_defaults();
        printf("written=%d failed_opens=%d\n", written, failed_opens);
        return written ? 0 : 1;
    }
    fprintf(stderr, "usage: records_bench --make N | --list | --write\n");
    return 2;
}
