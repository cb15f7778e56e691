// Records as the game wrote them before the players' notation (ui/game_records.h).
#include "ui/game_records.h"

#include <cstdio>
#include <cstring>

#include "rules/game_state.h"
#include "rules/move_notes.h"
#include "rules/number_text.h"
#include "ui/record_fields.h"

namespace {

const char EVENT[] = "Mancala game";

// SOUTH's pits A to F and NORTH's a to f, both from the left of the screen.
char earlier_letter(int pit)
{
    return pit < 6 ? (char)('A' + pit) : (char)('a' + column_of_pit(pit));
}

// Undoes earlier_letter: capitals are SOUTH's live pit numbers 0 to 5 directly, small letters go
// through the screen column. Other characters, the closing zero included, give -1, which the
// parsers use as their stop.
int earlier_letter_pit(char letter)
{
    if (letter >= 'A' && letter <= 'F')
        return letter - 'A';
    if (letter >= 'a' && letter <= 'f')
        return pit_in_column(NORTH, letter - 'a');
    return -1;
}

// Decides whether a FEN tag is written. Since reading rewrites and compares the text, a record
// that gives a FEN for the usual start is refused.
bool usual_start(const game_line &line)
{
    const position fresh = start_position(line.stones);
    for (int pit = 0; pit < 12; ++pit)
        if (line.start.pits[pit] != fresh.pits[pit])
            return false;
    return line.start.store[SOUTH] == 0 && line.start.store[NORTH] == 0 &&
           line.start.player == fresh.player;
}

// SOUTH's pits A to F, NORTH's a to f, SOUTH's store, NORTH's store, side to move.
std::string fen_text(const position &p)
{
    std::string text;
    for (int column = 0; column < 6; ++column)
        text += (column ? "," : "") + number_text(p.pits[pit_in_column(SOUTH, column)]);
    text += "/";
    for (int column = 0; column < 6; ++column)
        text += (column ? "," : "") + number_text(p.pits[pit_in_column(NORTH, column)]);
    text += "/" + number_text(p.store[SOUTH]) + "/" + number_text(p.store[NORTH]);
    text += p.player == SOUTH ? " S" : " N";
    return text;
}

std::string tag(const char *name, const std::string &value)
{
    return std::string("[") + name + " \"" + value + "\"]\n";
}

// Judgements first to first + count - 1 as one comment, such as " {+1 (B +3) ?, -2 (c -2)}"; the
// caller makes sure worths reaches that far.
std::string worth_comment(const std::vector<move_worth> &worths, size_t first, size_t count)
{
    std::string text = " {";
    for (size_t i = first; i < first + count; ++i) {
        const move_worth &w = worths[i];
        text += (i > first ? ", " : "") + signed_number(w.worth) + " (" +
                earlier_letter(w.best_pit) + " " + signed_number(w.best) + ")";
        const char *mark = mistake_mark(w);
        if (*mark)
            text += std::string(" ") + mark;
    }
    return text + "}";
}

// The text the game wrote for a record then: the one way it wrote each.
std::string earlier_record_text(const game_record &record)
{
    // Spaces, line feeds and tag order are part of the format here: read_earlier_record_text
    // accepts a record only if this function gives the same bytes again, so any change would turn
    // old records away.
    const saved_game &game = record.game;
    const game_line &line = game.line;
    const position &end = line.now;
    std::string text = tag("Event", EVENT);
    if (!record.date.empty())
        text += tag("Date", record.date);
    if (!record.time.empty())
        text += tag("Time", record.time);
    text += tag("South", record_player_name(game, SOUTH));
    text += tag("North", record_player_name(game, NORTH));
    text += tag("Rules", rules_for(line.rules).name);
    text += tag("Stones", number_text(line.stones));
    if (!usual_start(line))
        text += tag("FEN", fen_text(line.start));
    // A game not over gets "*" whatever its stores hold. The stores decide only once the game is
    // over, and the Termination tag follows only for an end reason that has one.
    const bool counted = end.game_over == GAME_OVER;
    const std::string result = !counted                             ? "*"
                               : end.store[SOUTH] > end.store[NORTH] ? "1-0"
                               : end.store[SOUTH] < end.store[NORTH] ? "0-1"
                                                                     : "1/2-1/2";
    text += tag("Result", result);
    if (counted && termination_tag(end.end_reason))
        text += tag("Termination", termination_tag(end.end_reason));
    text += "\n";
    const std::vector<turn_note> turns = line_turns(line);
    // A turn can hold several pit moves when the rules give extra turns, so judgements are counted
    // against moves, not turns. If the two counts differ, the record is written without any
    // comments.
    size_t pit_moves = 0;
    for (size_t i = 0; i < turns.size(); ++i)
        pit_moves += turns[i].moves.size();
    const bool studied = record.worths.size() == pit_moves;
    size_t move_index = 0;
    int number = 0;
    for (size_t i = 0; i < turns.size(); ++i) {
        const turn_note &turn = turns[i];
        if (turn.resigned)
            break; // the Termination tag tells it
        // SOUTH's turn opens a numbered line and NORTH's reply shares it. When NORTH moves first
        // the line opens with dots: "1... c", then "2. A b".
        if (turn.side == SOUTH || i == 0) {
            if (i > 0)
                text += "\n";
            text += number_text(++number) + (turn.side == SOUTH ? "." : "...");
        }
        text += " ";
        // The moves of one turn run together without a blank, so C and then F is "CF"; parse_moves
        // relies on one letter a move.
        for (size_t m = 0; m < turn.moves.size(); ++m)
            text += earlier_letter(turn.moves[m].pit);
        if (studied)
            text += worth_comment(record.worths, move_index, turn.moves.size());
        move_index += turn.moves.size();
    }
    if (number > 0)
        text += "\n";
    return text + result + "\n";
}

struct tag_pair {
    std::string name, value;
};

// `[Name "value"]` with a value free of quotes and backslashes.
bool parse_tag(const std::string &line, tag_pair &pair)
{
    if (line.size() < 5 || line[0] != '[' || line[line.size() - 1] != ']')
        return false;
    const size_t blank = line.find(' ');
    if (blank == std::string::npos || blank + 2 >= line.size() || line[blank + 1] != '"' ||
        line[line.size() - 2] != '"')
        return false;
    // For [Stones "4"], 12 characters with the blank at 7, the name is the 6 from position 1 and
    // the value the 12 - 7 - 4 = 1 from position 9.
    pair.name = line.substr(1, blank - 1);
    pair.value = line.substr(blank + 2, line.size() - blank - 4);
    return pair.value.find_first_of("\"\\") == std::string::npos;
}

bool parse_fen(const std::string &text, position &p)
{
    int32_t pits[12];
    int32_t store[2];
    const char *at = text.c_str();
    for (int i = 0; i < 14; ++i) {
        int count;
        if (!parse_int(at, count, false) || count > 96)
            return false;
        if (i < 6)
            pits[pit_in_column(SOUTH, i)] = count;
        else if (i < 12)
            pits[pit_in_column(NORTH, i - 6)] = count;
        else
            store[i - 12] = count;
        // After count 5 and from 11 on comes a slash, after the last count a blank, otherwise a
        // comma. A text that ends right after a count meets its closing zero here and fails.
        const char separator = i == 13 ? ' ' : (i == 5 || i >= 11) ? '/' : ',';
        if (*at++ != separator)
            return false;
    }
    if ((*at != 'S' && *at != 'N') || at[1] != '\0')
        return false;
    p = position_at(pits, store[SOUTH], store[NORTH], *at == 'S' ? SOUTH : NORTH);
    return true;
}

// One comment's judgements, "+1 (B +3) ?, -2 (c -2)", one per move of its turn.
bool parse_worths(const std::string &text, std::vector<move_worth> &worths)
{
    const char *at = text.c_str();
    for (bool first = true; *at; first = false) {
        // Each test stops at the first character that does not fit, the closing zero too, so at
        // never reads on past the end. An empty comment yields no judgements and passes; the
        // caller's count check then decides.
        if (!first && (*at++ != ',' || *at++ != ' '))
            return false;
        move_worth w;
        if (!parse_int(at, w.worth, true) || *at++ != ' ' || *at++ != '(')
            return false;
        w.best_pit = earlier_letter_pit(*at++);
        if (w.best_pit < 0 || *at++ != ' ' || !parse_int(at, w.best, true) || *at++ != ')')
            return false;
        // The mark follows from the worths; the text is checked whole later.
        while (*at == ' ' || *at == '?')
            ++at;
        worths.push_back(w);
    }
    return true;
}

// Replays the moves onto line as it reads them, so each is judged in the position the earlier ones
// led to. On failure line and worths keep what was read so far, and the caller drops them.
bool parse_moves(const std::string &text, game_line &line, std::vector<move_worth> &worths,
                 std::string &result)
{
    size_t at = 0;
    size_t moves_in_last_turn = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\n') {
            ++at;
            continue;
        }
        if (text[at] == '{') {
            const size_t close = text.find('}', at);
            if (close == std::string::npos)
                return false;
            const size_t before = worths.size();
            // A comment must hold one judgement for each move of the turn just before it: "CF"
            // needs two.
            if (!parse_worths(text.substr(at + 1, close - at - 1), worths) ||
                worths.size() - before != moves_in_last_turn)
                return false;
            at = close + 1;
            continue;
        }
        const size_t end = text.find_first_of(" \n", at);
        const std::string token = text.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? text.size() : end;
        if (!result.empty())
            return false; // nothing after the result
        // Tested before the turn numbers, since three of the four results begin with a digit too.
        if (token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*") {
            result = token;
            continue;
        }
        if (token[0] >= '0' && token[0] <= '9')
            continue; // a turn's number; the text is checked whole later
        moves_in_last_turn = token.size();
        for (size_t i = 0; i < token.size(); ++i) {
            const int pit = earlier_letter_pit(token[i]);
            if (pit < 0 || (int)line.moves.size() >= SAVE_MAX_MOVES || !line_play(line, pit, NULL))
                return false;
        }
    }
    return true;
}

} // namespace

