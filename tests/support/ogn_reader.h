// A second reader of the oware players' notation (OGN), written from the
// notation's own facts and not from the game's code, so that the records the
// game writes can be replayed by something that shares nothing with the
// writer:
// - tags, one a line, [Name "value"], with \" and \\ escaped;
// - a blank line, then the moves: every letter A-F (SOUTH's houses, A first)
//   and a-f (NORTH's, a being the house after F) outside braces and
//   parentheses is a move; a move that captured carries +N, the seeds it
//   took; {comments} follow their move; (variations) are skipped; numbers
//   with dots are passed by;
// - the last token is the result: the seeds each side holds, South's first
//   ("25-19"), or "*";
// - FEN: the twelve houses A-F then a-f, South's store, North's store and the
//   side to move (S or N), joined by '-'.
#pragma once

#include <cctype>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "rules_model.h"

struct ogn_move {
    int pit = -1;       // 0-5 South's A-F, 6-11 North's a-f
    int captured = -1;  // the +N, -1 when none is written
    std::string comment;
};

struct ogn_game {
    std::vector<std::pair<std::string, std::string>> tags; // in order
    std::vector<ogn_move> moves;
    std::string result;
    std::vector<std::string> lines; // every line of the text, line ends taken off

    std::optional<std::string> tag(const std::string &name) const
    {
        for (const auto &t : tags)
            if (t.first == name)
                return t.second;
        return std::nullopt;
    }
};

inline int ogn_letter_pit(char c)
{
    if (c >= 'A' && c <= 'F')
        return c - 'A';
    if (c >= 'a' && c <= 'f')
        return 6 + (c - 'a');
    return -1;
}

// Empty when the text is not tags, a blank line and moves.
inline std::optional<ogn_game> read_ogn(const std::string &text)
{
    ogn_game game;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        game.lines.push_back(line);
    }
    size_t i = 0;
    for (; i < game.lines.size() && !game.lines[i].empty(); ++i) {
        const std::string &l = game.lines[i];
        if (l.size() < 5 || l.front() != '[' || l.back() != ']')
            return std::nullopt;
        const size_t blank = l.find(' ');
        if (blank == std::string::npos || l[blank + 1] != '"' || l[l.size() - 2] != '"')
            return std::nullopt;
        std::string value;
        for (size_t k = blank + 2; k + 2 < l.size(); ++k) {
            if (l[k] == '\\' && k + 3 < l.size())
                ++k;
            value += l[k];
        }
        game.tags.emplace_back(l.substr(1, blank - 1), value);
    }
    if (i == game.lines.size())
        return std::nullopt; // no blank line after the tags
    std::string moves;
    for (++i; i < game.lines.size(); ++i)
        moves += game.lines[i] + "\n";
    for (size_t k = 0; k < moves.size();) {
        const char c = moves[k];
        if (c == '{') {
            const size_t close = moves.find('}', k);
            if (close == std::string::npos)
                return std::nullopt;
            if (!game.moves.empty())
                game.moves.back().comment += moves.substr(k + 1, close - k - 1);
            k = close + 1;
        } else if (c == '(') {
            int depth = 0;
            do {
                depth += moves[k] == '(' ? 1 : moves[k] == ')' ? -1 : 0;
                ++k;
            } while (k < moves.size() && depth > 0);
        } else if (ogn_letter_pit(c) >= 0) {
            ogn_move m;
            m.pit = ogn_letter_pit(c);
            ++k;
            if (k < moves.size() && moves[k] == '+') {
                size_t end = k + 1;
                while (end < moves.size() && isdigit((unsigned char)moves[end]))
                    ++end;
                m.captured = std::stoi(moves.substr(k + 1, end - k - 1));
                k = end;
            }
            game.moves.push_back(m);
        } else if (c == '*' || isdigit((unsigned char)c)) {
            size_t end = k;
            while (end < moves.size() && !isspace((unsigned char)moves[end]))
                ++end;
            const std::string token = moves.substr(k, end - k);
            if (token == "*" || token.find('-') != std::string::npos)
                game.result = token; // the last such token stands
            k = end;
        } else {
            ++k;
        }
    }
    return game;
}

// "4-4-4-4-4-4-4-4-4-4-4-4-0-0-S"
inline std::optional<model_position> read_ogn_fen(const std::string &fen)
{
    std::vector<std::string> parts;
    std::stringstream in(fen);
    std::string part;
    while (std::getline(in, part, '-'))
        parts.push_back(part);
    if (parts.size() != 15 || (parts[14] != "S" && parts[14] != "N"))
        return std::nullopt;
    model_position p;
    for (int k = 0; k < 12; ++k)
        p.pits[(size_t)k] = std::stoi(parts[(size_t)k]);
    p.store = {std::stoi(parts[12]), std::stoi(parts[13])};
    p.player = parts[14] == "S" ? 0 : 1;
    return p;
}

// The Variant names the records give our rule sets.
inline std::optional<model_rules> ogn_variant_rules(const std::string &variant)
{
    if (variant == "Oware Abapa")
        return model_oware();
    if (variant == "Awari Design")
        return model_awari();
    if (variant == "Mancala Design")
        return model_mancala();
    if (variant == "Kalah Basic")
        return model_kalah(false);
    if (variant == "Kalah Empty Capture")
        return model_kalah(true);
    return std::nullopt;
}

// Seeds a move took by capture: what reached the mover's store beyond the
// seeds its sowing dropped there on the way round.
inline int ogn_seeds_taken(const model_position &before, const model_position &after, int pit,
                           const model_rules &r)
{
    const int side = before.player;
    int sown_into_store = 0;
    if (r.store_on_path) {
        const int to_store = 6 * side + 5 - pit + 1; // steps from the pit to its store
        const int stones = before.pits[(size_t)pit];
        sown_into_store = stones < to_store ? 0 : 1 + (stones - to_store) / 13;
    }
    return after.store[(size_t)side] - before.store[(size_t)side] - sown_into_store;
}

// What a replay of the moves found.
struct ogn_replay {
    bool legal = true;           // every move was legal when it came
    bool captures_agree = true;  // every +N is what the move took, and none is missing
    std::string first_fault;
    model_position end;          // after the moves
    model_position counted;      // the count at the end: each side its own row, but
                                 // after a majority the seeds left are nobody's
};

// Replays the moves from the FEN, or the usual start of 4 seeds a house.
inline ogn_replay replay_ogn(const ogn_game &game, const model_rules &r)
{
    ogn_replay out;
    model_position p = model_start(4);
    if (auto fen = game.tag("FEN")) {
        auto start = read_ogn_fen(*fen);
        if (!start) {
            out.legal = false;
            out.first_fault = "FEN " + *fen;
            return out;
        }
        p = *start;
    }
    for (size_t k = 0; k < game.moves.size(); ++k) {
        const ogn_move &m = game.moves[k];
        if (!model_legal(p, m.pit, r)) {
            out.legal = false;
            out.first_fault = "move " + std::to_string(k + 1) + " is not legal";
            break;
        }
        const model_position next = model_play(p, m.pit, r);
        const int taken = ogn_seeds_taken(p, next, m.pit, r);
        if ((taken > 0 ? taken : -1) != m.captured) {
            out.captures_agree = false;
            if (out.first_fault.empty())
                out.first_fault = "move " + std::to_string(k + 1) + " took " + std::to_string(taken);
        }
        p = next;
    }
    out.end = p;
    out.counted = model_final(p, r);
    return out;
}
