// Watches a game played through the real loops, from outside: at every poll
// (and at the computer's thinking pause) it compares the live game with an
// independent model of the rules and reports the first thing a player would
// call wrong. Knows nothing of test frameworks: the caller says how to report
// (a test failure, or an abort in a fuzzer) and what counts as a human's
// deliberate input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules_model.h"

// What the screen shows, told apart by the backdrop colour of its pictures.
enum shown_screen { SHOWN_BLANK, SHOWN_MENU, SHOWN_HELP, SHOWN_GAME, SHOWN_OTHER };

struct backdrop_colours {
    int menu[3], help[3], game[3];
};

// The colours of the one-colour pictures that the tests and the fuzzer write.
inline const backdrop_colours &test_backdrops()
{
    static const backdrop_colours colours = {{64, 0, 0}, {0, 64, 0}, {0, 0, 128}};
    return colours;
}

// The bottom-right corner: no text, stone or arrow is ever drawn there.
// The screen a backdrop pixel (the bottom right corner's) belongs to.
inline shown_screen screen_of_corner(uint32_t pixel, const backdrop_colours &c = test_backdrops())
{
    if (pixel == map_rgb(c.game[0], c.game[1], c.game[2]))
        return SHOWN_GAME;
    if (pixel == map_rgb(c.menu[0], c.menu[1], c.menu[2]))
        return SHOWN_MENU;
    if (pixel == map_rgb(c.help[0], c.help[1], c.help[2]))
        return SHOWN_HELP;
    if (pixel == map_rgb(0, 0, 0))
        return SHOWN_BLANK;
    return SHOWN_OTHER;
}

// The screen drawn (not necessarily presented yet).
inline shown_screen screen_shown(const backdrop_colours &c = test_backdrops())
{
    return screen_of_corner(*pixel_address(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1), c);
}

inline model_position model_of(const int32_t pits[12], const int32_t store[2], int player)
{
    model_position p;
    for (int i = 0; i < 12; ++i)
        p.pits[i] = pits[i];
    p.store[0] = store[0];
    p.store[1] = store[1];
    p.player = player;
    return p;
}

inline model_position live_position()
{
    return model_of(game_state.pits, game_state.store, game_state.player);
}

// Where a game begins: a new game's start, or a board set up in the options
// (the game says where; the watch holds it to the rules that the editor
// keeps: no more stones than a new game, a legal move to make).
inline model_position game_start()
{
    const live_game &game = game_in_play();
    const position &start = game.line.start;
    const model_position m = model_of(start.pits, start.store, start.player);
    const bool set_up = m != model_start(game_state.init_stones) && game.line.played == 0 &&
                        model_total(m) <= 12 * game_state.init_stones && !model_no_move(m);
    return set_up ? m : model_start(game_state.init_stones);
}

inline bool is_fresh_board()
{
    return game_state.game_over == GAME_PLAYING && live_position() == game_start();
}

// Column of the screen that shows a pit, as the watch expects it.
inline int watched_column_of_pit(int pit)
{
    return pit < 6 ? pit : 11 - pit;
}

struct game_watch {
    // Called with a description of the fault; must not return (throws or aborts).
    std::function<void(const std::string &)> fail;
    // Polls in a row that may find the computer to move with nothing played
    // before the loop counts as waiting for input.
    int wait_limit = 20;
    int move_limit = 2000;

    bool started = false;
    bool finished = false; // the final count was seen and checked
    model_position model;  // the game as the rules say it stands
    std::map<model_position, int> occurrences;
    game_state_record last{};   // the live record at the last settled look
    bool thinking = false;   // the computer has paused to think and not yet moved
    bool left_game = false;  // another screen was shown since the last look at the game
    bool deliberate = false; // the human to move has made an input on this turn's screen
    // Told by the caller: the player pressed MENU and still holds a button. The
    // options open once every button is up, so polls meanwhile are no wait for
    // input in the computer's turn.
    bool options_coming = false;
    int stalled_polls = 0;
    int moves = 0;
    uint32_t turn_shown_ms = 0; // when the side to move was first shown
    int last_mover = -1;
    bool last_move_by_computer = false;

