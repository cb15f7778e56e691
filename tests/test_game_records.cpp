// The records of finished games: the tag-pair text written, read back to the
// same line of moves or refused whole, the master's judgement of every move
// held to an exact solver, and the past games stepped through and played on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/record_study.h"
#include "exact_solver.h"
#include "ogn_reader.h"
#include "cpu/master.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "rules/play_observer.h"
#include "rules_model.h"
#include "ui/game_records.h"
#include "ui/past_games.h"
#include "ui/saved_game.h"
#include "ui_script.h"

namespace fs = std::filesystem;

namespace {

// A start elsewhere: SOUTH's pits and NORTH's, both from the left of the
// screen, the stores and the side to move.
position position_of(const std::vector<int> &south, const std::vector<int> &north, int south_store,
                     int north_store, int player)
{
    int32_t pits[12];
    for (int column = 0; column < 6; ++column) {
        pits[column] = south[column];
        pits[11 - column] = north[column];
    }
    return position_at(pits, south_store, north_store, player);
}

// Random legal pits from the line's start to the end; a resignation instead
// of the move `resign_at`, when there is one.
void play_to_the_end(game_line &line, unsigned seed, int resign_at = -1)
{
    std::mt19937 rng(seed);
    for (int ply = 0; !line_finish(line, nullptr); ++ply) {
        if (ply == resign_at) {
            ASSERT_TRUE(line_resign(line, nullptr));
            continue;
        }
        const int first = row_start(line.now.player);
        int pit = first + (int)(rng() % 6);
        for (int tries = 0; !line_play(line, pit, nullptr) && tries < 6; ++tries)
            pit = first + (pit - first + 1) % 6;
    }
}

game_record finished_record(int mode, int level, int rules, int stones, unsigned seed,
                            int resign_at = -1)
{
    game_record record{};
    record.game.mode = mode;
    record.game.level = level;
    record.game.cpu_side = seed % 2 ? SOUTH : NORTH;
    start_line(record.game.line, rules, stones);
    play_to_the_end(record.game.line, seed, resign_at);
    return record;
}

int read_into(const std::string &text, game_record &record)
{
    return read_record_text(text.data(), text.size(), record);
}

// Short games written by hand from the rules, and their records by hand
// from the notation: SOUTH's pits A to F from the left, NORTH's a to f from
// the right (a is the pit after F), the result as the stones each side holds.
// The same games as the records of the kind written before (NORTH lettered
// from the left, the winner's result) still read.
TEST(GameRecords, WritesTheNotationAndReadsTheEarlierKind)
{
    // Awari from 4: SOUTH's third pit (C) sows into its own fourth to sixth
    // and NORTH's first (a, at the right), which holds 5 then; NORTH's pit at
    // the screen's left (f) sows SOUTH's first four; SOUTH resigns with 27 in
    // its row against 21: the count makes it SOUTH's game all the same.
    game_record awari{};
    awari.game = {MODE_HUMAN_CPU, 3, NORTH, {}};
    start_line(awari.game.line, RULES_AWARI, 4);
    ASSERT_TRUE(line_play(awari.game.line, 2, nullptr));
    ASSERT_TRUE(line_play(awari.game.line, 11, nullptr));
    ASSERT_TRUE(line_resign(awari.game.line, nullptr));
    ASSERT_TRUE(line_finish(awari.game.line, nullptr));
    awari.date = "2026.12.17";
    awari.time = "22:52:06";
    const std::string awari_text = "[Variant \"Awari Design\"]\n"
                                   "[Event \"Mancala game\"]\n"
                                   "[Site \"?\"]\n"
                                   "[Date \"2026.12.17\"]\n"
                                   "[Round \"?\"]\n"
                                   "[South \"Human\"]\n"
                                   "[North \"Level 3\"]\n"
                                   "[Result \"27-21\"]\n"
                                   "[Rules \"Awari\"]\n"
                                   "[Stones \"4\"]\n"
                                   "[Termination \"resignation\"]\n"
                                   "[Time \"22:52:06\"]\n"
                                   "\n"
                                   "1. C f\n"
                                   "27-21\n";
    const std::string earlier_awari = "[Event \"Mancala game\"]\n"
                                      "[Date \"2026.12.17\"]\n"
                                      "[Time \"22:52:06\"]\n"
                                      "[South \"Human\"]\n"
                                      "[North \"Level 3\"]\n"
                                      "[Rules \"Awari\"]\n"
                                      "[Stones \"4\"]\n"
                                      "[Result \"1-0\"]\n"
                                      "[Termination \"resignation\"]\n"
                                      "\n"
                                      "1. C a\n"
                                      "1-0\n";
    // Mancala, NORTH to move with a stone in its second pit from the left (e,
    // pit 10) and SOUTH one in its last (F): e sows into f, NORTH's turn
    // ends; F ends in SOUTH's store, an extra turn that SOUTH cannot use: the
    // rows are counted, 24 each.
    game_record mancala{};
    mancala.game = {MODE_CPU_CPU, LEVEL_MASTER, SOUTH, {}};
    start_line_at(mancala.game.line, RULES_MANCALA, 4,
                  position_of({0, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 0}, 23, 23, NORTH));
    ASSERT_TRUE(line_play(mancala.game.line, 10, nullptr));
    ASSERT_TRUE(line_play(mancala.game.line, 5, nullptr));
    ASSERT_TRUE(line_finish(mancala.game.line, nullptr));
    mancala.worths = {{0, 0, 10}, {0, 0, 5}};
    const std::string mancala_text = "[Variant \"Mancala Design\"]\n"
                                     "[Event \"Mancala game\"]\n"
                                     "[Site \"?\"]\n"
                                     "[Date \"?\"]\n"
                                     "[Round \"?\"]\n"
                                     "[South \"Master\"]\n"
                                     "[North \"Master\"]\n"
                                     "[Result \"24-24\"]\n"
                                     "[FEN \"0-0-0-0-0-1-0-0-0-0-1-0-23-23-N\"]\n"
                                     "[Rules \"Mancala\"]\n"
                                     "[Stones \"4\"]\n"
                                     "[Termination \"no legal move\"]\n"
                                     "\n"
                                     "1... e {+0 (e +0)}\n"
                                     "2. F {+0 (F +0)}\n"
                                     "24-24\n";
    const std::string earlier_mancala = "[Event \"Mancala game\"]\n"
                                        "[South \"Master\"]\n"
                                        "[North \"Master\"]\n"
                                        "[Rules \"Mancala\"]\n"
                                        "[Stones \"4\"]\n"
                                        "[FEN \"0,0,0,0,0,1/0,1,0,0,0,0/23/23 N\"]\n"
                                        "[Result \"1/2-1/2\"]\n"
                                        "[Termination \"no legal move\"]\n"
                                        "\n"
                                        "1... b {+0 (b +0)}\n"
                                        "2. F {+0 (F +0)}\n"
                                        "1/2-1/2\n";
    // Oware from a set-up board, 22 - 18 in the stores: F gives NORTH's only
    // pit (a) its second stone, a capture of all NORTH has, so a grand slam
    // that takes nothing; a sows into b and c; E sows F to c and takes c and
    // b, 2 each (+4): 26 of the 48 stones are SOUTH's, a majority, and the 4
    // still on the board count for nobody.
    game_record oware{};
    oware.game = {MODE_HUMAN_CPU, LEVEL_MASTER, NORTH, {}};
    start_line_at(oware.game.line, RULES_OWARE, 4,
                  position_of({2, 0, 0, 0, 4, 1}, {0, 0, 0, 0, 0, 1}, 22, 18, SOUTH));
    for (int pit : {5, 6, 4})
        ASSERT_TRUE(line_play(oware.game.line, pit, nullptr));
    ASSERT_TRUE(line_finish(oware.game.line, nullptr));
    const std::string oware_text = "[Variant \"Oware Abapa\"]\n"
                                   "[Event \"Mancala game\"]\n"
                                   "[Site \"?\"]\n"
                                   "[Date \"?\"]\n"
                                   "[Round \"?\"]\n"
                                   "[South \"Human\"]\n"
                                   "[North \"Master\"]\n"
                                   "[Result \"26-18\"]\n"
                                   "[FEN \"2-0-0-0-4-1-1-0-0-0-0-0-22-18-S\"]\n"
                                   "[Rules \"Oware\"]\n"
                                   "[Stones \"4\"]\n"
                                   "[Termination \"majority\"]\n"
                                   "\n"
                                   "1. F a\n"
                                   "2. E+4\n"
                                   "26-18\n";
    const std::string earlier_oware = "[Event \"Mancala game\"]\n"
                                      "[South \"Human\"]\n"
                                      "[North \"Master\"]\n"
                                      "[Rules \"Oware\"]\n"
                                      "[Stones \"4\"]\n"
                                      "[FEN \"2,0,0,0,4,1/0,0,0,0,0,1/22/18 S\"]\n"
                                      "[Result \"1-0\"]\n"
                                      "[Termination \"majority\"]\n"
                                      "\n"
                                      "1. F f\n"
                                      "2. E\n"
                                      "1-0\n";
    // Kalah with the empty capture, 24 - 18: C ends in SOUTH's empty D across
    // from an empty pit and banks itself (+1); a (3 stones) ends in NORTH's
    // empty d across from SOUTH's emptied C, banked the same way (+1); F puts
    // one stone in the store and one in a, and SOUTH's row is empty with
    // NORTH to move: NORTH takes the 3 in its row, 26 - 22.
    game_record kalah{};
    kalah.game = {MODE_HUMAN_CPU, 10, NORTH, {}};
    start_line_at(kalah.game.line, RULES_KALAH_EMPTY_CAPTURE, 4,
                  position_of({0, 0, 1, 0, 0, 2}, {0, 0, 0, 0, 0, 3}, 24, 18, SOUTH));
    for (int pit : {2, 6, 5})
        ASSERT_TRUE(line_play(kalah.game.line, pit, nullptr));
    ASSERT_TRUE(line_finish(kalah.game.line, nullptr));
    const std::string kalah_text = "[Variant \"Kalah Empty Capture\"]\n"
                                   "[Event \"Mancala game\"]\n"
                                   "[Site \"?\"]\n"
                                   "[Date \"?\"]\n"
                                   "[Round \"?\"]\n"
                                   "[South \"Human\"]\n"
                                   "[North \"Level 10\"]\n"
                                   "[Result \"26-22\"]\n"
                                   "[FEN \"0-0-1-0-0-2-3-0-0-0-0-0-24-18-S\"]\n"
                                   "[Rules \"Kalah, empty capture\"]\n"
                                   "[Stones \"4\"]\n"
                                   "[Termination \"empty row\"]\n"
                                   "\n"
                                   "1. C+1 a+1\n"
                                   "2. F\n"
                                   "26-22\n";
    const std::string earlier_kalah = "[Event \"Mancala game\"]\n"
                                      "[South \"Human\"]\n"
                                      "[North \"Level 10\"]\n"
                                      "[Rules \"Kalah, empty capture\"]\n"
                                      "[Stones \"4\"]\n"
                                      "[FEN \"0,0,1,0,0,2/0,0,0,0,0,3/24/18 S\"]\n"
                                      "[Result \"1-0\"]\n"
                                      "[Termination \"empty row\"]\n"
                                      "\n"
                                      "1. C f\n"
                                      "2. F\n"
                                      "1-0\n";
    const int HUMAN = 0;
    const struct {
        const char *name;
        const game_record &record;
        const std::string &text, &earlier;
        // What the list reads in the tags of either.
        int rules, south_level, north_level, winner, south_stones, north_stones, set_up;
    } cases[] = {
        {"awari", awari, awari_text, earlier_awari, RULES_AWARI, HUMAN, 3, SOUTH, 27, 21, 0},
        {"mancala", mancala, mancala_text, earlier_mancala, RULES_MANCALA, LEVEL_MASTER,
         LEVEL_MASTER, -1, 24, 24, 1},
        {"oware", oware, oware_text, earlier_oware, RULES_OWARE, HUMAN, LEVEL_MASTER, SOUTH, 26,
         18, 1},
        {"kalah", kalah, kalah_text, earlier_kalah, RULES_KALAH_EMPTY_CAPTURE, HUMAN, 10, SOUTH,
         26, 22, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = game_record_text(c.record);
        EXPECT_EQ(written, c.text);
        for (const std::string *text : {&c.text, &c.earlier}) {
            game_record read{};
            read.elsewhere.read = 1; // whatever the record held before: the reading says it is ours
            ASSERT_EQ(read_into(*text, read), 1) << *text;
            EXPECT_EQ(read.elsewhere.read, 0);
            EXPECT_EQ(read.game.line.moves, c.record.game.line.moves);
            EXPECT_EQ(read.game.mode, c.record.game.mode);
            EXPECT_EQ(read.date, c.record.date);
            EXPECT_EQ(read.time, c.record.time);
            EXPECT_EQ(read.worths.size(), c.record.worths.size());
            EXPECT_EQ(read.game.line.now.store[SOUTH], c.record.game.line.now.store[SOUTH]);
            // Read, it is written in the notation.
            EXPECT_EQ(game_record_text(read), c.text);
            // The list's summary from the tags alone: the stones each side
            // holds when the notation gives them, else the winner.
            const bool notation = text == &c.text;
            const record_summary summary = read_record_summary(text->data(), text->size());
            EXPECT_EQ(summary.kind, SUMMARY_RECORD);
            EXPECT_EQ(summary.rules, c.rules);
            EXPECT_EQ(summary.stones, 4);
            EXPECT_EQ(summary.south_level, c.south_level);
            EXPECT_EQ(summary.north_level, c.north_level);
            EXPECT_EQ(summary.winner, c.winner);
            EXPECT_EQ(summary.set_up, c.set_up);
            EXPECT_EQ(summary.scored, notation ? 1 : 0);
            if (notation) {
                EXPECT_EQ(summary.south_stones, c.south_stones);
                EXPECT_EQ(summary.north_stones, c.north_stones);
            }
        }
    }
    // Records written before a majority and an emptied row were named in the
    // Termination tag still read, to the same end.
    const struct {
        const char *name;
        const std::string &text;
        const char *untold;
        int end_reason;
    } earlier[] = {{"oware", earlier_oware, "[Termination \"majority\"]\n", END_MAJORITY},
                   {"kalah", earlier_kalah, "[Termination \"empty row\"]\n", END_ROW_EMPTY}};
    for (const auto &e : earlier) {
        SCOPED_TRACE(e.name);
        std::string text = e.text;
        const size_t at = text.find(e.untold);
        ASSERT_NE(at, std::string::npos);
        text.erase(at, std::string(e.untold).size());
        game_record read{};
        ASSERT_EQ(read_into(text, read), 1);
        EXPECT_EQ(read.game.line.now.end_reason, e.end_reason);
    }
}

// Every kind of game, from the usual start and from elsewhere, ended every
// way, reads back to the same line, players and end.
TEST(GameRecords, AFinishedGameReadsBackToTheSameLine)
{
    std::vector<game_record> records;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        const int mode = (int)(seed % 3);
        const int level = mode == MODE_HUMAN_HUMAN ? 1 : (int)(seed % 11) + 1;
        records.push_back(finished_record(mode, level, (int)(seed % RULE_SET_COUNT),
                                          4 + (int)(seed % 5), seed, seed % 4 == 0 ? (int)seed : -1));
    }
    // A repetition: lone stones chasing each other round the Awari board.
    game_record chase{};
    chase.game = {MODE_HUMAN_HUMAN, 1, NORTH, {}};
    start_line_at(chase.game.line, RULES_AWARI, 4,
                  position_of({1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, 23, 23, SOUTH));
    for (int i = 0; i < 200 && !line_finish(chase.game.line, nullptr); ++i) {
        const position &now = chase.game.line.now;
        for (int pit = row_start(now.player); pit < row_start(now.player) + 6; ++pit)
            if (line_play(chase.game.line, pit, nullptr))
                break;
    }
    ASSERT_EQ(chase.game.line.now.end_reason, END_REPETITION);
    records.push_back(chase);
    for (const game_record &record : records) {
        const std::string text = game_record_text(record);
        SCOPED_TRACE(text);
        game_record read{};
        ASSERT_EQ(read_into(text, read), 1);
        const game_line &line = read.game.line;
        EXPECT_EQ(line.moves, record.game.line.moves);
        EXPECT_EQ(line.played, (int)line.moves.size());
        EXPECT_EQ(line.rules, record.game.line.rules);
        EXPECT_EQ(line.stones, record.game.line.stones);
        for (int pit = 0; pit < 12; ++pit)
            EXPECT_EQ(line.start.pits[pit], record.game.line.start.pits[pit]);
        EXPECT_EQ(line.now.end_reason, record.game.line.now.end_reason);
        EXPECT_EQ(line.now.store[SOUTH], record.game.line.now.store[SOUTH]);
        EXPECT_EQ(record_player_name(read.game, SOUTH), record_player_name(record.game, SOUTH));
        EXPECT_EQ(record_player_name(read.game, NORTH), record_player_name(record.game, NORTH));
        EXPECT_EQ(game_record_text(read), text);
    }
}

TEST(GameRecords, AStudiedRecordReadsBackWithItsWorths)
{
    game_record record = finished_record(MODE_HUMAN_CPU, 5, RULES_MANCALA, 4, 7);
    study_record(record, 3000);
    size_t pits_played = 0;
    for (int8_t move : record.game.line.moves)
        pits_played += move != MOVE_RESIGN;
    ASSERT_EQ(record.worths.size(), pits_played);
    const std::string text = game_record_text(record);
    game_record read{};
    ASSERT_EQ(read_into(text, read), 1) << text;
    ASSERT_EQ(read.worths.size(), record.worths.size());
    for (size_t i = 0; i < read.worths.size(); ++i) {
        EXPECT_EQ(read.worths[i].worth, record.worths[i].worth) << i;
        EXPECT_EQ(read.worths[i].best, record.worths[i].best) << i;
        EXPECT_EQ(read.worths[i].best_pit, record.worths[i].best_pit) << i;
    }
}

// What is not exactly what the writer writes is refused whole.
TEST(GameRecords, TheReaderRefusesBrokenRecordsWhole)
{
    const std::string good = "[Event \"Mancala game\"]\n"
                             "[South \"Human\"]\n"
                             "[North \"Human\"]\n"
                             "[Rules \"Mancala\"]\n"
                             "[Stones \"4\"]\n"
                             "[FEN \"0,0,0,0,0,1/0,1,0,0,0,0/23/23 N\"]\n"
                             "[Result \"1/2-1/2\"]\n"
                             "[Termination \"no legal move\"]\n"
                             "\n"
                             "1... b {+0 (b +0)}\n"
                             "2. F {+0 (F +0)}\n"
                             "1/2-1/2\n";
    game_record check{};
    ASSERT_EQ(read_into(good, check), 1) << "the text the cases break";
    auto replaced = [&good](const std::string &from, const std::string &to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no final line feed", good.substr(0, good.size() - 1)},
        {"CRLF line ends", replaced("\n\n", "\r\n\r\n")},
        {"no blank line after the tags", replaced("\n\n", "\n")},
        {"another event", replaced("Mancala game", "Chess game")},
        {"a tag twice", replaced("[Rules", "[North \"Human\"]\n[Rules")},
        {"an unknown tag", replaced("[Rules", "[Round \"1\"]\n[Rules")},
        {"tags out of order", replaced("[South \"Human\"]\n[North \"Human\"]",
                                       "[North \"Human\"]\n[South \"Human\"]")},
        {"no result tag", replaced("[Result \"1/2-1/2\"]\n", "")},
        {"the wrong result", replaced("[Result \"1/2-1/2\"]", "[Result \"1-0\"]")},
        {"the wrong termination", replaced("no legal move", "repetition")},
        {"a level beyond 10", replaced("[South \"Human\"]", "[South \"Level 12\"]")},
        {"two levels", replaced("[South \"Human\"]\n[North \"Human\"]",
                                "[South \"Level 2\"]\n[North \"Level 3\"]")},
        {"no such rules", replaced("Mancala\"", "Chess\"")},
        {"stones beyond 8", replaced("[Stones \"4\"]", "[Stones \"9\"]")},
        {"a start without 48 stones", replaced("/23/23", "/23/22")},
        {"a start of 13 pits", replaced("0,0,0,0,0,1/", "0,0,0,0,0,0,1/")},
        {"the usual start as FEN",
         replaced("0,0,0,0,0,1/0,1,0,0,0,0/23/23 N", "4,4,4,4,4,4/4,4,4,4,4,4/0/0 S")},
        {"an empty pit played", replaced("1... b", "1... c")},
        {"the wrong side's letter", replaced("1... b", "1... B")},
        {"a move after the end", replaced("2. F {+0 (F +0)}\n", "2. F {+0 (F +0)} A\n")},
        {"an extra turn not joined", replaced("2. F {+0 (F +0)}", "2. F {+0 (F +0)} e")},
        {"the wrong turn number", replaced("2. F", "3. F")},
        {"a comment of another program", replaced("{+0 (b +0)}", "{good move}")},
        {"a mark the worths do not give", replaced("{+0 (b +0)}", "{+0 (b +0) ?}")},
        {"a move without its comment", replaced(" {+0 (F +0)}", "")},
        {"no result at the end", replaced("\n1/2-1/2\n", "\n")},
        {"something after the result", good + "1. C\n"},
        {"a date not a date", replaced("[South", "[Date \"yesterday\"]\n[South")},
        {"a NUL byte", replaced("Human", std::string("Hu\0an", 5))},
        {"an old record", "Mancala game record\nRules: Awari\nStones: 4\n"},
    };
    for (const auto &c : cases) {
        game_record record{};
        record.date = "untouched";
        EXPECT_EQ(read_into(c.text, record), 0) << c.name;
        EXPECT_EQ(record.date, "untouched") << c.name;
        EXPECT_TRUE(record.worths.empty()) << c.name;
    }
}

model_position model_of(const position &p)
{
    model_position m;
    for (int pit = 0; pit < 12; ++pit)
        m.pits[pit] = p.pits[pit];
    m.store = {p.store[SOUTH], p.store[NORTH]};
    m.player = p.player;
    return m;
}

// The mover's final lead after playing `pit`, best play after it, when every
// line from there ends: then no position of the game before can come back,
// and the repetition rule has nothing to count. Else nothing.
std::optional<int> final_lead(exact_solver &solver, const model_position &m, int pit)
{
    if (!solver.every_line_ends(model_play(m, pit, solver.rules)))
        return std::nullopt;
    const bounds after = solver.pit_worth(m, pit);
    return m.store[m.player] - m.store[1 - m.player] + after.low;
}

// A few stones left, so that the master sees every line to the end and the
// solver can walk the whole tree: the master's worths are the exact ones,
// and so "?" and "??" fall where the exact worths put them.
TEST(GameRecords, MistakeMarksAgreeWithTheExactWorths)
{
    int marked = 0, judged = 0;
    exact_solver solvers[2] = {exact_solver(model_awari()), exact_solver(model_mancala())};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        const int rules = (int)(seed % 2);
        // 7 to 10 stones on the board, the rest of the 48 in the stores.
        std::vector<int> south(6, 0), north(6, 0);
        const int on_board = 7 + (int)(rng() % 4);
        for (int i = 0; i < on_board; ++i)
            (rng() % 2 ? south : north)[rng() % 6] += 1;
        const int south_store = (48 - on_board) / 2;
        game_record record{};
        record.game = {MODE_HUMAN_HUMAN, 1, NORTH, {}};
        start_line_at(record.game.line, rules, 4,
                      position_of(south, north, south_store, 48 - on_board - south_store,
                                  (int)(rng() % 2)));
        play_to_the_end(record.game.line, seed * 7919u);
        if (record.game.line.now.end_reason != END_NO_MOVE)
            continue;
        study_record(record, MASTER_NODE_BUDGET);
        exact_solver &solver = solvers[rules];
        position p = record.game.line.start;
        for (size_t k = 0; k < record.game.line.moves.size(); ++k) {
            const int move = record.game.line.moves[k];
            const model_position m = model_of(p);
            // Only the lines that meet no position of the game before this one.
            std::optional<int> best;
            bool known = true;
            for (int pit = 6 * m.player; pit < 6 * m.player + 6; ++pit)
                if (model_legal(m, pit)) {
                    const std::optional<int> w = final_lead(solver, m, pit);
                    known = known && w.has_value();
                    if (w && (!best || *w > *best))
                        best = w;
                }
            const std::optional<int> played = final_lead(solver, m, move);
            const position before = p;
            play_pit(p, rules_for(rules), move, nullptr);
            if (!known || !played)
                continue; // a line that repeats: beyond the solver
            // Where the master's budget ends before the game does, its worth is a guess.
            auto proven = [rules](const position &q) {
                return game_is_done(q, rules_for(rules)) ||
                       master_analyse(q, rules_for(rules)).exact;
            };
            if (!proven(before) || !proven(p))
                continue;
            const move_worth &actual = record.worths[k];
            const char *expected_mark = "";
            if (*best >= 0 && *played < 0)
                expected_mark = "??"; // a win or a draw turned into a loss
            else if (*best - *played >= 2)
                expected_mark = "?";
            SCOPED_TRACE("seed " + std::to_string(seed) + " move " + std::to_string(k));
            EXPECT_EQ(actual.best, *best);
            EXPECT_EQ(actual.worth, *played);
            EXPECT_STREQ(mistake_mark(actual), expected_mark);
            ++judged;
            marked += *expected_mark != '\0';
        }
    }
    // The cases reach both sides of the marks.
    EXPECT_GT(judged, 100);
    EXPECT_GT(marked, 10);
}

// A past game stepped through every move, forward and back, shows what the
// rules model replays.
TEST_F(ui_test, stepping_through_a_past_game_lands_on_the_replayed_positions)
{
    // The viewer's own game, which keeps nothing on the card.
    live_game &playing = game_in_play();
    live_game shown{};
    attach_live_game(shown);
    for (int rules : {RULES_AWARI, RULES_MANCALA}) {
        past_game_view view{finished_record(MODE_HUMAN_HUMAN, 1, rules, 4, 11 + rules), 0};
        const std::vector<int8_t> &moves = view.record.game.line.moves;
        std::vector<model_position> replay(1, model_start(4));
        for (int8_t move : moves)
            replay.push_back(model_play(replay.back(), move, rules == RULES_MANCALA));
        replay.back() = model_final(replay.back()); // the end is counted
        auto shown_is = [&](int k) {
            SCOPED_TRACE("rules " + std::to_string(rules) + " after " + std::to_string(k));
            EXPECT_EQ(view.shown, k);
            for (int pit = 0; pit < 12; ++pit)
                EXPECT_EQ(game_state.pits[pit], replay[k].pits[pit]) << pit;
            EXPECT_EQ(game_state.store[SOUTH], replay[k].store[0]);
            EXPECT_EQ(game_state.store[NORTH], replay[k].store[1]);
            if (k < (int)moves.size()) {
                EXPECT_EQ(game_state.player, replay[k].player);
            }
        };
        const int length = (int)moves.size();
        show_past_move(view);
        shown_is(0);
        EXPECT_EQ(step_past_game(view, BTN_LEFT), VIEW_NOTHING); // nothing before the start
        for (int k = 1; k <= length; ++k) {
            ASSERT_EQ(step_past_game(view, BTN_RIGHT), VIEW_MOVED);
            show_past_move(view);
            shown_is(k);
        }
        EXPECT_EQ(step_past_game(view, BTN_RIGHT), VIEW_NOTHING);
        for (int k = length - 1; k >= 0; --k) {
            ASSERT_EQ(step_past_game(view, BTN_LEFT), VIEW_MOVED);
            show_past_move(view);
            shown_is(k);
        }
        ASSERT_EQ(step_past_game(view, BTN_DOWN), VIEW_MOVED);
        show_past_move(view);
        shown_is(length);
        ASSERT_EQ(step_past_game(view, BTN_UP), VIEW_MOVED);
        show_past_move(view);
        shown_is(0);
        EXPECT_EQ(step_past_game(view, BTN_X), VIEW_PLAY_FROM_HERE);
        EXPECT_EQ(step_past_game(view, BTN_MENU), VIEW_LEAVE);
        EXPECT_EQ(step_past_game(view, BTN_B0), VIEW_LEAVE);
    }
    attach_live_game(playing);
}

std::string file_text(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A record of the old kind, as the game wrote them before: listed as old.
const char OLD_RECORD[] = "Mancala game record\n"
                          "Rules: Awari\n"
                          "Stones: 4\n"
                          "Mode: Human vs CPU\n"
                          "Level: 3\n"
                          "Pits are numbered 1 to 6 from the left of the screen; 4x5: pit 4 "
                          "captured 5.\n"
                          "\n"
                          "1. South 3\n"
                          "1. North 1\n"
                          "Ended by resignation\n";

TEST_F(ui_test, past_games_list_newest_first_and_old_records_as_old)
{
    make_temp_dir(true);
    ASSERT_TRUE(fs::create_directory("records"));
    std::ofstream("records/game_1.txt", std::ios::binary) << OLD_RECORD;
    const game_record record = finished_record(MODE_HUMAN_CPU, 3, RULES_AWARI, 4, 5);
    ASSERT_EQ(write_game_record(record.game), 1);
    std::ofstream("records/GAME_10.TXT", std::ios::binary) << "not a game\n";
    // Any other .txt or .ogn may be a game of another program: listed after
    // ours, by name; other files are not.
    std::ofstream("records/notes.txt", std::ios::binary) << "a player's notes\n";
    std::ofstream("records/club.OGN", std::ios::binary) << "[Variant \"Oware Abapa\"]\n\n*\n";
    std::ofstream("records/board.png", std::ios::binary) << "a picture\n";
    const std::vector<record_entry> entries = list_records();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, "GAME_10.TXT");
    EXPECT_EQ(entries[1].name, "game_2.txt");
    EXPECT_EQ(entries[2].name, "game_1.txt");
    EXPECT_EQ(entries[3].name, "club.OGN");
    EXPECT_EQ(entries[4].name, "notes.txt");
    EXPECT_EQ(entries[3].number, 0);
    const position &end = record.game.line.now;
    // The list shows what the tags say: the record's Result is the stones
    // each side holds, so the score too.
    const int south = end.store[SOUTH], north = end.store[NORTH];
    const std::string result =
        south > north   ? "South wins " + std::to_string(south) + " - " + std::to_string(north)
        : south < north ? "North wins " + std::to_string(north) + " - " + std::to_string(south)
                        : "Draw " + std::to_string(south) + " - " + std::to_string(north);
    const std::string lines[] = {past_game_line(entries[0], file_text("records/GAME_10.TXT")),
                                 past_game_line(entries[1], file_text("records/game_2.txt")),
                                 past_game_line(entries[2], file_text("records/game_1.txt")),
                                 past_game_line(entries[3], file_text("records/club.OGN")),
                                 past_game_line(entries[4], file_text("records/notes.txt"))};
    EXPECT_EQ(lines[0], " 10 not a record");
    const std::string players = record.game.cpu_side == NORTH ? "Human v Level 3" : "Level 3 v Human";
    EXPECT_EQ(lines[1], "  2 " + players + ", " + result + ", Awari 4");
    EXPECT_EQ(lines[2], "  1 old record, text only");
    // Read from its tags alone: the "*" after its moves is not read.
    EXPECT_EQ(lines[3], "club.OGN: ? v ?, result ?, Oware 4");
    EXPECT_EQ(lines[4], "notes.txt: not a record");
    // The list as the screen reads it: the same lines, newest first, the
    // files from elsewhere after ours.
    const past_games_list list = read_past_games();
    ASSERT_EQ(list.entries.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(past_game_line(list.entries[i].file, list.entries[i].summary), lines[i]);
}

// A summary as the list keeps it for one of ours: 0 a level for the human.
record_summary summary_of(int kind, int south_level, int north_level, int rules, int stones,
                          int winner, int set_up = 0)
{
    record_summary summary{};
    summary.kind = (int8_t)kind;
    summary.south_level = (int8_t)south_level;
    summary.north_level = (int8_t)north_level;
    summary.rules = (int8_t)rules;
    summary.stones = (int8_t)stones;
    summary.winner = (int8_t)winner;
    summary.set_up = (int8_t)set_up;
    return summary;
}

// The heading of the list counts the human's games against each level, by
// the result of each record, under each rule set; games without a human or
// without the computer count for nothing.
TEST(PastGames, YourRecordCountsWinsDrawsAndLossesPerLevelAndRules)
{
    const int HUMAN = 0, DRAW = -1;
    const record_summary games[] = {
        summary_of(SUMMARY_RECORD, HUMAN, 3, RULES_AWARI, 4, SOUTH),            // won as SOUTH
        summary_of(SUMMARY_RECORD, 3, HUMAN, RULES_AWARI, 4, SOUTH),            // lost as NORTH
        summary_of(SUMMARY_RECORD, HUMAN, 3, RULES_AWARI, 4, DRAW),             // drawn
        summary_of(SUMMARY_RECORD, HUMAN, LEVEL_MASTER, RULES_AWARI, 4, NORTH), // lost
        summary_of(SUMMARY_RECORD, HUMAN, HUMAN, RULES_MANCALA, 4, SOUTH),
        summary_of(SUMMARY_RECORD, 4, 4, RULES_MANCALA, 4, SOUTH),
        summary_of(SUMMARY_RECORD, 10, HUMAN, RULES_MANCALA, 4, NORTH),         // won as NORTH
        summary_of(SUMMARY_NOT_A_RECORD, HUMAN, 3, RULES_AWARI, 4, SOUTH),
        summary_of(SUMMARY_OLD_RECORD, HUMAN, 3, RULES_AWARI, 4, SOUTH),
        summary_of(SUMMARY_FROM_ELSEWHERE, HUMAN, 3, RULES_AWARI, 4, SOUTH), // not ours
    };
    levels_tally tally{};
    EXPECT_TRUE(your_record_lines(tally).empty());
    for (const record_summary &g : games)
        tally_record(tally, g);
    const std::vector<std::string> lines = your_record_lines(tally);
    EXPECT_EQ(lines, (std::vector<std::string>{"Awari: v3 1-1-1  vM 0-0-1", "Mancala: v10 1-0-0"}));
}

// The list reads of a record only its tags: what they say agrees with the
// whole record as the reader takes it, for every kind of game and player;
// a record cut off within its tags, or one without a blank line after them,
// is no record.
TEST(PastGames, TheSummaryFromTheTagsAgreesWithTheWholeRecord)
{
    int human_games = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const int rules = (int)(seed % RULE_SET_COUNT);
        const int mode = (int)(seed / RULE_SET_COUNT % 3);
        const int level = 1 + (int)(seed % LEVEL_MASTER);
        game_record record = finished_record(mode, level, rules, rules_for(rules).fewest_stones + (int)(seed % 3),
                                             seed, seed % 7 == 0 ? (int)(seed % 11) : -1);
        record.date = "2026.12.17";
        record.time = "22:52:06";
        const std::string text = game_record_text(record);
        game_record whole{};
        ASSERT_EQ(read_into(text, whole), 1) << text;
        const record_summary summary = read_record_summary(text.data(), std::min(text.size(), RECORD_HEAD_BYTES));
        const position &end = whole.game.line.now;
        const int winner = end.store[SOUTH] > end.store[NORTH] ? SOUTH : end.store[SOUTH] < end.store[NORTH] ? NORTH : -1;
        auto level_of = [&](int side) {
            const bool human = whole.game.mode == MODE_HUMAN_HUMAN ||
                               (whole.game.mode == MODE_HUMAN_CPU && side != whole.game.cpu_side);
            return human ? 0 : whole.game.level;
        };
        EXPECT_EQ(summary.kind, SUMMARY_RECORD) << text;
        EXPECT_EQ(summary.rules, whole.game.line.rules) << text;
        EXPECT_EQ(summary.stones, whole.game.line.stones) << text;
        EXPECT_EQ(summary.winner, winner) << text;
        EXPECT_EQ(summary.south_level, level_of(SOUTH)) << text;
        EXPECT_EQ(summary.north_level, level_of(NORTH)) << text;
        // The notation's result is the stones each side holds; a new game's
        // start of any stones a pit is no set-up board, though a FEN tells
        // every start but 4 a pit.
        EXPECT_EQ(summary.scored, 1) << text;
        EXPECT_EQ(summary.south_stones, end.store[SOUTH]) << text;
        EXPECT_EQ(summary.north_stones, end.store[NORTH]) << text;
        const position &start = whole.game.line.start;
        bool new_game = start.store[SOUTH] == 0 && start.store[NORTH] == 0 && start.player == SOUTH;
        for (int pit = 0; pit < 12; ++pit)
            new_game = new_game && start.pits[pit] == whole.game.line.stones;
        EXPECT_EQ(summary.set_up, new_game ? 0 : 1) << text;
        human_games += (summary.south_level == 0) != (summary.north_level == 0);
        // Cut within the tags, or with no blank line after them.
        const size_t blank = text.find("\n\n");
        EXPECT_EQ(read_record_summary(text.data(), blank).kind, SUMMARY_NOT_A_RECORD);
        std::string joined = text;
        joined.erase(blank, 1);
        EXPECT_EQ(read_record_summary(joined.data(), joined.size()).kind, SUMMARY_NOT_A_RECORD);
    }
    EXPECT_GT(human_games, 10);
    EXPECT_EQ(read_record_summary(OLD_RECORD, strlen(OLD_RECORD)).kind, SUMMARY_OLD_RECORD);
    EXPECT_EQ(read_record_summary("", 0).kind, SUMMARY_NOT_A_RECORD);
    // A tag whose one quote both opens and closes its value holds none.
    const std::string one_quote = "[Event \"Mancala game\"]\n[Name \"]\n\n";
    EXPECT_EQ(read_record_summary(one_quote.data(), one_quote.size()).kind, SUMMARY_NOT_A_RECORD);
}

// A game played from a board set up in the editor says nothing of the level:
// the position chosen may have been lost or won before the first move. The
// heading counts the games from a new game's start only.
TEST(PastGames, YourRecordLeavesOutTheGamesFromASetUpBoard)
{
    const int HUMAN = 0;
    const record_summary games[] = {
        summary_of(SUMMARY_RECORD, HUMAN, 3, RULES_AWARI, 4, SOUTH, 0),
        summary_of(SUMMARY_RECORD, HUMAN, 3, RULES_AWARI, 4, SOUTH, 1),
        summary_of(SUMMARY_RECORD, HUMAN, 3, RULES_AWARI, 4, NORTH, 1),
    };
    levels_tally tally{};
    for (const record_summary &g : games)
        tally_record(tally, g);
    EXPECT_EQ(your_record_lines(tally), std::vector<std::string>{"Awari: v3 1-0-0"});
}

// A tag whose only quote follows its blank (`[South "]`) has no value: the
// list's reader refuses it without reading past the line.
TEST(PastGames, ATagWithOneQuoteIsNoTag)
{
    for (const char *line : {"[South \"]", "[SouthMa\"estr \"]", "[South \"\"]x"}) {
        const std::string text = std::string("[Event \"Mancala game\"]\n") + line + "\n\n";
        // A copy of exactly its size, so that a read past it is caught.
        const std::vector<char> bytes(text.begin(), text.end());
        EXPECT_EQ(read_record_summary(bytes.data(), bytes.size()).kind, SUMMARY_NOT_A_RECORD) << line;
    }
}

// The list tells a game from a set-up board by its record's tags alone.
TEST(PastGames, TheSummaryTellsASetUpBoard)
{
    for (bool set_up : {false, true}) {
        game_record record{};
        record.game = {MODE_HUMAN_CPU, 3, NORTH, {}};
        if (set_up)
            start_line_at(record.game.line, RULES_AWARI, 4,
                          position_of({0, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 0}, 20, 25, SOUTH));
        else
            start_line(record.game.line, RULES_AWARI, 4);
        play_to_the_end(record.game.line, 1, -1);
        const std::string text = game_record_text(record);
        const record_summary summary = read_record_summary(text.data(), text.size());
        EXPECT_EQ(summary.kind, SUMMARY_RECORD) << text;
        EXPECT_EQ(summary.set_up != 0, set_up) << text;
    }
}

// From the options: the newest past game, ten moves on, played from there;
// the game goes on from that position, and the save written then is taken up
// again as the program takes it up at its start.
TEST_F(ui_test, play_from_here_from_move_ten_plays_on_and_is_saved)
{
    make_temp_dir(true);
    ASSERT_TRUE(fs::create_directory("records"));
    const std::string pictures = picture_folder();
    for (const char *picture : {"board.png", "background.png", "help.png"})
        fs::copy_file(pictures + "/" + picture, picture);
    fs::copy(pictures + "/images", "images", fs::copy_options::recursive);
    game_record past = finished_record(MODE_HUMAN_HUMAN, 1, RULES_AWARI, 5, 21);
    ASSERT_GT(past.game.line.moves.size(), 12u);
    ASSERT_EQ(write_game_record(past.game), 1);
    set_defaults(); // the program's start here: its game, kept on the card from now on
    game_in_play().master_budget = 2000;
    game_state.game_mode = MODE_HUMAN_HUMAN;
    menu_selected = MENU_PAST_GAMES;
    uint32_t ms = 20;
    click(ms, JOY_X);         // Past games
    click(ms += 300, JOY_X);  // the newest record
    for (int i = 0; i < 10; ++i)
        click(ms += 300, JOY_RIGHT);
    click(ms += 300, JOY_X);  // play from here
    // The move the rules model gives after those ten, for the side to move.
    model_position p = model_start(5);
    for (int k = 0; k < 10; ++k)
        p = model_play(p, past.game.line.moves[k], false);
    int column = -1;
    for (int c = 0; c < 6 && column < 0; ++c)
        if (model_legal(p, p.player == SOUTH ? c : 11 - c))
            column = c;
    ASSERT_GE(column, 0);
    for (int i = 0; i < column; ++i)
        click(ms += 300, JOY_RIGHT);
    click(ms += 300, JOY_X);  // played
    stop_at(ms + 1000);
    run_until_stopped(game_loop);

    const game_line &line = game_in_play().line;
    ASSERT_EQ(line.played, 11);
    const int pit = p.player == SOUTH ? column : 11 - column;
    std::vector<int8_t> expected(past.game.line.moves.begin(), past.game.line.moves.begin() + 10);
    expected.push_back((int8_t)pit);
    EXPECT_EQ(line.moves, expected);
    // The record now carries the master's judgement of its moves.
    game_record studied{};
    ASSERT_EQ(read_into(file_text("records/game_1.txt"), studied), 1);
    EXPECT_EQ(studied.worths.size(), past.game.line.moves.size());
    // The next run's start takes up the same game, undo reaching back into
    // the past game's moves.
    // The program's game forgotten first, without keeping that.
    game_in_play().keeper = play_observer{};
    live_take_up(game_line{RULES_MANCALA, 4, start_position(4), {}, 0, start_position(4)});
    game_state.game_rules = RULES_MANCALA;
    game_state.init_stones = 4;
    set_defaults();
    const game_line &taken_up = game_in_play().line;
    EXPECT_EQ(taken_up.moves, expected);
    EXPECT_EQ(taken_up.played, 11);
    EXPECT_EQ(taken_up.rules, RULES_AWARI);
    EXPECT_EQ(taken_up.stones, 5);
    EXPECT_EQ(game_state.game_rules, RULES_AWARI);
    EXPECT_EQ(game_state.init_stones, 5);
}

// The records of every rule set, read by the tests' own reader of the
// notation (written from the notation's facts, sharing nothing with the
// writer) and replayed by the independent rules model: the roster of tags
// in order and the others alphabetical, lines shorter than 80 columns, every
// move legal with the captures it is said to make, and the stones at the end
// what the result says.
TEST(GameRecords, AnotherReaderOfTheNotationReplaysEveryRecordToItsResult)
{
    const std::vector<std::string> roster = {"Variant", "Event", "Site",  "Date",
                                             "Round",   "South", "North", "Result"};
    int captures = 0, studied = 0, set_up = 0;
    bool each_rule_set[RULE_SET_COUNT] = {};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const int rules = (int)(seed % RULE_SET_COUNT);
        const int mode = (int)(seed % 3);
        const int level = mode == MODE_HUMAN_HUMAN ? 1 : (int)(seed % 11) + 1;
        game_record record = finished_record(mode, level, rules, 4 + (int)(seed % 5), seed,
                                             seed % 7 == 0 ? (int)seed : -1);
        if (seed % 5 == 0) {
            // From a board set up elsewhere: a few stones moved on.
            game_line &line = record.game.line;
            position start = start_position(line.stones);
            start.pits[0] += start.pits[11];
            start.pits[11] = 0;
            start.player = NORTH;
            start.seen.clear();
            remember_position(start);
            start_line_at(line, rules, line.stones, start);
            play_to_the_end(line, seed);
            ++set_up;
        }
        if (seed % 6 == 0) {
            study_record(record, 2000);
            ++studied;
        }
        const std::string text = game_record_text(record);
        SCOPED_TRACE(text);
        const std::optional<ogn_game> read = read_ogn(text);
        ASSERT_TRUE(read.has_value());
        for (const std::string &line : read->lines)
            EXPECT_LT(line.size(), 80u) << line;
        ASSERT_GE(read->tags.size(), roster.size());
        for (size_t i = 0; i < roster.size(); ++i)
            EXPECT_EQ(read->tags[i].first, roster[i]);
        for (size_t i = roster.size() + 1; i < read->tags.size(); ++i)
            EXPECT_LT(read->tags[i - 1].first, read->tags[i].first);
        const std::optional<model_rules> model = ogn_variant_rules(*read->tag("Variant"));
        ASSERT_TRUE(model.has_value());
        each_rule_set[rules] = true;
        // The game began from 4 in every pit unless the FEN says otherwise.
        EXPECT_EQ(read->tag("FEN").has_value(),
                  record.game.line.stones != 4 || seed % 5 == 0);
        const ogn_replay replay = replay_ogn(*read, *model);
        EXPECT_TRUE(replay.legal) << replay.first_fault;
        EXPECT_TRUE(replay.captures_agree) << replay.first_fault;
        const std::string counted = std::to_string(replay.counted.store[0]) + "-" +
                                    std::to_string(replay.counted.store[1]);
        EXPECT_EQ(read->result, counted);
        EXPECT_EQ(*read->tag("Result"), counted);
        size_t pits_played = 0;
        for (int8_t move : record.game.line.moves)
            pits_played += move != MOVE_RESIGN;
        EXPECT_EQ(read->moves.size(), pits_played);
        for (const ogn_move &m : read->moves) {
            captures += m.captured > 0;
            if (!record.worths.empty()) {
                EXPECT_FALSE(m.comment.empty());
            }
        }
    }
    EXPECT_GT(captures, 20);
    EXPECT_GT(studied, 0);
    EXPECT_GT(set_up, 0);
    for (int rules = 0; rules < RULE_SET_COUNT; ++rules)
        EXPECT_TRUE(each_rule_set[rules]) << rules;
}

