#include "app/hint.h"

#include <cstdio>

#include "cpu/cpu_turn.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "rules/end_game.h"
#include "rules/game_state.h"

hint_record game_hint = {-1, 0, 0, 0};

int choose_hint()
{
    if (no_move_left())
        return -1;
    // The master's analysis, whatever the level: it searches the live rules,
    // so its pit is always legal, and it tosses no coins, so a hint leaves
    // the computer's later choices as they would have been.
    const master_result analysis = analyse_live_game();
    if (analysis.pit < 0)
        return -1;
    game_hint.worth = analysis.worth;
    game_hint.exact = analysis.exact;
    return column_of_live_pit(analysis.pit);
}

int give_hint()
{
    if (cpu_to_move() || game_state.game_mode == MODE_CPU_CPU)
        return 0;
    const int column = choose_hint();
    if (column < 0)
        return 0;
    game_state.cursor[game_state.player] = column;
    game_hint.side = game_state.player;
    game_hint.column = column;
    need_redraw = 1;
    return 1;
}

void clear_hint()
{
    game_hint.side = -1;
}

void draw_hint()
{
    if (game_hint.side < 0 || game_hint.side != game_state.player ||
        game_state.game_over != GAME_PLAYING)
        return;
    // A frame inside the pit's 50-pixel cell, clear of the board's frame.
    const int x = 10 + 50 * game_hint.column;
    const int y = game_hint.side == NORTH ? 56 : 106;
    const uint32_t colour = map_rgb(255, 255, 0);
    draw_rect(x + 2, y + 2, 45, 45, colour);
    draw_rect(x + 3, y + 3, 43, 43, colour);
    char line[40];
    hint_text(line, sizeof line);
    draw_text(10, 206, line, colour);
}

void hint_text(char *text, size_t size)
{
    // Pits are counted 1 to 6 from the left of the screen, as "North played 4" counts them.
    const int pit = game_hint.column + 1;
    const int worth = game_hint.worth;
    if (!game_hint.exact)
        snprintf(text, size, "Pit %d looks %+d", pit, worth);
    else if (worth > 0)
        snprintf(text, size, "Pit %d wins by %d", pit, worth);
    else if (worth < 0)
        snprintf(text, size, "Pit %d loses by %d", pit, -worth);
    else
        snprintf(text, size, "Pit %d draws", pit);
}
