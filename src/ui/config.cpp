#include "ui/config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rules/game_state.h"

namespace {

const char CONFIG_FILE[] = "./mancala.cfg";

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
    {"mancala_level", &game_state.level, 1, 10},
    {"mancala_init_stones", &game_state.init_stones, 4, 8},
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
    while (fgets(line, sizeof line, file))
        read_config_line(line);
}

int load_config()
{
    FILE *file = fopen(CONFIG_FILE, "r");
    if (!file)
        return 0;
    read_config(file);
    fclose(file);
    return 0;
}

int save_config()
{
    // Written beside the old file and renamed over it, so that a failure at any
    // point leaves the old settings whole rather than a truncated file.
    char temp_name[] = "./mancala.cfg.XXXXXX";
    int fd = mkstemp(temp_name);
    if (fd < 0)
        return 1;
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE *file = fdopen(fd, "w");
    if (!file) {
        close(fd);
        unlink(temp_name);
        return 1;
    }
    bool written =
        fprintf(file, "mancala_game_mode=%d\n", game_state.game_mode) > 0 &&
        fprintf(file, "mancala_game_rules=%d\n", game_state.game_rules) > 0 &&
        fprintf(file, "mancala_level=%d\n", game_state.level) > 0 &&
        fprintf(file, "mancala_init_stones=%d\n", game_state.init_stones) > 0 &&
        fflush(file) == 0 && fsync(fileno(file)) == 0;
    written = (fclose(file) == 0) && written;
    if (!written || rename(temp_name, CONFIG_FILE) != 0) {
        unlink(temp_name);
        return 1;
    }
    return 0;
}
