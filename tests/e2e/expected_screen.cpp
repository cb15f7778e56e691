// The game screens a window test must see, drawn by the game's own code
// without a window: from the start that the run folder's settings give, the
// screen as the game shows it, then again after each step:
//   right  the cursor of the side to move one column right
//   move   the pit under that cursor played, and the computer's answers
//   sow    the pit under that cursor played, the computer still to answer
//          (the screen that "CPU Thinking" shows over)
// Writes OUT_FOLDER/0.png for the start and OUT_FOLDER/N.png after step N; the
// game kept in the run folder is removed first, as the window's game starts
// without one. Usage: expected_screen RUN_FOLDER OUT_FOLDER STEP...
#include <cstdio>
#include <cstring>
#include <string>

#include "app/game_loop.h"
#include "app/startup.h"
#include "cpu/cpu_turn.h"
#include "offscreen_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s RUN_FOLDER OUT_FOLDER [right|move|sow]...\n", argv[0]);
        return 2;
    }
    char out[4096];
    if (const int failed = open_offscreen(argv[2], argv[1], out))
        return failed;
    remove("mancala.sav");
    set_defaults();
    if (!write_frame(out, 0))
        return 1;
    for (int step = 1; step < argc - 2; ++step) {
        const char *what = argv[step + 2];
        if (strcmp(what, "right") == 0) {
            cursor_right();
        } else if (strcmp(what, "move") == 0 || strcmp(what, "sow") == 0) {
            if (!human_move()) {
                fprintf(stderr, "step %d: the pit under the cursor cannot be played\n", step);
                return 1;
            }
            while (strcmp(what, "move") == 0 && cpu_to_move() && cpu_turn()) {
            }
        } else {
            fprintf(stderr, "no step called %s\n", what);
            return 2;
        }
        if (!write_frame(out, step))
            return 1;
    }
    printf("pits:");
    for (int pit : game_state.pits)
        printf(" %d", pit);
    printf("\n");
    return 0;
}
