#include "gfx/images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "gfx/board_geometry.h"
#include "gfx/game_view.h"
#include "gfx/picture_file.h"
#include "gfx/screen.h"
#include "gfx/screen_picture.h"
#include "gfx/text.h"
#include "gfx/text_area.h"
#include "platform/platform.h"
#include "rules/game_state.h"
#include "rules/live_game.h"

namespace {

struct rgb_colour {
    int red, green, blue;
};

const rgb_colour COUNT_PLATE = {40, 24, 12};
const rgb_colour COUNT_RIM = {214, 170, 104};
const rgb_colour COUNT_DIGITS = {255, 244, 200};
const rgb_colour MARKER_LIGHT = {150, 235, 255};
const rgb_colour MARKER_DARK = {24, 40, 56};
const rgb_colour STORY_TEXT = {208, 208, 208};
const rgb_colour RESULT_TEXT = {255, 255, 0};
const rgb_colour HINT_FRAME = {255, 255, 0};
const rgb_colour EXACT_WORTH = {255, 255, 0};
const rgb_colour ESTIMATED_WORTH = {208, 208, 208};

uint32_t pixel_of(rgb_colour c)
{
    return map_rgb(c.red, c.green, c.blue);
}

// A picture with its load-pending flag; the flag clears after the first attempt,
// so a file that failed to load is never looked for again.
struct full_screen_picture {
    screen_picture picture;
    bool load_pending;
};

// The game's pictures, each loaded on first use and kept.
struct picture_cache {
    full_screen_picture splash, board, help, background;
    screen_picture arrows[2];
    bool arrows_load_pending;
    screen_picture stones[11];
    bool stones_load_pending;
};

picture_cache pictures = {{{}, true}, {{}, true}, {{}, true}, {{}, true}, {}, true, {}, true};

void load_full_screen(full_screen_picture &p, const char *file, bool is_backdrop)
{
    if (p.load_pending && !p.picture.source) {
        SDL_Surface *loaded = load_picture(file);
        // Backdrop text reads the pixel bytes, so odd layouts become truecolour once, here.
        if (is_backdrop) {
            loaded = make_backdrop_readable(loaded);
            keep_backdrop_pixels(loaded);
        }
        set_picture_source(p.picture, loaded);
        p.load_pending = false;
    }
}

void draw_full_screen(full_screen_picture &p, const char *file, bool is_backdrop)
{
    load_full_screen(p, file, is_backdrop);
    SDL_Surface *source = p.picture.source;
    if (is_backdrop)
        text_backdrop = source;
    if (source)
        draw_picture(p.picture, 0, 0, source->w, source->h);
    else
        clear_screen(map_rgb(0, 0, 0));
}

void load_arrow_pictures()
{
    screen_picture *arrows = pictures.arrows;
    set_picture_source(arrows[ARROW_DOWN], load_picture("./images/down-12x12.png"));
    set_picture_source(arrows[ARROW_UP], load_picture("./images/up-12x12.png"));
    if (!arrows[ARROW_DOWN].source || !arrows[ARROW_UP].source) {
        fprintf(stderr, "unable to load up/down arrows png\n");
        quit_program(1);
    }
}

void load_stone_pictures()
{
    for (int n = 0; n <= 10; ++n) {
        char file[64];
        snprintf(file, sizeof file, "./images/stone%02d-50x50.png", n);
        set_picture_source(pictures.stones[n], load_picture(file));
        if (!pictures.stones[n].source) {
            fprintf(stderr, "unable to load %s\n", file);
            quit_program(1);
        }
    }
}

void blit_at(screen_picture &picture, int x, int y, int size)
{
    draw_picture(picture, x, y, size, size);
}

// Every pixel from (x, y) to (x + w, y + h), both corners included.
void fill_rect(int x, int y, int w, int h, uint32_t value)
{
    for (int j = 0; j <= h; ++j)
        for (int i = 0; i <= w; ++i)
            *pixel_address(x + i, y + j) = (uint16_t)value;
}

// Past ten stones the stacked pictures can no longer be counted, so the pit
// also shows its count (every pit does when the player asks for counts): light digits on a dark plate in the lower part of the
// hollow, one pixel of plate around the digits' ink and a light rim around that.
void draw_count_plate(int x, int y, int count)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%d", count);
    const int ink_width = 6 * (int)strlen(digits) - 1; // the last column of a digit is blank
    const int text_x = x + 25 - ink_width / 2;
    const int text_y = y + 37; // digits' ink on rows 1 to 7 of their cells
    draw_rect(text_x - 2, text_y - 1, ink_width + 3, 10, pixel_of(COUNT_RIM));
    fill_rect(text_x - 1, text_y, ink_width + 1, 8, pixel_of(COUNT_PLATE));
    draw_text(text_x, text_y, digits, pixel_of(COUNT_DIGITS));
}

