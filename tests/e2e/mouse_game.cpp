// The mouse game of the end-to-end test, played here without a window.
//
//   mouse_game RUN_FOLDER OUT_FOLDER
//       prints one line per move of the human (SOUTH, the leftmost pit it may
//       play): the screen column to click. Writes the game screen the window
//       must show before the first move as OUT_FOLDER/0.png and after move N
//       (the stones sown, the computer's answers, the end when it came) as
//       OUT_FOLDER/N.png; the last is the final screen.
//
// The game is "Human vs CPU" under the Mancala rules at level 1 with 4 stones,
// what the test sets up with taps in the options. The computer's coin tosses
// come from rand, which the game never seeds, so the real program and this
// one see the same answers to the same moves.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/game_loop.h"
#include "app/startup.h"
#include "cpu/cpu_turn.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "platform/platform.h"
#include "rules/end_game.h"
#include "rules/game_state.h"
#include "offscreen_game.h"
#include "rules/live_game.h"

namespace {

std::string out_folder;

void write_frame(int number)
{
    draw_game();
    const std::string file = out_folder + "/" + std::to_string(number) + ".png";
    if (!write_png(file.c_str())) {
        fprintf(stderr, "cannot write %s\n", file.c_str());
        exit(1);
    }
}

// The real loop ends the game as soon as the side to move is stuck.
void answer_and_end()
{
    for (;;) {
        if (no_move_left()) {
            if (game_state.game_over != GAME_OVER)
                end_game();
            return;
        }
        if (!cpu_to_move() || !cpu_turn())
            return;
    }
}

void play()
{
    remove("mancala.sav"); // the game the window kept: the same play is replayed from a new game
    set_defaults();
    game_state.game_rules = RULES_MANCALA;
    new_game();
    answer_and_end();
    write_frame(0);
    int moves = 0;
    while (game_state.game_over == GAME_PLAYING) {
        int column = 0;
        while (!move_is_legal(pit_of_cursor(column)))
            ++column;
        // The middle of the pit in the lower row, as the click lands there.
        tap_to_cursor(10 + 50 * column + 25, 131);
        human_move();
        answer_and_end();
        printf("%d\n", column);
        write_frame(++moves);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s RUN_FOLDER OUT_FOLDER\n", argv[0]);
        return 2;
    }
    char out[4096];
    if (const int failed = open_offscreen(argv[2], argv[1], out))
        return failed;
    out_folder = out;
    play();
    return 0;
}