// A record in the notation that is not exactly ours is refused whole, and so
// is a study that cannot be true: a worth beyond the stones still to be won,
// a best move the side that moved could not play.
TEST(GameRecords, TheReaderRefusesBrokenNotationRecordsWhole)
{
    // Mancala from a set-up board, NORTH to move: e (pit 10) sows into f,
    // then F ends in SOUTH's store and nobody can move: 24 each. Before e
    // the board holds 2 stones, so no worth can be more than 2 from the
    // lead of 0.
    const std::string good = "[Variant \"Mancala Design\"]\n"
                             "[Event \"Mancala game\"]\n"
                             "[Site \"?\"]\n"
                             "[Date \"?\"]\n"
                             "[Round \"?\"]\n"
                             "[South \"Human\"]\n"
                             "[North \"Human\"]\n"
                             "[Result \"24-24\"]\n"
                             "[FEN \"0-0-0-0-0-1-0-0-0-0-1-0-23-23-N\"]\n"
                             "[Rules \"Mancala\"]\n"
                             "[Stones \"4\"]\n"
                             "[Termination \"no legal move\"]\n"
                             "\n"
                             "1... e {+0 (e +0)}\n"
                             "2. F {+0 (F +0)}\n"
                             "24-24\n";
    game_record check{};
    ASSERT_EQ(read_into(good, check), 1) << "the text the cases break";
    auto replaced = [&good](const std::string &from, const std::string &to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"CRLF line ends", replaced("\n\n", "\r\n\r\n")},
        {"no final line feed", good.substr(0, good.size() - 1)},
        {"tags out of order", replaced("[Site \"?\"]\n[Date \"?\"]", "[Date \"?\"]\n[Site \"?\"]")},
        {"an unknown tag", replaced("[Rules", "[Annotator \"Yaw\"]\n[Rules")},
        {"no Variant", replaced("[Variant \"Mancala Design\"]\n", "")},
        {"a Variant not ours", replaced("Mancala Design", "Oware Abapa")},
        {"rules another than the Variant's", replaced("[Rules \"Mancala\"]", "[Rules \"Kalah\"]")},
        {"the winner's result", replaced("[Result \"24-24\"]", "[Result \"1/2-1/2\"]")},
        {"another count", replaced("\n24-24\n", "\n25-23\n")},
        {"unfinished", replaced("\n24-24\n", "\n*\n")},
        {"a move not played", replaced("2. F {+0 (F +0)}\n", "")},
        {"a move after the end", replaced("2. F {+0 (F +0)}", "2. F {+0 (F +0)} a")},
        {"the old FEN",
         replaced("0-0-0-0-0-1-0-0-0-0-1-0-23-23-N", "0,0,0,0,0,1/0,1,0,0,0,0/23/23 N")},
        {"a capture not made", replaced("1... e", "1... e+1")},
        {"a variation", replaced("2. F", "(1... f) 2. F")},
        {"a comment of another program", replaced("{+0 (e +0)}", "{good move}")},
        {"a move without its study", replaced(" {+0 (F +0)}", "")},
        {"a mark the worths do not give", replaced("{+0 (e +0)}", "{+0 (e +0) ?}")},
        // The meaning of the study: 2 stones on the board before e, 1 before F.
        {"a worth beyond the stones left", replaced("{+0 (e +0)}", "{+3 (e +3)}")},
        {"a best worth beyond the stones left", replaced("{+0 (e +0)}", "{-2 (e -3) ??}")},
        // NORTH moves first: SOUTH's F holds a stone then, but is not NORTH's to play.
        {"a best move of the other side", replaced("{+0 (e +0)}", "{+0 (F +0)}")},
        {"a best move of an empty pit", replaced("{+0 (F +0)}", "{+0 (A +0)}")},
        {"a NUL byte", replaced("Human", std::string("Hu\0an", 5))},
    };
    for (const auto &c : cases) {
        game_record record{};
        record.date = "untouched";
        EXPECT_EQ(read_into(c.text, record), 0) << c.name;
        EXPECT_EQ(record.date, "untouched") << c.name;
        EXPECT_TRUE(record.worths.empty()) << c.name;
    }
    // The earlier kind's study is held to the same meaning.
    const std::string earlier = "[Event \"Mancala game\"]\n"
                                "[South \"Human\"]\n"
                                "[North \"Human\"]\n"
                                "[Rules \"Mancala\"]\n"
                                "[Stones \"4\"]\n"
                                "[FEN \"0,0,0,0,0,1/0,1,0,0,0,0/23/23 N\"]\n"
                                "[Result \"1/2-1/2\"]\n"
                                "[Termination \"no legal move\"]\n"
                                "\n"
                                "1... b {+0 (b +0)}\n"
                                "2. F {+0 (F +0)}\n"
                                "1/2-1/2\n";
    ASSERT_EQ(read_into(earlier, check), 1);
    for (const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{
             {"{+0 (b +0)}", "{+620416 (b +620416)}"}, {"{+0 (b +0)}", "{+0 (F +0)}"}}) {
        std::string text = earlier;
        text.replace(text.find(from), from.size(), to);
        game_record record{};
        EXPECT_EQ(read_into(text, record), 0) << to;
    }
}

