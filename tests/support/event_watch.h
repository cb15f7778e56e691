// Follows the rules' steps of a game played through the real loops and tells,
// on its own reading of them, what the event lines under the score must say:
// the latest turn ("North played 2, 1"), its captures and extra turn, and why a
// counted game ended. It reads the screen's rows and reports the first
// difference. The origin of a move is where its first stone went, one pit
// back (or the mover's last pit when that stone went into its store).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/text.h"
#include "gfx/screen.h"
#include "rules/game_state.h"
#include "rules/play_observer.h"
#include "rules_model.h"

class event_watch {
public:
    struct move {
        int pit = -1;
        int captured = 0;
        bool extra = false;
        bool grand_slam = false;
    };

    // A poll, or the computer's pause before it moves: the next step starts a move.
    void move_boundary() { in_move = false; }

    void on_step(const play_step &step)
    {
        if (step.kind == STEP_GAME_OVER)
            return;
        if (!in_move || step.side != side) {
            in_move = true;
            const bool same_turn = side == step.side && !moves.empty() && moves.back().extra;
            if (!same_turn)
                moves.clear();
            side = step.side;
            moves.push_back(move{});
        }
        move &m = moves.back();
        if (m.pit < 0) {
            if (step.kind == STEP_SOWN)
                m.pit = (step.pit + 11) % 12;
            else if (step.kind == STEP_STORED)
                m.pit = 6 * step.side + 5;
        }
        if (step.kind == STEP_CAPTURED)
            m.captured += step.stones;
        if (step.kind == STEP_EXTRA_TURN)
            m.extra = true;
        if (step.kind == STEP_GRAND_SLAM)
            m.grand_slam = true;
    }

    // A new game: nothing said yet.
    void forget()
    {
        moves.clear();
        side = -1;
        in_move = false;
    }

    std::string played_line() const
    {
        if (moves.empty())
            return "";
        std::string text = side_word(side) + " played ";
        for (size_t i = 0; i < moves.size(); ++i)
            // Letters in sowing order: A to F SOUTH's pits 0 to 5, a to f NORTH's 6 to 11.
            text += (i ? ", " : "") +
                    std::string(1, (char)(moves[i].pit < 6 ? 'A' + moves[i].pit : 'a' + (moves[i].pit - 6)));
        return text;
    }

    // Captures are told when their move is over, the extra turn once, in the order they came.
    std::string events_line() const
    {
        std::string text;
        int captured = 0;
        bool extra_told = false;
        auto add = [&](const std::string &part) { text += (text.empty() ? "" : ". ") + part; };
        for (const move &m : moves) {
            captured += m.captured;
            if (m.grand_slam)
                add("Grand slam takes nothing");
            if (!m.extra)
                continue;
            if (captured)
                add(side_word(side) + " captures " + std::to_string(captured));
            captured = 0;
            if (!extra_told)
                add("Extra turn for " + side_word(side));
            extra_told = true;
        }
        if (captured)
            add(side_word(side) + " captures " + std::to_string(captured));
        return text;
    }

    // Why a counted game ended, from its final board (`stones` in play): a
    // majority banked (the rows left as they were), the side to move had no
    // legal move (an empty row, or none that feeds the other), the other row
    // empty where that ends the game, else repetition.
    static std::string reason_line(const model_position &end, const model_rules &rules, int stones)
    {
        const int banked = end.store[0] + end.store[1];
        if (rules.majority_ends && banked + model_row_sum(end, 0) + model_row_sum(end, 1) == stones &&
            (2 * end.store[0] > stones || 2 * end.store[1] > stones ||
             (2 * end.store[0] == stones && 2 * end.store[1] == stones)))
            return "Ended by a majority";
        const int mover = end.player;
        if (model_row_sum(end, mover) == 0)
            return side_word(mover) + " has no stones";
        if (rules.empty_row_ends && model_row_sum(end, 1 - mover) == 0)
            return side_word(1 - mover) + " has no stones";
        bool can_move = false;
        for (int i = 0; i < 6; ++i)
            can_move = can_move || model_legal(end, 6 * mover + i, rules);
        if (can_move)
            return "Ended by repetition";
        return side_word(mover) + " cannot feed " + side_word(1 - mover);
    }

    // Whether the text row at y shows exactly `text` from x = 10 in `ink`, with
    // no more of that ink to its right.
    static bool row_shows(int y, const std::string &text, uint32_t ink, std::string &seen_wrong)
    {
        for (int x = 10; x < SCREEN_WIDTH - 4; ++x)
            for (int r = 0; r < 10; ++r) {
                const int i = (x - 10) / 6, k = (x - 10) % 6;
                const bool want = i < (int)text.size() &&
                                  ((font_6x10[(uint8_t)text[i] * 10 + r] >> (5 - k)) & 1);
                if ((*pixel_address(x, y + r) == ink) != want) {
                    seen_wrong = "row " + std::to_string(y) + " is not '" + text + "' at (" +
                                 std::to_string(x) + "," + std::to_string(y + r) + ")";
                    return false;
                }
            }
        return true;
    }

private:
    static std::string side_word(int s) { return s ? "North" : "South"; }

    std::vector<move> moves;
    int side = -1;
    bool in_move = false;
};
