// Whole games through the real loops: a scripted player looks at the screen at
// every poll (and while the game pauses), sets up the game in the options,
// visits the help pages, plays its moves and makes the stray inputs a real
// player makes while the computer thinks or stones are sown; a game_watch
// checks every poll. A new kind of player is a subclass with a few lines: how
// it highlights, changes and activates a menu item, reads help, moves the
// cursor, plays, and what it does while it waits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../ui_script.h"
#include "app/game_loop.h"
#include "rules/live_game.h"
#include "event_watch.h"
#include "game_watch.h"

struct game_setup {
    int mode, rules, level, stones;
    int variant = 0;  // of the rules' family, 0 for its own
    int side = SOUTH; // the human's against the computer ("You play")
};

class playthrough;

// How one kind of player works the buttons and the stylus. Each call comes at a
// poll when the player is free to act (no earlier input still under way).
class scripted_player {
public:
    virtual ~scripted_player() = default;
    virtual const char *name() const = 0;
    // Options screen: bring `item` under the highlight, step its value, act on it.
    virtual void highlight(playthrough &p, int item) = 0;
    virtual void change(playthrough &p, int item) = 0;
    virtual void activate(playthrough &p, int item) = 0;
    // Help pager: called at every free poll while it shows; `visits` counts the calls.
    virtual void read_help(playthrough &p, int visits) = 0;
    // Game screen, the player's own turn: bring the cursor to `column`, play it.
    virtual void move_cursor(playthrough &p, int column) = 0;
    virtual void play(playthrough &p, int column) = 0;
    // Once per move while the game pauses (the computer thinking, stones sown).
    virtual void while_waiting(playthrough &) {}
    // Once per move at a poll that finds the computer to move (after its extra turn).
    virtual void at_computers_turn(playthrough &) {}
};

class playthrough {
public:
    static constexpr uint32_t REACTION_MS = 100; // a player reacts this long after a turn is shown
    static constexpr uint32_t CLICK_MS = 40;
    static constexpr uint32_t CLICK_GAP_MS = 220; // beyond the game's 200 ms repeat window
    static constexpr int POLL_LIMIT = 400000;

    game_watch watch;
    game_setup setup;
    scripted_player &player;
    std::mt19937 rng;
    uint32_t now = 0;
    int polls = 0;
    bool help_visited = false;
    int help_visits = 0;
    bool in_game = false;            // the game screen was shown after the set-up
    bool menu_trip_done = false;     // the player opened the options during the computer's turn
    int menu_trip_polls = -1;        // game polls since it asked for them, -1 when not waiting
    int stray_move = -1;             // the move whose waiting time had its stray input
    int target_move = -1;
    int target_pit = -1;
    int computer_poll_move = -1; // the move whose computer's turn had its poll input
    // The lines under the score are checked at every poll against the steps
    // the rules told (a game with undo has turns the steps do not explain).
    bool check_event_lines = false;
    event_watch events;

    playthrough(scripted_player &who, const game_setup &s, unsigned seed)
        : setup(s), player(who), rng(seed)
    {
        watch.now_ms = [] { return fake.now_ms; };
        watch.fail = [this](const std::string &what) { fail(what); };
        hands.set_stylus = fake_stylus;
    }

    // Plays from the first options screen until the game is over and shown.
    void run()
    {
        current() = this;
        original_pause() = platform.pause_us;
        platform.pause_us = pause_hook;
        fake.on_tick = tick_hook;
        original_step() = game_in_play().observer.step_played;
        game_in_play().observer.step_played = step_hook;
        clear_screen(map_rgb(0, 0, 0));
        run_until_stopped(game_loop);
        game_in_play().observer.step_played = original_step();
        fake.on_tick = nullptr;
        platform.pause_us = original_pause();
        for (int button : held)
            push_joy_button(button, false);
        held.clear();
        fake_stylus(0, fake.mouse_x, fake.mouse_y);
        current() = nullptr;
    }