// The master's study of real games always makes sense: every record it
// judges reads back.
TEST(GameRecords, EveryStudyTheMasterMakesMakesSense)
{
    for (unsigned seed = 1; seed <= 2 * RULE_SET_COUNT; ++seed) {
        game_record record =
            finished_record(MODE_CPU_CPU, 5, (int)(seed % RULE_SET_COUNT), 4, seed * 13);
        study_record(record, 1500);
        EXPECT_EQ(worths_make_sense(record.game.line, record.worths), 1) << seed;
        game_record read{};
        EXPECT_EQ(read_into(game_record_text(record), read), 1) << seed;
    }
}

int read_elsewhere(const std::string &text, game_record &record)
{
    return read_record_from_elsewhere(text.data(), text.size(), record);
}

// Oware from a set-up board, SOUTH to move with 23 banked against 20: E (2
// stones) sows F and a, which holds 2 then: taken, 25 of 48 is a majority.
// The tags out of order, an unknown one among them, CRLF line ends, a
// comment before the moves and one after E, and a variation that would play
// on past the end.
const char MAJORITY_FILE[] = "[South \"Kofi\"]\r\n"
                             "[Variant \"Oware Abapa\"]\r\n"
                             "[Result \"25-20\"]\r\n"
                             "[Event \"Club night\"]\r\n"
                             "[FEN \"0-0-0-0-2-1-1-1-0-0-0-0-23-20-S\"]\r\n"
                             "[North \"Ama\"]\r\n"
                             "[Annotator \"Yaw \\\"the elder\\\"\"]\r\n"
                             "\r\n"
                             "{A study from the club} 1. E+2 {wins: 25 is more\r\n"
                             "than half} (1. F a 2. E) 25-20\r\n";