    // Turns taken back (B4) and played again (B5) move the game along the line
    // played: each position of it with the positions met up to it, and the
    // positions taken back, the next one to play again last.
    struct line_entry {
        model_position model;
        std::map<model_position, int> occurrences;
    };
    std::vector<line_entry> line, ahead;
    // A take-back pressed in the computer's turn is carried out once the
    // computer has moved, with no poll between: the board goes straight from
    // before the computer's reply to the human's previous turn.
    bool take_back_asked = false;
    // That reply was never seen: it is the position after ahead.front(), to be
    // played again.
    bool reply_unseen = false;
    size_t ended_line_size = 0; // the line's length when the game last ended; 0 when it has not

    bool model_over() const
    {
        if (!started)
            return false;
        auto seen = occurrences.find(model);
        return ::model_over(model, rules()) || (seen != occurrences.end() && seen->second >= 3);
    }

    // The rules of the game in play, read from the settings that chose them.
    static model_rules rules()
    {
        return model_rules_chosen(game_state.game_rules, game_state.rules_variant);
    }

    // Whether the side to move is played by a human in the mode of the record.
    static bool human_side(const game_state_record &r, int side)
    {
        if (r.game_mode == MODE_HUMAN_HUMAN)
            return true;
        if (r.game_mode == MODE_HUMAN_CPU)
            return side != r.cpu_side;
        return false;
    }

    // Also while the options are shown, before the first game and after a
    // finished one: what the human presses there is not made in the computer's
    // turn, and the game may read it once the options are left.
    bool human_to_move() const
    {
        return game_state.game_over == GAME_PLAYING && (finished || !model_over()) &&
               !cpu_to_move() && human_side(game_state, game_state.player);
    }

    std::string where() const
    {
        char text[160];
        snprintf(text, sizeof text, " (move %d, mode %d, rules %d, level %d, %d stones, t=%u ms)",
                 moves, game_state.game_mode, game_state.game_rules, game_state.level,
                 game_state.init_stones, (unsigned)now_ms());
        return text;
    }

    std::function<uint32_t()> now_ms = [] { return 0u; };

    void begin(uint32_t now)
    {
        started = true;
        finished = false;
        model = game_start();
        occurrences.clear();
        occurrences[model] = 1;
        line.assign(1, line_entry{model, occurrences});
        ahead.clear();
        take_back_asked = false;
        reply_unseen = false;
        ended_line_size = 0;
        thinking = false;
        // deliberate stays: an input made in the options that set up this game counts
        stalled_polls = 0;
        moves = 0;
        turn_shown_ms = now;
        last = game_state;
    }

    // The human to move made an input while seeing this turn.
    void human_acted() { deliberate = true; }

    void left() { left_game = true; }

    // Take-back (B4) went down. In the computer's turn (while it thinks or
    // sows, or at a poll of the game screen while it is to move) the game
    // remembers the press for after the computer's move.
    void take_back_pressed(bool at_game_poll)
    {
        if (!started || finished || last.game_mode != MODE_HUMAN_CPU)
            return;
        if (thinking || (at_game_poll && cpu_to_move()))
            take_back_asked = true;
    }

    // A pause: the computer's thinking pause is the start of its move.
    void on_pause(uint32_t us, shown_screen shown, uint32_t now)
    {
        if (us < 1000000 || shown != SHOWN_GAME || !cpu_to_move())
            return;
        computer_thinks(now);
    }

    // The computer is about to choose its move (told by the rules' observer,
    // at every speed; at a fast or instant one its pause is short or none).
    void computer_thinks(uint32_t now)
    {
        settle(now, false);
        if (!started)
            return;
        if (model_over())
            fail("the computer thinks about a move in a finished game" + where());
        thinking = true;
        stalled_polls = 0;
    }

    // A poll: everything that can be checked between two moves.
    void on_poll(shown_screen shown, uint32_t now)
    {
        if (shown != SHOWN_GAME) {
            // The game is watched from the options that open the program: a
            // resignation there, taken back and played again later, is on its line.
            if (!started && is_fresh_board())
                begin(now);
            left_game = true;
            stalled_polls = 0;
            return;
        }
        const bool moved = settle(now, true);
        if (!started || finished)
            return;
        if (game_state.game_over == GAME_PLAYING && cpu_to_move() && !options_coming) {
            stalled_polls = moved ? 0 : stalled_polls + 1;
            if (stalled_polls > wait_limit)
                fail("the loop waits for input while the computer is to move" + where());
        } else {
            stalled_polls = 0;
        }
    }

