// Games of other programs in the players' notation, read as leniently as the
// notation allows and replayed under our rules.
#include "ui/game_records.h"

#include <cctype>
#include <cstring>

#include "rules/game_state.h"
#include "rules/move_notes.h"
#include "rules/number_text.h"

namespace {

const char OUR_EVENT[] = "Mancala game";
const int NOTATION_RULES = RULES_OWARE; // the notation's own game, when a file names none

// Blanks go from both ends and the case is lowered, so " Awari " gives "awari"; a text of blanks
// alone gives an empty one.
std::string trimmed_lower(const std::string &text)
{
    size_t first = 0, end = text.size();
    // The casts matter: isspace and tolower are undefined for a negative char, which a byte above
    // 127 can be.
    while (first < end && isspace((unsigned char)text[first]))
        ++first;
    while (end > first && isspace((unsigned char)text[end - 1]))
        --end;
    std::string lower = text.substr(first, end - first);
    for (size_t i = 0; i < lower.size(); ++i)
        lower[i] = (char)tolower((unsigned char)lower[i]);
    return lower;
}

const char *side_name(int side)
{
    return side == NORTH ? "North" : "South";
}

// "16. North c": a move as the move list and the review number it.
std::string move_label(int number, int side, int pit)
{
    return number_text(number) + ". " + side_name(side) + " " + pit_letter(pit);
}

// Why the side to move may not play `pit`.
std::string why_refused(const position &p, int pit)
{
    const std::string letter(1, pit_letter(pit));
    if (side_of_pit(pit) != p.player)
        return letter + " is " + side_name(side_of_pit(pit)) + "'s pit, " + side_name(p.player) +
               " is to move";
    if (p.pits[pit] == 0)
        return letter + " is empty";
    // Reached by elimination: the pit is the mover's own and holds stones, so the reason left is
    // the duty to feed the opponent.
    return letter + " does not feed " + side_name(other_side(p.player));
}

// The move of the file that the side to move would make next on the line.
std::string next_move_label(const game_line &line, int pit)
{
    const int side = line.now.player;
    return move_label(next_turn_number(line_turns(line), side), side, pit);
}

std::string why_over(const position &p, const rule_set &rules)
{
    // The stored reason is read only once the position is marked GAME_OVER; before that it is
    // worked out from the rules. So this can be asked both before and after line_finish.
    const int reason = p.game_over == GAME_OVER ? p.end_reason : reason_to_end(p, rules);
    return end_reason_text(reason, p.player, stones_in_row(p, p.player));
}

// A result that gives the winner, not the stones, as chess's notation does:
// SOUTH or NORTH, 2 for a draw; -1 when it is none.
int told_winner(const std::string &result)
{
    return result == "1-0" ? SOUTH : result == "0-1" ? NORTH : result == "1/2-1/2" ? 2 : -1;
}

bool told_finished(const std::string &result)
{
    // The counts are there only for the call's sake; what matters here is whether the text reads
    // as a score.
    int south, north;
    return told_winner(result) >= 0 || read_notation_score(result, south, north);
}

// Whether the file's result is the one our rules count.
bool same_result(const std::string &result, int south, int north)
{
    const int winner = told_winner(result);
    // A result naming only the winner is compared by who has more stones: "1-0" agrees with 30 to
    // 18. A score has to match on both sides.
    if (winner >= 0)
        return winner == (south > north ? SOUTH : south < north ? NORTH : 2);
    int told_south, told_north;
    return read_notation_score(result, told_south, told_north) && told_south == south &&
           told_north == north;
}

} // namespace

// Either of a rule set's two names will do, case and outer blanks aside. The first set that fits
// is taken, and -1 means none does.
int rules_of_variant(const std::string &variant)
{
    const std::string wanted = trimmed_lower(variant);
    for (int i = 0; i < RULE_SET_COUNT; ++i)
        if (wanted == trimmed_lower(RULE_SETS[i].notation_variant) ||
            wanted == trimmed_lower(RULE_SETS[i].name))
            return i;
    return -1;
}

int stones_of_start(const position &start, int rules)
{
    // The stones spread over the twelve pits.
    int total = start.store[SOUTH] + start.store[NORTH];
    for (int pit = 0; pit < 12; ++pit)
        total += start.pits[pit];
    // Rounds up, so a single stone beyond a full share raises the number: 48 stones give 59 / 12 =
    // 4, 49 give 60 / 12 = 5.
    int stones = (total + 11) / 12;
    if (stones < rules_for(rules).fewest_stones)
        stones = rules_for(rules).fewest_stones;
    // 0 stands for a start with more stones than the highest setting, and the reader then turns
    // the file down.
    return stones <= STONES_HIGHEST ? stones : 0;
}

std::string told_result(const std::string &result)
{
    int south, north;
    if (result == "*")
        return "unfinished";
    if (read_notation_score(result, south, north))
        return result_text(south, north);
    if (result == "1-0" || result == "0-1")
        return result == "1-0" ? "South won" : "North won";
    if (result == "1/2-1/2")
        return "Draw";
    // A result in none of the forms above is shown as the file writes it, not dropped.
    return "result " + result;
}