// A thin light frame just inside the pit cell, with a dark line inside it so it
// shows on light and dark wood alike. The cursor arrows stand outside the cells.
void draw_last_move_marker(int pit)
{
    const int x = pit_left(pit), y = pit_top(pit);
    draw_rect(x + 1, y + 1, 47, 47, pixel_of(MARKER_LIGHT));
    draw_rect(x + 2, y + 2, 45, 45, pixel_of(MARKER_DARK));
}

// A double frame inside the hinted pit's cell, clear of the board's frame,
// while the side the hint was given to is still to move.
void draw_hint_mark()
{
    const hint_mark &hint = game_in_play().hint;
    if (hint.side < 0 || hint.side != game_state.player || game_state.game_over != GAME_PLAYING)
        return;
    const int pit = pit_in_column(hint.side, hint.column);
    const int x = pit_left(pit), y = pit_top(pit);
    draw_rect(x + 2, y + 2, 45, 45, pixel_of(HINT_FRAME));
    draw_rect(x + 3, y + 3, 43, 43, pixel_of(HINT_FRAME));
    char line[40];
    hint_text(hint, line, sizeof line);
    draw_text(10, 206, fit_text(line, columns_from(10)).c_str(), pixel_of(HINT_FRAME));
}

} // namespace

void hint_text(const hint_mark &hint, char *text, size_t size)
{
    // The pit's letter, as "North played b" and the records name it.
    const char pit = pit_letter(pit_in_column(hint.side, hint.column));
    const int worth = hint.worth;
    if (!hint.exact) {
        char shown[16];
        worth_text(worth, 1, shown, sizeof shown); // a draw is "=", as by the row
        snprintf(text, size, "Pit %c looks %s", pit, shown);
    } else if (worth > 0)
        snprintf(text, size, "Pit %c wins by %d", pit, worth);
    else if (worth < 0)
        snprintf(text, size, "Pit %c loses by %d", pit, -worth);
    else
        snprintf(text, size, "Pit %c draws", pit);
}

void worth_text(int worth, int exact, char *text, size_t size)
{
    const char *estimate = exact ? "" : "~";
    if (worth == 0)
        snprintf(text, size, "%s=", estimate);
    else
        snprintf(text, size, "%s%+d", estimate, worth);
}

namespace {

// By the row of the side to move, while the position they were given for stands.
void draw_pit_worths()
{
    const worths_mark &mark = game_in_play().worths;
    if (mark.side < 0 || mark.side != game_state.player || game_state.game_over != GAME_PLAYING)
        return;
    const int y = mark.side == NORTH ? NORTH_WORTH_Y : SOUTH_WORTH_Y;
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        if (!mark.shown[column])
            continue;
        char text[16];
        worth_text(mark.worth[column], mark.exact[column], text, sizeof text);
        draw_text(column_left(column) + WORTH_X_IN_COLUMN, y, text,
                  pixel_of(mark.exact[column] ? EXACT_WORTH : ESTIMATED_WORTH));
    }
}