    // Compares the live game with the model; returns whether a move was found.
    bool settle(uint32_t now, bool at_poll)
    {
        const model_position live = live_position();
        if (!started || (left_game && is_fresh_board() && (live != model || moves > 0))) {
            left_game = false;
            if (started && live == line.front().model) {
                // A new game, or the first turn taken back: the same to the rules.
                while (line.size() > 1) {
                    ahead.push_back(line.back());
                    line.pop_back();
                }
                follow_line();
                finished = false;
            } else if (is_fresh_board()) {
                begin(now);
            }
            return false;
        }
        if (finished) {
            // Only a finished game taken back comes back to play.
            if (game_state.game_over == GAME_PLAYING) {
                // A resigned game goes back to where it was resigned.
                if (live != model && !take_back_or_again(live, true))
                    fail("a finished game was played on from a position not on its line" +
                         where());
                finished = false;
                last = game_state;
                left_game = false;
                return true;
            }
            last = game_state;
            left_game = false;
            return false;
        }
        bool moved = false;
        const int mover = model.player;
        const bool over_now = game_state.game_over != GAME_PLAYING;
        if (over_now) {
            check_ending(live);
        } else if (live != model) {
            int pit = -1;
            for (int p = 0; p < 12 && pit < 0; ++p)
                if (model_legal(model, p, rules()) && model_play(model, p, rules()) == live)
                    pit = p;
            if (pit >= 0) {
                check_cursors(true, mover);
                record_move(pit, now);
            } else if (!take_back_or_again(live, deliberate) && !take_back_after_reply(live)) {
                fail("the board changed in a way no legal move explains" + where());
            }
            moved = true;
        } else {
            check_cursors(false, mover);
        }
        if (!over_now) {
            const int total = model_total(live);
            if (total != 12 * game_state.init_stones)
                fail("stones were not conserved: " + std::to_string(total) + where());
            if (at_poll && model_over())
                fail(std::string(::model_over(model, rules()) ? "the rules end the game here"
                                                      : "the same position came a third time") +
                     " but the game goes on" + where());
        }
        last = game_state;
        left_game = false;
        return moved;
    }

    void record_move(int pit, uint32_t now)
    {
        const int mover = model.player;
        const bool by_computer = thinking;
        if (last.game_mode == MODE_HUMAN_CPU && mover == last.cpu_side && !by_computer)
            fail("a human's input played the computer's pit " + std::to_string(pit) + where());
        if (!by_computer && human_side(last, mover) && !deliberate)
            fail("pit " + std::to_string(pit) +
                 " was played by input made before this turn was shown" + where());
        model = model_play(model, pit, rules());
        ++occurrences[model];
        line.push_back(line_entry{model, occurrences});
        ahead.clear(); // a new move: nothing left to play again
        reply_unseen = false;
        // A take-back still asked for when the human is to move was refused
        // (no earlier turn of the human's), or the human moved instead.
        if (!by_computer || human_side(last, model.player))
            take_back_asked = false;
        ended_line_size = 0;
        ++moves;
        last_mover = mover;
        last_move_by_computer = by_computer;
        thinking = false;
        deliberate = false;
        turn_shown_ms = now;
        if (moves > move_limit)
            fail("the game did not end within " + std::to_string(move_limit) + " moves" + where());
    }

    // A cursor moves by its own side's choice only: the computer's when it plays,
    // a human's after an input made on that side's turn.
    void check_cursors(bool moved, int mover)
    {
        for (int side = 0; side < 2; ++side) {
            if (game_state.cursor[side] == last.cursor[side])
                continue;
            if (moved && side == mover && thinking)
                continue;
            if (side == mover && human_side(last, side) && deliberate)
                continue;
            if (last.game_mode == MODE_CPU_CPU)
                continue; // a press plays the cursor's pit there, as a human move would
            fail(std::string(human_side(last, side) ? "the human's" : "the computer's") +
                 " cursor moved without its side's input" + where());
        }
    }

