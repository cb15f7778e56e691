// A Mancala position with 9 stones left on the board, to be set up in the
// window's board editor, and the game screens the window must show for it,
// drawn by the game's own code without a window: OUT_FOLDER/0.png as play
// begins there, OUT_FOLDER/1.png with every legal pit's worth shown. Each
// shown worth must equal the exact solver's (written from the independent
// rules model), or this fails. Both run folders get the settings (Human vs
// Human, Mancala, 4 stones); KEYS_FILE gets the xdotool keys that set the
// position up in the editor from its start and play from there.
// Usage: worths_case RUN_FOLDER TWIN_FOLDER OUT_FOLDER KEYS_FILE
#include <cstdio>
#include <fstream>
#include <string>

#include "app/hint.h"
#include "app/startup.h"
#include "editor_keys.h"
#include "exact_solver.h"
#include "offscreen_game.h"
#include "rules/game_state.h"
#include "rules/live_game.h"

namespace {

constexpr int STONES = 4;
constexpr int LEFT_ON_BOARD = 9;

int on_board(const model_position &m)
{
    return model_row_sum(m, 0) + model_row_sum(m, 1);
}

// Moves from the start, chosen by a seeded generator among the legal pits,
// until exactly LEFT_ON_BOARD stones are left, stones in both rows and four
// pits or more for the mover to choose from; another seed when a line passes by it.
void line_to_endgame(model_position &now)
{
    for (uint32_t seed = 1;; ++seed) {
        uint32_t state = seed;
        model_position m = model_start(STONES);
        while (!model_no_move(m) && on_board(m) > LEFT_ON_BOARD) {
            int legal[6], count = 0;
            for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit)
                if (model_legal(m, pit))
                    legal[count++] = pit;
            const int pit = legal[next_random(state) % (uint32_t)count];
            m = model_play(m, pit, true);
        }
        int choices = 0;
        for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit)
            choices += model_legal(m, pit);
        if (on_board(m) == LEFT_ON_BOARD && choices >= 4 && model_row_sum(m, 1 - m.player) > 0) {
            now = m;
            return;
        }
    }
}

// Two humans at the board, so either side may ask.
bool write_settings(const std::string &folder)
{
    std::ofstream out(folder + "/mancala.cfg", std::ios::binary);
    out << "mancala_game_mode=1\nmancala_game_rules=1\nmancala_level=1\nmancala_init_stones="
        << STONES << "\n";
    return (bool)out;
}

std::string exact_text(int worth)
{
    if (worth == 0)
        return "=";
    return (worth > 0 ? "+" : "-") + std::to_string(worth > 0 ? worth : -worth);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: %s RUN_FOLDER TWIN_FOLDER OUT_FOLDER KEYS_FILE\n", argv[0]);
        return 2;
    }
    model_position now;
    line_to_endgame(now);
    std::ofstream keys(argv[4], std::ios::binary);
    keys << editor_keys(now);
    if (!write_settings(argv[1]) || !write_settings(argv[2]) || !keys) {
        fprintf(stderr, "cannot write the settings and the keys\n");
        return 2;
    }
    char out[4096];
    if (const int failed = open_offscreen(argv[3], argv[2], out))
        return failed;
    set_defaults();
    // As "Play from here" starts it.
    position start = start_position(0);
    for (int pit = 0; pit < 12; ++pit)
        start.pits[pit] = now.pits[(size_t)pit];
    start.store[SOUTH] = now.store[0];
    start.store[NORTH] = now.store[1];
    start.player = now.player;
    start.seen.clear();
    remember_position(start);
    game_state.cpu_side = NORTH;
    live_new_game_at(RULES_MANCALA, STONES, start);
    if (!write_frame(out, 0) || !toggle_worths() || !write_frame(out, 1))
        return 1;

    exact_solver solver(model_mancala());
    const worths_mark &mark = game_in_play().worths;
    const int banked = now.store[now.player] - now.store[1 - now.player];
    int wrong = 0;
    printf("pits:");
    for (int pit : now.pits)
        printf(" %d", pit);
    printf(" stores %d %d, %s to move\n", now.store[0], now.store[1],
           now.player == 0 ? "South" : "North");
    for (int column = 0; column < 6; ++column) {
        const int pit = now.player == 0 ? column : 11 - column;
        const bool legal = model_legal(now, pit);
        char shown[16] = "";
        if (mark.shown[column])
            worth_text(mark.worth[column], mark.exact[column], shown, sizeof shown);
        const std::string expected =
            legal ? exact_text(banked + solver.pit_worth(now, pit).low) : "";
        printf("column %d: shown \"%s\", solver \"%s\"\n", column + 1, shown, expected.c_str());
        wrong += expected != shown;
    }
    return wrong ? 1 : 0;
}
