#include "ui/game_records.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/card.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"
#include "rules/game_state.h"
#include "rules/move_notes.h"

namespace {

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
    text += "Pits are numbered 1 to 6 from the left of the screen; 4x5: pit 4 captured 5.\n\n";
    // A game from a set-up board names where it began.
    const std::vector<std::string> start = set_up_start_lines(game.line);
    for (const std::string &line : start)
        text += line + "\n";
    if (!start.empty())
        text += "\n";
    for (const std::string &line : move_list_lines(game.line))
        text += line + "\n";
    return text;
}

int write_game_record(const saved_game &game)
{
    const std::string text = game_record_text(game);
    // Written whole under a temporary name first, so that a record cut short
    // (by a full card or the end of the battery) never gets a number.
    char temp_name[PATH_MAX];
    const int fd = create_temporary("./records/record", temp_name, sizeof temp_name);
    if (fd < 0)
        return 0; // no folder, no room: this record is lost
    const bool written = write_and_sync(fd, text.data(), text.size());
    if (close(fd) != 0 || !written) {
        card.unlink(temp_name);
        return 0;
    }
    // The number is taken by making its file, which succeeds for one name
    // only and never over an earlier file; the record then takes its place
    // (cut between the two, an empty file holds the number).
    for (int number = 1; number < MAX_RECORDS; ++number) {
        char name[64];
        snprintf(name, sizeof name, "./records/game_%d.txt", number);
        const int taken = card.open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (taken >= 0) {
            close(taken);
            if (card.rename(temp_name, name) != 0) {
                card.unlink(name);
                break;
            }
            return 1;
        }
        if (errno != EEXIST)
            break;
    }
    card.unlink(temp_name);
    return 0;
}
