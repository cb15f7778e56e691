// The records folder a window test opens in Past games, and the screens the
// window must show for it. Into RUN_FOLDER/records and TWIN_FOLDER/records:
//   game_1.txt      a record of the oldest kind, plain text (shown as text)
//   game_2.txt      a record of the tag-pair kind written before the players'
//                   notation, NORTH's pits lettered from the left
//   club night.ogn  an Oware game of another program in the notation, from a
//                   FEN to a majority: tags out of order, one of them unknown,
//                   comments, a variation, CRLF line ends
//   stops.ogn       one whose moves stop being legal under our rules
//   unfinished.txt  one not over, "?" for what it does not know
// The games of the notation are played by the tests' own model of the rules
// and written here by hand from the notation's facts, not by the game's
// writer; the game's reading of each must agree with the model. Both run
// folders get settings for Human vs Human, so that nobody thinks.
//
// OUT_FOLDER gets the screens, drawn by the game's own code without a window
// in TWIN_FOLDER, and plan.txt, a line per file in the order of the list:
//   open YS NAME     the list's entry whose first row stands at the last y of
//                    YS opens as NAME-start.png; YS holds the y of each entry
//                    down to it, joined by commas
//   pager YS NAME    the entry at the last y of YS opens as text: NAME.png
//   end NAME         Down: NAME-end.png, the game at its last move
//   play NAME        X, play from here: the game screen NAME-play.png
//   move NAME        X on the game screen: NAME-moved.png, the save NAME.sav
// and the files from elsewhere as they were written, to compare at the end.
// Usage: records_case RUN_FOLDER TWIN_FOLDER OUT_FOLDER
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/game_loop.h"
#include "app/record_study.h"
#include "app/startup.h"
#include "gfx/text.h"
#include "gfx/text_area.h"
#include "offscreen_game.h"
#include "ogn_reader.h"
#include "rules/game_state.h"
#include "rules/live_game.h"
#include "ui/game_records.h"
#include "ui/help_viewer.h"
#include "ui/options_menu.h"
#include "ui/past_games.h"