// Oware from the usual start, not over: C sows D to a, f sows A to D, D
// sows E to d, a sows b to A; no pit ever holds 2 or 3 after its last stone.
const char UNFINISHED_FILE[] = "[Variant \"Oware Abapa\"]\n"
                               "[Event \"?\"]\n"
                               "[Site \"?\"]\n"
                               "[Date \"?\"]\n"
                               "[Round \"?\"]\n"
                               "[South \"?\"]\n"
                               "[North \"?\"]\n"
                               "[Result \"*\"]\n"
                               "\n"
                               "1. C f 2. D a *\n";

TEST(RecordsFromElsewhere, AreReadWithTheirTagsCommentsAndMovesUnderOurRules)
{
    game_record record{};
    ASSERT_EQ(read_elsewhere(MAJORITY_FILE, record), 1);
    const game_line &line = record.game.line;
    EXPECT_EQ(record.elsewhere.read, 1);
    EXPECT_EQ(line.rules, RULES_OWARE);
    EXPECT_EQ(line.moves, std::vector<int8_t>{4});
    EXPECT_EQ(line.now.game_over, GAME_OVER);
    EXPECT_EQ(line.now.end_reason, END_MAJORITY);
    EXPECT_EQ(line.now.store[SOUTH], 25);
    EXPECT_EQ(line.now.store[NORTH], 20);
    EXPECT_TRUE(record.elsewhere.notes.empty()) << record.elsewhere.notes[0];
    EXPECT_EQ(record_side_name(record, SOUTH), "Kofi");
    EXPECT_EQ(record_side_name(record, NORTH), "Ama");
    EXPECT_EQ(record.elsewhere.result, "25-20");
    ASSERT_EQ(record.elsewhere.tags.size(), 7u);
    EXPECT_EQ(record.elsewhere.tags[6].name, "Annotator");
    EXPECT_EQ(record.elsewhere.tags[6].value, "Yaw \"the elder\"");
    ASSERT_EQ(record.elsewhere.comments.size(), 2u);
    EXPECT_EQ(record.elsewhere.comments[0].after, 0u);
    EXPECT_EQ(record.elsewhere.comments[0].text, "A study from the club");
    EXPECT_EQ(record.elsewhere.comments[1].after, 1u);
    EXPECT_EQ(record.elsewhere.comments[1].text, "wins: 25 is more than half");
    // No level of ours played it: it counts for nobody's record.
    EXPECT_EQ(record.game.mode, MODE_HUMAN_HUMAN);
    levels_tally tally{};
    tally_record(tally, read_record_summary(MAJORITY_FILE, strlen(MAJORITY_FILE)));
    EXPECT_TRUE(your_record_lines(tally).empty());

    game_record unfinished{};
    ASSERT_EQ(read_elsewhere(UNFINISHED_FILE, unfinished), 1);
    EXPECT_EQ(unfinished.game.line.moves, (std::vector<int8_t>{2, 11, 3, 6}));
    EXPECT_EQ(unfinished.game.line.now.game_over, GAME_PLAYING);
    EXPECT_EQ(unfinished.game.line.now.player, SOUTH);
    EXPECT_EQ(unfinished.game.line.stones, 4);
    EXPECT_TRUE(unfinished.elsewhere.notes.empty());
    EXPECT_EQ(record_side_name(unfinished, SOUTH), "?");
    EXPECT_EQ(unfinished.elsewhere.result, "*");
    // The independent model agrees on where it stands.
    const std::optional<ogn_game> again = read_ogn(UNFINISHED_FILE);
    ASSERT_TRUE(again.has_value());
    const ogn_replay replay = replay_ogn(*again, model_oware());
    for (int pit = 0; pit < 12; ++pit)
        EXPECT_EQ(unfinished.game.line.now.pits[pit], replay.end.pits[(size_t)pit]) << pit;
}