    // ---- input, for the players ----

    void press(int button)
    {
        if (std::find(held.begin(), held.end(), button) != held.end())
            return;
        held.push_back(button);
        push_joy_button(button, true);
        note("press " + std::to_string(button));
    }

    void release(int button)
    {
        auto at = std::find(held.begin(), held.end(), button);
        if (at == held.end())
            return;
        held.erase(at);
        push_joy_button(button, false);
        note("release " + std::to_string(button));
    }

    void release_all()
    {
        while (!held.empty())
            release(held.back());
    }

    // Keeps exactly this one button held.
    void hold_only(int button)
    {
        for (size_t i = held.size(); i-- > 0;)
            if (held[i] != button)
                release(held[i]);
        press(button);
    }

    // Down now, up after hold_ms; the player waits a little longer before acting again.
    void click(int button, uint32_t hold_ms = CLICK_MS)
    {
        press(button);
        later(hold_ms, [this, button] { release(button); });
        busy_until = now + hold_ms + CLICK_GAP_MS;
    }

    // A press and release queued at once, as when a key is struck while the game is busy.
    void strike(int button)
    {
        push_joy_button(button, true);
        push_joy_button(button, false);
        note("strike " + std::to_string(button));
    }

    void stylus_down(int x, int y)
    {
        fake_stylus(SDL_BUTTON(1), x, y);
        note("stylus down at " + std::to_string(x) + "," + std::to_string(y));
    }

    void stylus_up()
    {
        fake_stylus(0, fake.mouse_x, fake.mouse_y);
        note("stylus up");
    }

    void tap(int x, int y)
    {
        stylus_down(x, y);
        later(50, [this] { stylus_up(); });
        busy_until = now + 50 + CLICK_GAP_MS;
    }

    // A stroke from one point to another, quick enough to count as a swipe.
    void swipe(int x0, int y0, int x1, int y1)
    {
        stylus_down(x0, y0);
        later(50, [this, x1, y1] { stylus_down(x1, y1); });
        later(60, [this] { stylus_up(); });
        busy_until = now + 60 + CLICK_GAP_MS;
    }

    void later(uint32_t ms, std::function<void()> step) { hands.at(now + ms, std::move(step)); }

    // At the next poll, before it samples.
    void at_next_poll(std::function<void()> step) { next_poll.push_back(std::move(step)); }

    // Where to tap on a menu item: its right half, well inside the box.
    static std::pair<int, int> item_point(int item)
    {
        const menu_box &m = menu_boxes[item];
        return {m.x2 - 3, (m.y1 + m.y2) / 2};
    }

    // The middle of the pit cell in `column` of the side to move.
    static std::pair<int, int> pit_point(int column)
    {
        return {10 + 50 * column + 25, game_state.player == NORTH ? 81 : 131};
    }

    // The shorter way round for a cursor or highlight that wraps.
    static bool forward_is_shorter(int from, int to, int count)
    {
        return ((to - from + count) % count) <= count / 2;
    }

private:
    std::vector<int> held;
    input_script hands; // what the player does later, on the game's clock
    std::vector<std::function<void()>> next_poll;
    uint32_t busy_until = 0;

    static playthrough *&current()
    {
        static playthrough *p = nullptr;
        return p;
    }

    static void (*&original_pause())(uint32_t)
    {
        static void (*pause)(uint32_t) = nullptr;
        return pause;
    }

    static void tick_hook() { current()->on_poll(); }

    static void pause_hook(uint32_t us)
    {
        original_pause()(us);
        current()->on_pause(us);
    }

    using step_function = void (*)(void *, const play_step &, const position &);
    static step_function &original_step()
    {
        static step_function step = nullptr;
        return step;
    }

    static void step_hook(void *context, const play_step &step, const position &now)
    {
        current()->events.on_step(step);
        if (original_step())
            original_step()(context, step, now);
    }