// A line under the score, made to fit the screen's width (a long chain of
// extra turns, say) rather than run on into the line below.
void draw_line(int y, const std::string &text, rgb_colour colour)
{
    if (!text.empty())
        draw_text(10, y, fit_text(text, columns_from(10)).c_str(), pixel_of(colour));
}

// Under the score: the latest turn, its pits by their letters, what it
// captured and whether it earned another, and once the game is counted, how
// it ended.
void draw_story()
{
    const live_game &game = game_in_play();
    const turn_note &latest_turn = game.latest_turn;
    const int side = game.last_side;
    if ((side == SOUTH || side == NORTH) && game.last_pit[side] >= 0 &&
        game.last_pit[side] < 12) {
        const int pit = game.last_pit[side];
        // The turn followed as it was played, when it is the one on the board.
        if (latest_turn.side == side && !latest_turn.moves.empty() &&
            latest_turn.moves.back().pit == pit) {
            draw_line(PLAYED_LINE_Y, turn_played_text(latest_turn), STORY_TEXT);
            if (!game.notice)
                draw_line(EVENT_LINE_Y, turn_events_text(latest_turn), STORY_TEXT);
        } else {
            const move_note played = {pit, 0, 0, 0};
            turn_note last_move;
            last_move.side = side;
            last_move.moves.push_back(played);
            last_move.resigned = 0;
            last_move.seen = -1;
            draw_line(PLAYED_LINE_Y, turn_played_text(last_move), STORY_TEXT);
        }
    }
    // A word for the player takes the event line's place.
    if (game.notice)
        draw_line(EVENT_LINE_Y, game.notice, STORY_TEXT);
    if (game_state.game_over != GAME_OVER)
        return;
    draw_line(RESULT_LINE_Y, result_text(game_state.store[SOUTH], game_state.store[NORTH]),
              RESULT_TEXT);
    const position &end = game.line.now;
    draw_line(REASON_LINE_Y,
              end_reason_text(end.end_reason, end.player, stones_in_row(end, end.player)),
              STORY_TEXT);
}

} // namespace


void draw_splash()
{
    draw_full_screen(pictures.splash, "./splash.png", false);
}

void draw_board_picture()
{
    draw_full_screen(pictures.board, "./board.png", false);
}

void draw_help_picture()
{
    draw_full_screen(pictures.help, "./help.png", true);
}

void draw_background_picture()
{
    draw_full_screen(pictures.background, "./background.png", true);
}

void draw_stones(int x, int y, int count)
{
    draw_stones_counted(x, y, count, count > 10 || game_view.show_counts);
}

void draw_stones_counted(int x, int y, int count, bool counted)
{
    if (pictures.stones_load_pending && !pictures.stones[0].source) {
        load_stone_pictures();
        pictures.stones_load_pending = false;
    }
    const int shown = count, left = x, top = y;
    // Above ten, full pits stack one pixel lower right each.
    while (count > 10) {
        blit_at(pictures.stones[10], x, y, PIT_SIZE);
        ++x;
        ++y;
        count -= 10;
    }
    blit_at(pictures.stones[count], x, y, PIT_SIZE);
    if (counted)
        draw_count_plate(left, top, shown);
}

void draw_arrow(int x, int y, int kind)
{
    if (pictures.arrows_load_pending && !pictures.arrows[ARROW_DOWN].source) {
        load_arrow_pictures();
        pictures.arrows_load_pending = false;
    }
    // The down arrow stands just above its anchor row, the up arrow just below.
    blit_at(pictures.arrows[kind], x - ARROW_SIZE / 2, kind == ARROW_DOWN ? y - ARROW_SIZE : y,
            ARROW_SIZE);
}

