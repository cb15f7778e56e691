#include "ui/game_records.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/safe_write.h"
#include "rules/game_state.h"
#include "rules/move_notes.h"

namespace {

// Numbers below this were found taken in this run; the next record looks on from it.
int next_number = 1;
constexpr int MAX_RECORDS = 1000000;

const char *mode_name(int mode)
{
    return game_mode_name(mode);
}

} // namespace

std::string game_record_text(const saved_game &game)
{
    std::string text = "Mancala game record\n";
    text += std::string("Rules: ") + rules_for(game.line.rules).name + "\n";
    text += "Stones: " + std::to_string(game.line.stones) + "\n";
    text += std::string("Mode: ") + mode_name(game.mode) + "\n";
    text += "Level: " + std::to_string(game.level) + "\n";
    if (game.mode == MODE_HUMAN_CPU)
        text += std::string("Human plays: ") + (game.cpu_side == NORTH ? "South, first" : "North, second") + "\n";
    text += "Pits are numbered 1 to 6 from the left of the screen; 4x5: pit 4 captured 5.\n\n";
    for (const std::string &line : move_list_lines(game.line))
        text += line + "\n";
    return text;
}

int write_game_record(const saved_game &game)
{
    const std::string text = game_record_text(game);
    // Written whole under a fixed temporary name, then linked to the first free
    // number: a link never replaces an earlier file, and a record cut short
    // (by a full disk or the end of the battery) never gets a number.
    const char temp_name[] = "./records/record.new";
    unlink(temp_name);
    const int fd = open(temp_name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return 1; // no folder, no room: this record is lost
    const bool written = write_and_sync(fd, text.data(), text.size());
    if (close(fd) != 0 || !written) {
        unlink(temp_name);
        return 1;
    }
    int result = 1;
    for (; next_number < MAX_RECORDS; ++next_number) {
        char name[64];
        snprintf(name, sizeof name, "./records/game_%d.txt", next_number);
        if (link(temp_name, name) == 0) {
            ++next_number;
            result = 0;
            break;
        }
        if (errno != EEXIST)
            break;
    }
    unlink(temp_name);
    return result;
}