    void check_lines_under_the_score()
    {
        if (is_fresh_board())
            events.forget();
        const uint32_t grey = map_rgb(208, 208, 208);
        std::string wrong;
        if (!event_watch::row_shows(194, events.played_line(), grey, wrong) ||
            !event_watch::row_shows(230, events.events_line(), grey, wrong))
            fail("the turn told under the score: " + wrong + watch.where());
        if (game_state.game_over == GAME_OVER &&
            !event_watch::row_shows(218,
                                    event_watch::reason_line(
                                        live_position(),
                                        model_rules_chosen(game_state.game_rules, game_state.rules_variant),
                                        12 * game_state.init_stones),
                                    grey, wrong))
            fail("the reason the game ended: " + wrong + watch.where());
    }

    // The last things seen and done, shown with a failure.
    std::vector<std::string> journal;
    std::string last_note;
    int repeats = 0;

    void note(const std::string &line)
    {
        if (line == last_note && !journal.empty()) {
            journal.back() = journal.back().substr(0, journal.back().find(" (x")) + " (x" +
                             std::to_string(++repeats + 1) + ")";
            return;
        }
        last_note = line;
        repeats = 0;
        char head[64];
        snprintf(head, sizeof head, "%7u ms ", (unsigned)now);
        journal.push_back(head + line);
        if (journal.size() > 40)
            journal.erase(journal.begin());
    }

    static std::string board_text()
    {
        std::string text;
        for (int i = 0; i < 12; ++i)
            text += std::to_string(game_state.pits[i]) + (i == 5 ? " | " : " ");
        char rest[96];
        snprintf(rest, sizeof rest, "stores %d-%d, %s to move, cursors %d %d, over %d",
                 game_state.store[0], game_state.store[1],
                 game_state.player == NORTH ? "NORTH" : "SOUTH", game_state.cursor[0],
                 game_state.cursor[1], game_state.game_over);
        return text + rest;
    }

    void fail(const std::string &what)
    {
        std::string recent;
        for (const std::string &line : journal)
            recent += "  " + line + "\n";
        ADD_FAILURE() << player.name() << ": " << what << "\nlast seen and done:\n" << recent;
        throw script_stop{};
    }

    void run_due() { hands.run_due(now); }

    void on_pause(uint32_t us)
    {
        now = fake.now_ms;
        const shown_screen shown = screen_shown();
        if (us >= 100000)
            note("pause " + std::to_string(us) + " us, screen " + std::to_string(shown) + ": " +
                 board_text());
        watch.on_pause(us, shown, now);
        if (us >= 1000000)
            events.move_boundary(); // the computer thinks before its move
        run_due();
        // Short pauses are a waiting loop resting between polls; the long ones
        // are the game busy: the computer thinking, stones being sown.
        if (us < 100000 || shown != SHOWN_GAME || !watch.started || watch.finished || !in_game)
            return;
        const bool computer_thinks = us >= 1000000 && cpu_to_move();
        const bool sown_without_computer = game_state.game_mode == MODE_HUMAN_HUMAN;
        if ((computer_thinks || sown_without_computer) && !menu_trip_done && watch.moves >= 6) {
            // Options asked for while the computer thinks, or while a move is
            // sown, still open.
            menu_trip_done = true;
            menu_trip_polls = 0;
            click(JOY_MENU);
            return;
        }
        // Once the options are asked for, the player waits for them: keys struck
        // behind MENU are a different story (they reach the options).
        if (stray_move != watch.moves && game_state.game_mode != MODE_CPU_CPU &&
            menu_trip_polls < 0) {
            stray_move = watch.moves;
            player.while_waiting(*this);
        }
    }