// Where the file and our rules part, the game opens up to the last move our
// rules allow, with a line that says where and why.
TEST(RecordsFromElsewhere, TellWhereOurRulesPartFromTheFile)
{
    const std::string usual = "[Variant \"Oware Abapa\"]\n\n";
    const std::string majority_start = "[FEN \"0-0-0-0-2-1-1-1-0-0-0-0-23-20-S\"]\n\n";
    const struct {
        const char *name;
        std::string text;
        size_t moves_read;
        const char *note; // empty: none
        int rules;
    } cases[] = {
        // A sows B to E, b sows c to f: A is empty.
        {"an empty pit", usual + "1. A b 2. A a *\n", 2,
         "The moves stop being legal at 2. South A: A is empty.", RULES_OWARE},
        {"the other side's pit", usual + "1. C D *\n", 1,
         "The moves stop being legal at 1. North D: D is South's pit, North is to move.",
         RULES_OWARE},
        // NORTH's row empty, SOUTH to move: only a pit that reaches it may be played.
        {"a move that does not feed",
         "[FEN \"1-0-0-0-0-5-0-0-0-0-0-0-22-20-S\"]\n\n1. A *\n", 0,
         "The moves stop being legal at 1. South A: A does not feed North.", RULES_OWARE},
        {"an end sooner", "[Variant \"Oware Abapa\"]\n" + majority_start + "1. E+2 b 2. F 25-20\n",
         1, "Our rules end the game before 1. North b: Ended by a majority.", RULES_OWARE},
        {"an end later", usual + "1. C f 25-23\n", 2,
         "Our rules play on after its last move; the file ends the game 25-23.", RULES_OWARE},
        {"an end the file does not give", majority_start + "1. E+2 *\n", 1,
         "Our rules end the game after its last move: Ended by a majority.", RULES_OWARE},
        {"another count", majority_start + "1. E+2 26-20\n", 1,
         "The file counts 26-20, our rules 25-20.", RULES_OWARE},
        {"the winner's result that agrees", majority_start + "1. E 1-0\n", 1, "", RULES_OWARE},
        // Lone stones chasing each other, six pits apart: after twelve moves
        // the start comes back, its second time, where another program may end
        // the game.
        {"an end at a second repetition",
         "[FEN \"1-0-0-0-0-0-1-0-0-0-0-0-23-23-S\"]\n\n"
         "1. A a 2. B b 3. C c 4. D d 5. E e 6. F f 24-24\n",
         12,
         "Our rules play on after its last move (a position met twice ends a game only at its "
         "third time here); the file ends the game 24-24.",
         RULES_OWARE},
        {"a rule set not ours", "[Variant \"Oware Nam-nam\"]\n\n1. C *\n", 1,
         "Variant \"Oware Nam-nam\" is not one of ours: played as Oware Abapa.", RULES_OWARE},
        {"our Kalah by its tag", "[Variant \"Kalah Basic\"]\n\n1. C *\n", 1, "", RULES_KALAH},
        {"our Awari by its name", "[Variant \"awari\"]\n\n1. C *\n", 1, "", RULES_AWARI},
        {"no result at all", usual + "1. C\n", 1, "", RULES_OWARE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        game_record record{};
        ASSERT_EQ(read_elsewhere(c.text, record), 1);
        EXPECT_EQ(record.game.line.moves.size(), c.moves_read);
        EXPECT_EQ(record.game.line.rules, c.rules);
        const std::vector<std::string> expected =
            *c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{};
        EXPECT_EQ(record.elsewhere.notes, expected);
        EXPECT_TRUE(line_is_legal(record.game.line));
    }
}

TEST(RecordsFromElsewhere, WhatCannotBeReadIsNoRecord)
{
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"no tag", "a player's notes\n1. C f\n"},
        {"ours, which is read whole or not at all",
         "[Variant \"Oware Abapa\"]\n[Event \"Mancala game\"]\n\n1. C *\n"},
        {"a FEN not a FEN", "[FEN \"4-4-4-S\"]\n\n1. C *\n"},
        {"more stones than the game holds",
         "[FEN \"9-9-9-9-9-9-9-9-9-9-9-9-0-0-S\"]\n\n1. C *\n"},
        {"a NUL byte", std::string("[Variant \"Oware\0Abapa\"]\n\n*\n", 26)},
    };
    for (const auto &c : cases) {
        game_record record{};
        record.date = "untouched";
        EXPECT_EQ(read_elsewhere(c.text, record), 0) << c.name;
        EXPECT_EQ(record.date, "untouched") << c.name;
    }
}