namespace {

int failures = 0;

void fail(const std::string &why)
{
    fprintf(stderr, "%s\n", why.c_str());
    ++failures;
}

uint32_t next_random(uint32_t &state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::string letter(int pit)
{
    return std::string(1, (char)(pit < 6 ? 'A' + pit : 'a' + (pit - 6)));
}

std::string fen_of(const model_position &p)
{
    std::string text;
    for (int pit : p.pits)
        text += std::to_string(pit) + "-";
    return text + std::to_string(p.store[0]) + "-" + std::to_string(p.store[1]) + "-" +
           (p.player == 0 ? "S" : "N");
}

// A game of the notation as another program might write it.
struct notation_file {
    std::vector<std::pair<std::string, std::string>> tags;
    model_position start;
    std::vector<int> moves;
    std::map<size_t, std::string> comments; // after so many moves
    size_t variation_after = 0;             // 0: none
    std::string result;
    std::string line_end = "\n";
};

// Moves numbered in pairs, each with the seeds it took, the comments after
// their moves, lines kept short.
std::string notation_text(const notation_file &f, const model_rules &r)
{
    std::string text;
    for (const auto &tag : f.tags)
        text += "[" + tag.first + " \"" + tag.second + "\"]" + f.line_end;
    text += f.line_end;
    std::string line;
    auto add = [&](const std::string &token) {
        if (!line.empty() && line.size() + 1 + token.size() > 70) {
            text += line + f.line_end;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + token;
    };
    model_position p = f.start;
    int number = 0;
    for (size_t k = 0; k < f.moves.size(); ++k) {
        const int pit = f.moves[k];
        if (k == 0 || p.player == 0)
            add(std::to_string(++number) + (p.player == 0 ? "." : "..."));
        std::string token = letter(pit);
        if (model_legal(p, pit, r)) {
            const model_position next = model_play(p, pit, r);
            const int taken = ogn_seeds_taken(p, next, pit, r);
            if (taken > 0)
                token += "+" + std::to_string(taken);
            p = next;
        }
        add(token);
        if (f.comments.count(k + 1))
            add("{" + f.comments.at(k + 1) + "}");
        if (f.variation_after == k + 1)
            add("(" + std::to_string(number) + ". " + letter(pit == 0 ? 1 : 0) + " {the other way})");
    }
    add(f.result);
    return text + line + f.line_end;
}

// Seeded moves of the model from `start`, until it is over or `limit` moves.
std::vector<int> model_moves(model_position p, const model_rules &r, uint32_t seed, int limit,
                             model_position &end)
{
    std::vector<int> moves;
    while ((int)moves.size() < limit && !model_over(p, r)) {
        std::vector<int> legal;
        for (int pit = 6 * p.player; pit < 6 * p.player + 6; ++pit)
            if (model_legal(p, pit, r))
                legal.push_back(pit);
        const int pit = legal[next_random(seed) % legal.size()];
        moves.push_back(pit);
        p = model_play(p, pit, r);
    }
    end = p;
    return moves;
}

std::string score(const model_position &p)
{
    return std::to_string(p.store[0]) + "-" + std::to_string(p.store[1]);
}

bool write_file(const std::string &name, const std::string &text)
{
    std::ofstream out(name, std::ios::binary);
    out << text;
    return (bool)out;
}

struct listed {
    std::string name, text;
    bool plain; // shown as text
};

// What the game's reading of a file from elsewhere must agree with: where the
// model's replay of the moves it takes stands.
void check_reading(const game_record &record, const std::string &text, size_t moves_expected,
                   const model_rules &r, const std::string &name)
{
    const game_line &line = record.game.line;
    if (line.moves.size() != moves_expected)
        fail(name + ": the game reads " + std::to_string(line.moves.size()) + " moves, not " +
             std::to_string(moves_expected));
    std::optional<ogn_game> read = read_ogn(text);
    if (!read) {
        fail(name + ": the tests' reader cannot read it");
        return;
    }
    read->moves.resize(moves_expected);
    const ogn_replay replay = replay_ogn(*read, r);
    const model_position counted = line.now.game_over == GAME_OVER ? replay.counted : replay.end;
    for (int pit = 0; pit < 12; ++pit)
        if (line.now.pits[pit] != counted.pits[(size_t)pit] ||
            (pit < 2 && line.now.store[pit] != counted.store[(size_t)pit]))
            fail(name + ": the game's replay does not stand where the model's does");
}

// The list's rows from y 10, 10 pixels apart: its heading (one row, as no
// game of ours here was played against the computer) and a gap, then each
// entry, whose line goes on in the rows under it when it is longer than the
// row (50 columns from x 10). The y of each entry's first row, down to the
// entry at `index`, joined by commas.
std::string list_rows(const std::vector<listed> &files, size_t index)
{
    std::string ys;
    int y = 10 + 2 * 10;
    for (size_t i = 0; i <= index; ++i) {
        const record_entry entry = {record_number_of(files[i].name), files[i].name};
        ys += (i ? "," : "") + std::to_string(y);
        y += 10 * (int)wrap_text(past_game_line(entry, files[i].text), columns_from(10), 6).size();
    }
    return ys;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s RUN_FOLDER TWIN_FOLDER OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const model_rules oware = model_oware();
    std::vector<listed> files;
    // Newest first: game_2, game_1; then the files from elsewhere by name.
    files.push_back({"game_2.txt",
                     "[Event \"Mancala game\"]\n[South \"Human\"]\n[North \"Human\"]\n"
                     "[Rules \"Mancala\"]\n[Stones \"4\"]\n"
                     "[FEN \"0,0,0,0,0,1/0,1,0,0,0,0/23/23 N\"]\n[Result \"1/2-1/2\"]\n"
                     "[Termination \"no legal move\"]\n\n1... b\n2. F\n1/2-1/2\n",
                     false});
    files.push_back({"game_1.txt",
                     "Mancala game record\nRules: Awari\nStones: 4\nMode: Human vs Human\n"
                     "Level: 1\nPits are numbered 1 to 6 from the left of the screen; 4x5: pit "
                     "4 captured 5.\n\n1. South 3\n1. North 1\nEnded by resignation\n",
                     true});

    // From a set-up board to a majority.
    notation_file club;
    club.start = read_ogn_fen("3-2-1-0-4-2-1-3-0-2-1-1-16-12-S").value();
    model_position club_end;
    club.moves = model_moves(club.start, oware, 7, 200, club_end);
    const int total = model_total(club_end);
    if (!(2 * club_end.store[0] > total || 2 * club_end.store[1] > total))
        fail("the club game does not end by a majority");
    club.tags = {{"North", "Ama"},          {"Result", score(club_end)}, {"Variant", "Oware Abapa"},
                 {"Annotator", "Yaw"},      {"South", "Kofi"},           {"FEN", fen_of(club.start)},
                 {"Event", "Club night"},   {"Date", "2024.03.09"}};
    club.comments = {{1, "a quiet start"}, {3, "now the pressure"}};
    club.variation_after = 2;
    club.result = score(club_end);
    club.line_end = "\r\n";
    const std::string club_text = notation_text(club, oware);

    // Legal moves, then SOUTH's letter when NORTH is to move.
    notation_file stops;
    stops.start = model_start(4);
    model_position stops_end;
    stops.moves = model_moves(stops.start, oware, 11, 9, stops_end);
    const size_t stops_legal = stops.moves.size();
    stops.moves.push_back(stops_end.player == 0 ? 6 : 0);
    stops.moves.push_back(2);
    stops.tags = {{"Variant", "Oware Abapa"}, {"South", "Kwame"}, {"North", "Esi"},
                  {"Result", "*"}};
    stops.result = "*";
    const std::string stops_text = notation_text(stops, oware);

    notation_file unfinished;
    unfinished.start = model_start(4);
    model_position unfinished_end;
    unfinished.moves = model_moves(unfinished.start, oware, 3, 12, unfinished_end);
    unfinished.tags = {{"Variant", "Oware Abapa"}, {"Event", "?"}, {"Site", "?"}, {"Date", "?"},
                       {"Round", "?"},            {"South", "?"}, {"North", "?"}, {"Result", "*"}};
    unfinished.result = "*";
    const std::string unfinished_text = notation_text(unfinished, oware);

    files.push_back({"club night.ogn", club_text, false});
    files.push_back({"stops.ogn", stops_text, false});
    files.push_back({"unfinished.txt", unfinished_text, false});

    const std::string settings =
        "mancala_game_mode=1\nmancala_game_rules=0\nmancala_level=1\nmancala_init_stones=4\n";
    for (int folder = 1; folder <= 2; ++folder) {
        const std::string run = argv[folder];
        if (!write_file(run + "/mancala.cfg", settings))
            return 2;
        for (const listed &f : files)
            if (!write_file(run + "/records/" + f.name, f.text))
                return 2;
    }
    char out[4096];
    if (const int failed = open_offscreen(argv[3], argv[2], out))
        return failed;
    const std::string out_folder = out;
    std::ofstream plan(out_folder + "/plan.txt", std::ios::binary);
    for (const listed &f : files)
        if (!write_file(out_folder + "/" + f.name, f.text))
            return 2;

    for (size_t index = 0; index < files.size(); ++index) {
        const listed &f = files[index];
        const std::string id = "file" + std::to_string(index + 1);
        const std::string row = list_rows(files, index);
        remove("mancala.sav");          // each file opened from a fresh start
        set_defaults();
        if (f.plain) {
            // The pager with the file's lines.
            std::vector<std::string> rows;
            size_t at = 0;
            while (at < f.text.size()) {
                size_t feed = f.text.find('\n', at);
                if (feed == std::string::npos)
                    feed = f.text.size();
                // A line longer than the pager's row goes on, indented, in the rows under it.
                for (const std::string &r : wrap_text(f.text.substr(at, feed - at), HELP_COLUMNS, 2))
                    rows.push_back(r);
                at = feed + 1;
            }
            std::vector<const char *> lines;
            for (const std::string &r : rows)
                lines.push_back(r.c_str());
            int top = 0;
            draw_pager_page(text_pager{lines.data(), (int)lines.size(), &top});
            write_png((out_folder + "/" + id + ".png").c_str());
            plan << "pager " << row << " " << id << "\n";
            continue;
        }
        game_record record{};
        const bool ours = read_record_text(f.text.data(), f.text.size(), record);
        if (!ours && !read_record_from_elsewhere(f.text.data(), f.text.size(), record)) {
            fail(f.name + ": the game cannot read it");
            continue;
        }
        if (f.name == "club night.ogn")
            check_reading(record, f.text, club.moves.size(), oware, f.name);
        if (f.name == "stops.ogn") {
            check_reading(record, f.text, stops_legal, oware, f.name);
            if (record.elsewhere.notes.size() != 1)
                fail("stops.ogn: no line says where the moves stop");
        }
        if (f.name == "unfinished.txt")
            check_reading(record, f.text, unfinished.moves.size(), oware, f.name);
        if (f.name == "club night.ogn" && record.elsewhere.comments.size() != 2)
            fail("club night.ogn: its comments are not kept");
        study_record(record, game_in_play().master_budget);
        const std::string title = ours ? "Past game 2" : f.name;
        // As the viewer shows it: a game of its own that nobody thinks in.
        live_game &playing = game_in_play();
        const game_state_record kept = game_state;
        live_game shown = {};
        shown.master_budget = playing.master_budget;
        attach_live_game(shown);
        game_state.game_mode = MODE_HUMAN_HUMAN;
        past_game_view view{record, 0};
        show_past_move(view);
        draw_past_game(view, title, NULL);
        write_png((out_folder + "/" + id + "-start.png").c_str());
        view.shown = (int)record.game.line.moves.size();
        show_past_move(view);
        draw_past_game(view, title, NULL);
        write_png((out_folder + "/" + id + "-end.png").c_str());
        attach_live_game(playing);
        game_state = kept;
        plan << "open " << row << " " << id << "\nend " << id << "\n";
        // Play from here, at the end, with the options' settings.
        for (int i = 0; i < MENU_ITEM_COUNT; ++i)
            if (has_working_value(menu_items[i]))
                menu_values[i] = *menu_items[i].setting.home;
        apply_menu_settings();
        play_on_from(record.game.line);
        draw_game();
        write_png((out_folder + "/" + id + "-play.png").c_str());
        plan << "play " << id << "\n";
        if (f.name == "unfinished.txt") {
            // The pit under the cursor, and the save the game keeps then.
            const int pit = pit_of_cursor(game_state.cursor[game_state.player]);
            model_position p = unfinished_end;
            if (f.name != "unfinished.txt" || !model_legal(p, pit, oware)) {
                fail(f.name + ": no move to play on with");
                continue;
            }
            std::vector<int> moves = unfinished.moves;
            moves.push_back(pit);
            if (!human_move())
                fail(f.name + ": the game refused the pit under the cursor");
            draw_game();
            write_png((out_folder + "/" + id + "-moved.png").c_str());
            std::string save = "mancala_save 3\nmode=1\nlevel=1\ncpu_side=1\nrules=2\nstones=4\n"
                               "start=4 4 4 4 4 4 4 4 4 4 4 4 0 0 0\nmoves=";
            for (size_t i = 0; i < moves.size(); ++i)
                save += (i ? " " : "") + std::to_string(moves[i]);
            save += "\nplayed=" + std::to_string(moves.size()) + "\nend=0 0\nrecord=0 0\n";
            write_file(out_folder + "/" + id + ".sav", save);
            plan << "move " << id << "\n";
        }
    }
    return failures ? 1 : 0;
}