    void on_poll()
    {
        now = fake.now_ms;
        if (++polls > POLL_LIMIT)
            fail("no end after " + std::to_string(POLL_LIMIT) + " polls" + watch.where());
        const shown_screen shown = screen_shown();
        note("poll, screen " + std::to_string(shown) + ": " + board_text());
        watch.on_poll(shown, now);
        events.move_boundary();
        if (check_event_lines && shown == SHOWN_GAME && in_game)
            check_lines_under_the_score();
        if (shown == SHOWN_GAME && watch.finished)
            throw script_stop{}; // "GAME OVER !" is on the screen
        if (menu_trip_polls >= 0) {
            if (shown == SHOWN_MENU)
                menu_trip_polls = -1;
            else if (shown == SHOWN_GAME && ++menu_trip_polls > 100)
                fail("MENU pressed while the game was busy did not open the options" +
                     watch.where());
        }
        run_due();
        for (auto &step : std::exchange(next_poll, {}))
            step();
        if (now < busy_until)
            return;
        if (shown == SHOWN_MENU)
            plan_menu();
        else if (shown == SHOWN_HELP)
            plan_help();
        else if (shown == SHOWN_GAME)
            plan_game();
    }

    int menu_value(int item) const { return menu_values[item]; }

    int wanted_value(int item) const
    {
        switch (item) {
        case MENU_GAME_MODE: return setup.mode;
        case MENU_GAME_RULES: return setup.rules;
        case MENU_INITIAL_STONES: return setup.stones;
        case MENU_SIDE: return setup.side;
        case MENU_VARIANT: return setup.variant;
        default: return setup.level;
        }
    }

    void go_for(int item)
    {
        if (menu_selected != item)
            player.highlight(*this, item);
        else
            player.activate(*this, item);
    }

    void plan_menu()
    {
        if (in_game) {
            go_for(MENU_BACK);
            return;
        }
        if (!help_visited) {
            go_for(MENU_HELP);
            return;
        }
        // The variant before the stones: Kalah's 3 wants Kalah chosen.
        for (int item : {MENU_GAME_MODE, MENU_GAME_RULES, MENU_VARIANT, MENU_INITIAL_STONES,
                         MENU_LEVEL, MENU_SIDE}) {
            if (menu_value(item) == wanted_value(item))
                continue;
            if (menu_selected != item)
                player.highlight(*this, item);
            else
                player.change(*this, item);
            return;
        }
        go_for(MENU_NEW_GAME);
    }

    void plan_help()
    {
        help_visited = true;
        player.read_help(*this, help_visits++);
    }

    void plan_game()
    {
        if (!watch.started)
            return;
        if (!in_game) {
            in_game = true;
            if (game_state.game_mode != setup.mode || game_state.game_rules != setup.rules ||
                game_state.rules_variant != setup.variant || game_state.level != setup.level ||
                game_state.init_stones != setup.stones ||
                (setup.mode == MODE_HUMAN_CPU && game_state.cpu_side == setup.side))
                fail("the options did not set up the game asked for" + watch.where());
        }
        if (cpu_to_move() && game_state.game_mode == MODE_HUMAN_CPU &&
            computer_poll_move != watch.moves && !watch.model_over() && menu_trip_polls < 0) {
            computer_poll_move = watch.moves;
            player.at_computers_turn(*this);
            return;
        }
        if (!watch.human_to_move() || now - watch.turn_shown_ms < REACTION_MS)
            return;
        if (target_move != watch.moves) {
            std::vector<int> legal;
            for (int pit = 0; pit < 12; ++pit)
                if (model_legal(watch.model, pit))
                    legal.push_back(pit);
            target_pit = legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(rng)];
            target_move = watch.moves;
        }
        const int column = watched_column_of_pit(target_pit);
        watch.human_acted();
        if (game_state.cursor[game_state.player] != column)
            player.move_cursor(*this, column);
        else
            player.play(*this, column);
    }
};

