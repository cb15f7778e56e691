// A Mancala game with 9 stones left on the board, kept as the save of both run
// folders, and the game screens a window must show for it, drawn by the game's
// own code without a window: OUT_FOLDER/0.png as the game is taken up,
// OUT_FOLDER/1.png with every legal pit's worth shown. Each shown worth must
// equal the exact solver's (written from the independent rules model), or
// this fails. Usage: worths_case RUN_FOLDER TWIN_FOLDER OUT_FOLDER
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/hint.h"
#include "app/startup.h"
#include "exact_solver.h"
#include "gfx/images.h"
#include "gfx/screen.h"
#include "gfx/screenshot.h"
#include "gfx/text.h"
#include "platform/platform.h"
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
std::vector<int> line_to_endgame(model_position &now)
{
    for (uint32_t seed = 1;; ++seed) {
        uint32_t state = seed;
        model_position m = model_start(STONES);
        std::vector<int> moves;
        while (!model_no_move(m) && on_board(m) > LEFT_ON_BOARD) {
            int legal[6], count = 0;
            for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit)
                if (model_legal(m, pit))
                    legal[count++] = pit;
            const int pit = legal[next_random(state) % (uint32_t)count];
            moves.push_back(pit);
            m = model_play(m, pit, true);
        }
        int choices = 0;
        for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit)
            choices += model_legal(m, pit);
        if (on_board(m) == LEFT_ON_BOARD && choices >= 4 && model_row_sum(m, 1 - m.player) > 0) {
            now = m;
            return moves;
        }
    }
}

bool write_save(const std::string &folder, const std::vector<int> &moves)
{
    std::string list;
    for (int pit : moves)
        list += (list.empty() ? "" : " ") + std::to_string(pit);
    std::ofstream out(folder + "/mancala.sav", std::ios::binary);
    // Two humans at the board, so either side may ask.
    out << "mancala_save 1\nmode=1\nlevel=1\ncpu_side=1\nrules=1\nstones=" << STONES
        << "\nmoves=" << list << "\nplayed=" << moves.size() << "\nend=0 0\n";
    return (bool)out;
}

bool write_frame(const std::string &folder, int number)
{
    draw_game();
    const std::string file = folder + "/" + std::to_string(number) + ".png";
    if (write_png(file.c_str()))
        return true;
    fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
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
    if (argc != 4) {
        fprintf(stderr, "usage: %s RUN_FOLDER TWIN_FOLDER OUT_FOLDER\n", argv[0]);
        return 2;
    }
    model_position now;
    const std::vector<int> moves = line_to_endgame(now);
    if (!write_save(argv[1], moves) || !write_save(argv[2], moves)) {
        fprintf(stderr, "cannot write the saves\n");
        return 2;
    }
    char out[4096];
    if (!realpath(argv[3], out)) {
        perror(argv[3]);
        return 2;
    }
    if (chdir(argv[2]) != 0) {
        perror(argv[2]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform.pause_us = [](uint32_t) {};
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !(screen = platform_set_video_mode())) {
        fprintf(stderr, "cannot open a screen: %s\n", SDL_GetError());
        return 2;
    }
    select_font_6x10();
    set_defaults();
    for (int pit = 0; pit < 12; ++pit)
        if (game_state.pits[pit] != now.pits[(size_t)pit]) {
            fprintf(stderr, "the save was not taken up as played\n");
            return 1;
        }
    if (!write_frame(out, 0) || !toggle_worths() || !write_frame(out, 1))
        return 1;

    mancala_solver solver;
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
            legal ? exact_text(banked + solver.pit_worth(turned(now), pit % 6)) : "";
        printf("column %d: shown \"%s\", solver \"%s\"\n", column + 1, shown, expected.c_str());
        wrong += expected != shown;
    }
    return wrong ? 1 : 0;
}