void draw_board_with(const int32_t pits[12], bool every_count)
{
    const uint32_t frame = (uint32_t)game_state.frame_colour;
    draw_board_picture();
    draw_rect(FRAME_LEFT, FRAME_TOP, FRAME_WIDTH, FRAME_HEIGHT, frame);
    // The upper row first, then the lower, each from the left.
    const int sides[] = {NORTH, SOUTH};
    for (size_t s = 0; s < sizeof sides / sizeof sides[0]; ++s) {
        const int side = sides[s];
        for (int c = 0; c < BOARD_COLUMNS; ++c) {
            const int pit = pit_in_column(side, c);
            // The empty pit under the stones, with no count of its own under theirs.
            draw_stones_counted(pit_left(pit), pit_top(pit), 0, false);
            draw_stones_counted(pit_left(pit), pit_top(pit), pits[pit],
                                every_count || pits[pit] > 10 || game_view.show_counts);
        }
    }
    // The first column of pits covers the frame's left edge; put it back.
    draw_rect(FRAME_LEFT, NORTH_ROW_TOP, 0, BOARD_BOTTOM - NORTH_ROW_TOP, frame);
}

void draw_board()
{
    draw_board_with(game_state.pits, false);
    // The latest move of the side waiting for its turn; the mover's own shows after it moves.
    const int waiting = game_state.player == NORTH ? SOUTH : NORTH;
    const int marked = game_in_play().last_pit[waiting];
    if (marked >= 0 && marked < 12)
        draw_last_move_marker(marked);
    draw_arrow(arrow_anchor_x(game_state.cursor[NORTH]), NORTH_ARROW_Y, ARROW_DOWN);
    draw_arrow(arrow_anchor_x(game_state.cursor[SOUTH]), SOUTH_ARROW_Y, ARROW_UP);
    // The marker and the arrows may cover the frame's left edge too.
    draw_rect(FRAME_LEFT, NORTH_ROW_TOP, 0, BOARD_BOTTOM - NORTH_ROW_TOP,
              (uint32_t)game_state.frame_colour);
}

void draw_status()
{
    const char *mode = game_mode_name(game_state.game_mode);
    draw_text(10, 10, mode, map_rgb(255, 255, 0));
    if (game_state.game_over != GAME_PLAYING)
        draw_text(10, 20, "GAME OVER !", map_rgb(255, 255, 0));
    else if (cpu_to_move())
        draw_text(10, 20, "CPU Thinking", map_rgb(255, 255, 255));
    if (game_state.player == NORTH)
        draw_text(10, 30, "North to play", map_rgb(255, 255, 255));
    else
        draw_text(10, 30, "South to play", map_rgb(0, 240, 240));
    char score[40];
    snprintf(score, sizeof score, "North %02d South %02d", game_state.store[NORTH],
             game_state.store[SOUTH]);
    draw_text(10, 180, score, map_rgb(255, 255, 255));
    draw_story();
}

void draw_game()
{
    draw_board();
    draw_status();
    draw_hint_mark();
    draw_pit_worths();
}

// Only tests call this (declared in their support headers): the game keeps its pictures.
void forget_pictures()
{
    full_screen_picture *full_screens[] = {&pictures.splash, &pictures.board, &pictures.help,
                                           &pictures.background};
    for (size_t i = 0; i < sizeof full_screens / sizeof full_screens[0]; ++i) {
        full_screen_picture *p = full_screens[i];
        SDL_FreeSurface(p->picture.source);
        set_picture_source(p->picture, NULL);
        p->load_pending = true;
    }
    for (size_t i = 0; i < sizeof pictures.arrows / sizeof pictures.arrows[0]; ++i) {
        screen_picture &picture = pictures.arrows[i];
        SDL_FreeSurface(picture.source);
        set_picture_source(picture, NULL);
    }
    for (size_t i = 0; i < sizeof pictures.stones / sizeof pictures.stones[0]; ++i) {
        screen_picture &picture = pictures.stones[i];
        SDL_FreeSurface(picture.source);
        set_picture_source(picture, NULL);
    }
    pictures.arrows_load_pending = true;
    pictures.stones_load_pending = true;
    forget_backdrop_pixels();
    text_backdrop = NULL;
}