// Presses and releases keys one at a time, like a player tapping the buttons.
class key_presser : public scripted_player {
public:
    const char *name() const override { return "key presser"; }
    void highlight(playthrough &p, int item) override
    {
        p.click(playthrough::forward_is_shorter(menu_selected, item, MENU_ITEM_COUNT) ? JOY_DOWN
                                                                                     : JOY_UP);
    }
    void change(playthrough &p, int) override { p.click(JOY_RIGHT); }
    void activate(playthrough &p, int) override { p.click(JOY_X); }
    void read_help(playthrough &p, int visits) override { p.click(visits < 3 ? JOY_DOWN : JOY_MENU); }
    void move_cursor(playthrough &p, int column) override
    {
        const int from = game_state.cursor[game_state.player];
        p.click(playthrough::forward_is_shorter(from, column, 6) ? JOY_RIGHT : JOY_LEFT);
    }
    void play(playthrough &p, int) override { p.click(++plays % 2 ? JOY_X : JOY_B2); }
    // Strikes a key while the game is busy; none of them may act later.
    void while_waiting(playthrough &p) override
    {
        static const int keys[] = {JOY_X, JOY_RIGHT, JOY_B2, JOY_LEFT};
        p.strike(keys[strays++ % 4]);
    }
    // And at the loop's look at the input between the computer's moves.
    void at_computers_turn(playthrough &p) override { while_waiting(p); }

private:
    int plays = 0;
    int strays = 0;
};

// Uses the stylus for everything it can: taps on menu items and pits, a swipe
// in the help pages; only leaving the help needs a button.
class stylus_tapper : public scripted_player {
public:
    const char *name() const override { return "stylus tapper"; }
    void highlight(playthrough &p, int item) override { tap_item(p, item); }
    void change(playthrough &p, int item) override { tap_item(p, item); }
    void activate(playthrough &p, int item) override { tap_item(p, item); }
    void read_help(playthrough &p, int visits) override
    {
        if (visits == 0)
            p.swipe(160, 150, 160, 100);
        else
            p.click(JOY_MENU);
    }
    void move_cursor(playthrough &p, int column) override { play(p, column); }
    void play(playthrough &p, int column) override
    {
        const auto at = playthrough::pit_point(column);
        p.tap(at.first, at.second);
    }
    // Puts the stylus on a pit of the lower row while the game is busy and
    // lifts it just after the next poll, quick enough to make a tap of it.
    void while_waiting(playthrough &p) override
    {
        p.stylus_down(10 + 50 * (strays++ % 6) + 25, 131);
        p.at_next_poll([&p] { p.later(30, [&p] { p.stylus_up(); }); });
    }

private:
    int strays = 0;
    static void tap_item(playthrough &p, int item)
    {
        const auto at = playthrough::item_point(item);
        p.tap(at.first, at.second);
    }
};

// Holds buttons down: directions until the highlight or cursor gets there by
// the repeat, and the play button long after the move, into the next turn.
class button_holder : public scripted_player {
public:
    const char *name() const override { return "button holder"; }
    void highlight(playthrough &p, int item) override
    {
        p.hold_only(playthrough::forward_is_shorter(menu_selected, item, MENU_ITEM_COUNT) ? JOY_DOWN
                                                                                         : JOY_UP);
    }
    void change(playthrough &p, int) override { p.hold_only(JOY_RIGHT); }
    void activate(playthrough &p, int) override
    {
        p.release_all();
        p.click(JOY_X, 600);
    }
    void read_help(playthrough &p, int visits) override
    {
        if (visits < 30) {
            p.hold_only(JOY_DOWN);
        } else {
            p.release_all();
            p.click(JOY_MENU, 300);
        }
    }
    void move_cursor(playthrough &p, int column) override
    {
        const int from = game_state.cursor[game_state.player];
        p.hold_only(playthrough::forward_is_shorter(from, column, 6) ? JOY_RIGHT : JOY_LEFT);
    }
    void play(playthrough &p, int) override
    {
        p.release_all();
        p.click(JOY_X, 2000);
    }
};
