// What a long save costs: a game of 100,000 moves with no capture (one
// stretch that the repetition rule looks back over as a whole) is checked,
// taken up at start-up, and played on by one move, each timed in processor
// seconds. The take-up and the move run in a scratch folder, which holds the
// save they write.
//
//   build/bench/save_bench [MOVES]

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

#include "../tests/support/file_bytes.h"
#include "../tests/support/long_game.h"
#include "app/game_keeping.h"
#include "rules/live_game.h"
#include "rules/game_state.h"
#include "ui/saved_game.h"

namespace {

double cpu_seconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

std::string save_of(const std::vector<int8_t> &moves)
{
    std::string text = "mancala_save 1\nmode=1\nlevel=1\ncpu_side=1\nrules=0\nstones=4\nmoves=";
    for (size_t i = 0; i < moves.size(); ++i)
        text += (i ? " " : "") + std::to_string(moves[i]);
    text += "\nplayed=" + std::to_string(moves.size()) + "\nend=0 0\n";
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    const int length = argc > 1 ? atoi(argv[1]) : 100000;
    const std::vector<int8_t> moves = long_awari_moves(4, length, 1);
    if ((int)moves.size() < length) {
        fprintf(stderr, "the walk stopped after %zu moves\n", moves.size());
        return 1;
    }
    const std::string text = save_of(moves);

    double start = cpu_seconds();
    saved_game game;
    const int taken = read_save_text(text.data(), text.size(), game);
    const double check = cpu_seconds() - start;
    if (!taken) {
        fprintf(stderr, "the save was refused\n");
        return 1;
    }

    char folder[] = "/tmp/save_bench_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0 || !write_bytes("mancala.sav", text))
        return 1;
    // As start-up takes up the save and then keeps every move.
    static live_game the_game;
    attach_live_game(the_game);
    start = cpu_seconds();
    game_line kept;
    const int resumed = restore_game(kept);
    if (resumed)
        live_take_up(kept);
    const double take_up = cpu_seconds() - start;
    keep_game_on_card(the_game);
    int pit = row_start(game_state.player);
    while (pit < row_start(game_state.player) + 6 && !live_play(pit))
        ++pit;
    const double move = cpu_seconds() - start - take_up;
    for (const char *name : {"mancala.sav", "mancala.sav.new", "mancala.sav.unread"})
        unlink(name);
    if (chdir("/") != 0 || rmdir(folder) != 0)
        fprintf(stderr, "could not remove %s\n", folder);
    if (!resumed) {
        fprintf(stderr, "the save was not taken up\n");
        return 1;
    }
    printf("save of %d moves without a capture (%zu bytes): check %.3f s, take up %.3f s, "
           "a move after %.3f s (processor time)\n",
           length, text.size(), check, take_up, move);
    return 0;
}