// Reads in stages: the tags, the start they describe, the moves replayed from it, then a rewrite
// that must match. All work goes into a local record, so the caller's is replaced only on success.
int read_earlier_record_text(const char *text, size_t size, game_record &record)
{
    if (size > RECORD_MAX_BYTES || (size > 0 && memchr(text, '\0', size)))
        return 0;
    const std::string whole(text, size);
    const size_t tags_end = whole.find("\n\n");
    if (tags_end == std::string::npos)
        return 0;
    game_record read;
    read.elsewhere.read = 0;
    std::string south, north, rules_name, stones, fen, result_tag, termination;
    size_t at = 0;
    // The first blank line closes the tags. tags_end is the feed of the last tag, so at stands at
    // tags_end + 1 after it and the loop ends; the moves begin at tags_end + 2.
    while (at <= tags_end) {
        const size_t feed = whole.find('\n', at);
        tag_pair pair;
        if (!parse_tag(whole.substr(at, feed - at), pair))
            return 0;
        at = feed + 1;
        std::string *value = pair.name == "Date"          ? &read.date
                             : pair.name == "Time"        ? &read.time
                             : pair.name == "South"       ? &south
                             : pair.name == "North"       ? &north
                             : pair.name == "Rules"       ? &rules_name
                             : pair.name == "Stones"      ? &stones
                             : pair.name == "FEN"         ? &fen
                             : pair.name == "Result"      ? &result_tag
                             : pair.name == "Termination" ? &termination
                                                          : NULL;
        if (pair.name == "Event")
            continue; // its text is checked with the rest
        // Empty values are refused, so a value already filled means the tag came twice. An unknown
        // name is refused as well.
        if (!value || !value->empty() || pair.value.empty())
            return 0;
        *value = pair.value;
    }
    if ((!read.date.empty() && !digits_like(read.date, "dddd.dd.dd")) ||
        (!read.time.empty() && !digits_like(read.time, "dd:dd:dd")))
        return 0;
    int stone_count, rules = -1;
    saved_game &game = read.game;
    if (!seat_record_players(south, north, game) || !parse_whole(stones, stone_count) ||
        stone_count > STONES_HIGHEST)
        return 0;
    for (int i = 0; i < RULE_SET_COUNT; ++i)
        if (rules_name == RULE_SETS[i].name)
            rules = i;
    // The test for rules < 0 has to come first: rules_for(-1) would answer with Mancala's rules
    // and hide the unknown name.
    if (rules < 0 || stone_count < rules_for(rules).fewest_stones)
        return 0;
    if (fen.empty()) {
        start_line(game.line, rules, stone_count);
    } else {
        position start;
        if (!parse_fen(fen, start))
            return 0;
        start_line_at(game.line, rules, stone_count, start);
        if (!line_is_legal(game.line))
            return 0;
    }
    std::string result;
    if (!parse_moves(whole.substr(tags_end + 2), game.line, read.worths, result))
        return 0;
    // The moves do not show a resignation, so it is replayed from the tag, after the last move.
    // Other Termination values are checked only by the comparison below.
    if (termination == "resignation" && !line_resign(game.line, NULL))
        return 0;
    line_finish(game.line, NULL);
    // Refused unless it is, byte for byte, what the writer made of it, or
    // made before a majority and an emptied row had their Termination tag.
    if (game.line.now.game_over != GAME_OVER || !worths_make_sense(game.line, read.worths))
        return 0;
    std::string written = earlier_record_text(read);
    const int end_reason = game.line.now.end_reason;
    // Only a record without the tag gets the tag cut from the rewritten text; with a tag present
    // the two must agree in full.
    if (termination.empty() && (end_reason == END_MAJORITY || end_reason == END_ROW_EMPTY)) {
        const std::string untold = tag("Termination", termination_tag(end_reason));
        const size_t told = written.find(untold);
        if (told != std::string::npos)
            written.erase(told, untold.size());
    }
    if (written != whole)
        return 0;
    record = read;
    return 1;
}
