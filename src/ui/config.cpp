#include "ui/config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "gfx/game_view.h"
#include "platform/regular_file.h"
#include "platform/sound.h"
#include "platform/safe_write.h"
#include "rules/game_state.h"

namespace {

const char CONFIG_FILE[] = "./mancala.cfg";
// Four short lines are all the game writes; a generous allowance for hand
// edits, past which a huge file (or one that never ends) is not read.
constexpr long CONFIG_READ_LIMIT = 64 * 1024;

struct config_key {
    const char *name;
    int32_t *field;
    long lowest, highest; // what the options menu offers
};

// A hand-edited file must not drive the search or the stone pictures past what
// they are built for, so every value is brought into the menu's range.
const config_key config_keys[] = {
    {"mancala_game_mode", &game_state.game_mode, MODE_HUMAN_CPU, MODE_CPU_CPU},
    {"mancala_game_rules", &game_state.game_rules, RULES_AWARI, RULES_MANCALA},
    {"mancala_level", &game_state.level, LEVEL_LOWEST, LEVEL_MASTER},
    {"mancala_init_stones", &game_state.init_stones, STONES_LOWEST, STONES_HIGHEST},
    // Beyond the first four: older readers skip keys they do not know.
    {"mancala_sound", &sound_volume, VOLUME_OFF, VOLUME_HIGHEST},
    // How the game screen shows the play; after the four settings of old files.
    {"mancala_counts", &game_view.show_counts, 0, 1},
    {"mancala_speed", &game_view.speed, SPEED_NORMAL, SPEED_INSTANT},
};

long clamp(long value, long lowest, long highest)
{
    return value < lowest ? lowest : value > highest ? highest : value;
}

void read_config_line(char *line)
{
    line[strcspn(line, "\n")] = '\0';
    line[strcspn(line, "\r")] = '\0';
    if (line[0] == '#')
        return;
    char *equals = strchr(line, '=');
    if (!equals)
        return;
    *equals = '\0';
    long value = strtol(equals + 1, nullptr, 10);
    for (const config_key &key : config_keys) {
        if (strcasecmp(line, key.name) == 0) {
            // Any rule set but 0 plays Mancala, a negative one too.
            if (key.field == &game_state.game_rules && value != RULES_AWARI)
                value = RULES_MANCALA;
            *key.field = (int32_t)clamp(value, key.lowest, key.highest);
            return;
        }
    }
}


} // namespace

void read_config(FILE *file)
{
    // Lines longer than 511 characters arrive in pieces, each read as a line of its own.
    char line[512];
    while (ftell(file) < CONFIG_READ_LIMIT && fgets(line, sizeof line, file))
        read_config_line(line);
}

int load_config()
{
    FILE *file = open_regular_file(CONFIG_FILE);
    if (!file)
        return 0;
    read_config(file);
    fclose(file);
    return 0;
}

int save_config()
{
    std::string text;
    for (const config_key &key : config_keys)
        text += std::string(key.name) + "=" + std::to_string(*key.field) + "\n";
    return write_file_safely(CONFIG_FILE, text.data(), text.size()) ? 0 : 1;
}