int read_record_from_elsewhere(const char *text, size_t size, game_record &record)
{
    // A NUL byte means this is not plain text. The size is tested first so that memchr is not
    // called for an empty buffer, whose pointer may be null.
    if (size > RECORD_MAX_BYTES || (size > 0 && memchr(text, '\0', size)))
        return 0;
    notation_game notation;
    if (!read_notation(text, size, SAVE_MAX_MOVES, notation))
        return 0;
    // Tested before anything is read leniently: otherwise a damaged record of ours could open here
    // as a shortened game.
    const std::string *event = notation_tag_value(notation, "Event");
    if (event && *event == OUR_EVENT)
        return 0; // ours: read whole or not at all
    // Everything is gathered in a local record and copied out at the very end, so the caller's
    // record is untouched whenever 0 is returned.
    game_record read;
    record_from_elsewhere &told = read.elsewhere;
    told.read = 1;
    told.tags = notation.tags;
    int rules = NOTATION_RULES;
    // An unknown variant does not fail the file: the game is replayed under the default rules and
    // a note tells the player so.
    if (const std::string *variant = notation_tag_value(notation, "Variant")) {
        rules = rules_of_variant(*variant);
        if (rules < 0) {
            rules = NOTATION_RULES;
            told.notes.push_back("Variant \"" + *variant + "\" is not one of ours: played as " +
                                 RULE_SETS[rules].notation_variant + ".");
        }
    }
    // This start holds when there is no FEN tag. A FEN that cannot be read fails the whole file,
    // since the moves would have no known position to be played from.
    position start = start_position(4);
    if (const std::string *fen = notation_tag_value(notation, "FEN"))
        if (!read_notation_fen(*fen, start))
            return 0;
    const int stones = stones_of_start(start, rules);
    if (!stones)
        return 0;
    for (int side = SOUTH; side <= NORTH; ++side) {
        const std::string *name = notation_tag_value(notation, side == SOUTH ? "South" : "North");
        told.players[side] = name && !name->empty() ? *name : "?";
    }
    if (const std::string *date = notation_tag_value(notation, "Date"))
        if (*date != "?")
            read.date = *date;
    // The result closing the moves goes before the Result tag, and "?" stands in when neither
    // gives one.
    told.result = notation.result;
    if (told.result.empty()) {
        const std::string *result = notation_tag_value(notation, "Result");
        told.result = result && !result->empty() ? *result : "?";
    }
    saved_game &game = read.game;
    game.mode = MODE_HUMAN_HUMAN; // whoever played, no level of ours
    game.level = LEVEL_LOWEST;
    game.cpu_side = NORTH;
    game_line &line = game.line;
    start_line_at(line, rules, stones, start);
    const rule_set &rule_set = rules_for(rules);
    size_t played = 0;
    // `played` counts the moves our rules accepted and outlives the loop: the checks below and the
    // choice of comments depend on it. A move that stops the loop is not counted, and the moves
    // before it are kept.
    for (; played < notation.moves.size(); ++played) {
        const int pit = notation.moves[played].pit;
        // Asked before each move, so a file that plays on past our end of the game gets a note
        // about the end rather than one about an illegal move.
        if (game_is_done(line.now, rule_set)) {
            told.notes.push_back("Our rules end the game before " + next_move_label(line, pit) +
                                 ": " + why_over(line.now, rule_set) + ".");
            break;
        }
        if (!line_play(line, pit, NULL)) {
            told.notes.push_back("The moves stop being legal at " + next_move_label(line, pit) +
                                 ": " + why_refused(line.now, pit) + ".");
            break;
        }
    }
    // When the loop stopped early a note already says why, and the reading limit no longer
    // matters.
    if (notation.too_long && played == notation.moves.size())
        told.notes.push_back("Only the first " + number_text((int)played) + " moves are read.");
    // The file's result belongs to its whole game, so it is compared only when every move was read
    // and played; after 30 of 40 moves the stones would say nothing about it.
    const bool all_played = played == notation.moves.size() && !notation.too_long;
    const bool over = game_is_done(line.now, rule_set) != 0;
    // Has to come before the stores are read below, as the final count is taken from the finished
    // line.
    if (over)
        line_finish(line, NULL);
    if (all_played) {
        const int south = line.now.store[SOUTH], north = line.now.store[NORTH];
        // At most one note comes from these cases: our rules end the game and the file does not,
        // the file ends it and ours do not, or both end it with different results.
        if (over && !told_finished(told.result))
            told.notes.push_back("Our rules end the game after its last move: " +
                                 why_over(line.now, rule_set) + ".");
        else if (!over && told_finished(told.result))
            // Some programs end a game where a position comes back the second time.
            told.notes.push_back("Our rules play on after its last move" +
                                 std::string(times_seen(line.now) == 2
                                                 ? " (a position met twice ends a game only at its"
                                                   " third time here)"
                                                 : "") +
                                 "; the file ends the game " + told.result + ".");
        else if (over && !same_result(told.result, south, north))
            told.notes.push_back("The file counts " + told.result + ", our rules " +
                                 number_text(south) + "-" + number_text(north) + ".");
    }
    // A comment is kept when the move it follows was played: with 10 moves played, one after move
    // 10 stays and one after move 11 goes, having no position to be shown at.
    for (size_t i = 0; i < notation.comments.size(); ++i)
        if (notation.comments[i].after <= played)
            told.comments.push_back(notation.comments[i]);
    record = read;
    return 1;
}