// In Past games: the files listed by name as they say of themselves, opened,
// studied without a word written into them (the study kept for the session),
// stepped to the end and played on.
TEST_F(ui_test, a_file_from_elsewhere_opens_and_plays_on_and_is_never_written)
{
    make_temp_dir(true);
    ASSERT_TRUE(fs::create_directory("records"));
    const std::string pictures = picture_folder();
    for (const char *picture : {"board.png", "background.png", "help.png"})
        fs::copy_file(pictures + "/" + picture, picture);
    fs::copy(pictures + "/images", "images", fs::copy_options::recursive);
    std::ofstream("records/club night.ogn", std::ios::binary) << MAJORITY_FILE;
    std::ofstream("records/unfinished.txt", std::ios::binary) << UNFINISHED_FILE;
    const std::vector<record_entry> entries = list_records();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(past_game_line(entries[0], MAJORITY_FILE),
              "club night.ogn: Kofi v Ama, South wins 25 - 20, Oware 4");
    EXPECT_EQ(past_game_line(entries[1], UNFINISHED_FILE),
              "unfinished.txt: ? v ?, unfinished, Oware 4");
    set_defaults();
    game_in_play().master_budget = 2000;
    game_state.game_mode = MODE_HUMAN_HUMAN;
    static int studies;
    studies = 0;
    study_past_game = [](game_record &record, long budget, void (*progress)(int, int)) {
        ++studies;
        study_record(record, budget, progress);
    };
    menu_selected = MENU_PAST_GAMES;
    uint32_t ms = 20;
    click(ms, JOY_X);          // Past games
    click(ms += 300, JOY_X);   // the first file, opened and studied
    click(ms += 300, JOY_B0);  // back to the list
    click(ms += 300, JOY_X);   // again: its study is kept for the session
    click(ms += 300, JOY_B0);
    click(ms += 300, JOY_DOWN); // the second file
    click(ms += 300, JOY_X);   // opened, studied
    click(ms += 300, JOY_DOWN); // to its end
    click(ms += 300, JOY_X);   // play from here
    click(ms += 300, JOY_X);   // SOUTH plays its cursor's pit, A
    stop_at(ms + 1000);
    run_until_stopped(game_loop);

    EXPECT_EQ(studies, 2);
    const game_line &line = game_in_play().line;
    EXPECT_EQ(line.rules, RULES_OWARE);
    EXPECT_EQ(line.moves, (std::vector<int8_t>{2, 11, 3, 6, 0}));
    EXPECT_EQ(line.played, 5);
    // The files are as they were, and nothing was written beside them.
    EXPECT_EQ(file_text("records/club night.ogn"), MAJORITY_FILE);
    EXPECT_EQ(file_text("records/unfinished.txt"), UNFINISHED_FILE);
    int files = 0;
    for (const auto &entry : fs::directory_iterator("records")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2);
}

} // namespace