    // The model goes to the newest position of the line.
    // Taking back is instant, with nothing to watch: keys the human pressed
    // meanwhile still count as made on this turn.
    void follow_line()
    {
        model = line.back().model;
        occurrences = line.back().occurrences;
        thinking = false;
        last = game_state; // the cursors come back with the position
    }

    // A board that no move explains may be one of the line played, taken back
    // or played again by the human's input; returns whether it was.
    bool take_back_or_again(const model_position &live, bool by_human)
    {
        if (!by_human)
            return false;
        for (size_t i = line.size() - 1; i-- > 0;) {
            if (line[i].model == live) {
                while (line.size() > i + 1) {
                    ahead.push_back(line.back());
                    line.pop_back();
                }
                follow_line();
                return true;
            }
        }
        for (size_t j = ahead.size(); j-- > 0;) {
            if (ahead[j].model == live) {
                while (ahead.size() > j) {
                    line.push_back(ahead.back());
                    ahead.pop_back();
                }
                follow_line();
                return true;
            }
        }
        return again_to_unseen_reply(live);
    }

    // The computer to move, a take-back asked for in its turn: after its reply
    // (unseen) the game is back at the human's latest turn on the line.
    bool take_back_after_reply(const model_position &live)
    {
        if (!take_back_asked || human_side(last, model.player))
            return false;
        size_t turn = line.size() - 1;
        while (turn > 0 && !human_side(last, line[turn].model.player))
            --turn;
        if (!human_side(last, line[turn].model.player) || line[turn].model != live)
            return false;
        while (line.size() > turn + 1) {
            ahead.push_back(line.back());
            line.pop_back();
        }
        follow_line();
        take_back_asked = false;
        reply_unseen = true;
        return true;
    }

    // Played again up to the computer's reply that was taken back unseen: a
    // legal move of the computer's from the position it answered (only the
    // pits and the side to move compared when the game has been counted since).
    bool again_to_unseen_reply(const model_position &live, bool counted = false)
    {
        if (!reply_unseen || ahead.empty())
            return false;
        const model_position answered = ahead.front().model;
        for (int p = 0; p < 12; ++p) {
            if (!model_legal(answered, p))
                continue;
            const model_position reply = model_play(answered, p, game_state.game_rules);
            if (counted ? reply.pits != live.pits || reply.player != live.player : reply != live)
                continue;
            while (!ahead.empty()) {
                line.push_back(ahead.back());
                ahead.pop_back();
            }
            std::map<model_position, int> seen = line.back().occurrences;
            ++seen[reply];
            line.push_back(line_entry{reply, seen});
            reply_unseen = false;
            follow_line();
            return true;
        }
        return false;
    }

    // The game is over: it must have ended by the rules, with the right count.
    void check_ending(const model_position &live)
    {
        bool ended = model_over();
        if (live.player != model.player || live.pits != model.pits) {
            // The last move came together with the count.
            for (int p = 0; p < 12; ++p) {
                if (!model_legal(model, p, rules()))
                    continue;
                const model_position after = model_play(model, p, rules());
                if (after.pits == live.pits && after.player == live.player) {
                    check_cursors(true, model.player);
                    record_move(p, now_ms());
                    ended = model_over();
                    break;
                }
            }
            // Turns played again up to the end of the game.
            for (size_t j = ahead.size(); !ended && deliberate && j-- > 0;) {
                if (ahead[j].model.pits == live.pits && ahead[j].model.player == live.player) {
                    while (ahead.size() > j) {
                        line.push_back(ahead.back());
                        ahead.pop_back();
                    }
                    follow_line();
                    ended = model_over();
                }
            }
            if (!ended && deliberate && again_to_unseen_reply(live, true))
                ended = model_over();
        }
        // An end undone and played again was checked when it was first reached.
        if (!ended && line.size() == ended_line_size)
            ended = true;
        if (!ended && !left_game)
            fail("the game ended while moves were left and no one resigned" + where());
        const model_position counted = model_final(model, rules());
        if (game_state.game_over != GAME_OVER)
            fail("the game is shown unfinished after it ended" + where());
        if (live != counted)
            fail("the final count is " + std::to_string(live.store[0]) + "-" +
                 std::to_string(live.store[1]) + ", the rules give " +
                 std::to_string(counted.store[0]) + "-" + std::to_string(counted.store[1]) +
                 where());
        finished = true;
        ended_line_size = line.size();
    }
};
