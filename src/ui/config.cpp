#include "ui/config.h"

#include <algorithm>
#include <climits>
#include <stdint.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/regular_file.h"
#include "platform/safe_write.h"
#include "rules/number_text.h"
#include "ui/option_rows.h"

namespace {

const char CONFIG_FILE[] = "./mancala.cfg";
// A few short lines are all the game writes; a generous allowance for hand
// edits, past which a huge file (or one that never ends) is not read.
const long CONFIG_READ_LIMIT = 64 * 1024;
// The ends of int32_t, spelled out: the old kits' <stdint.h> hides its limits
// from C++ unless asked before its first inclusion.
const long INT32_LOWEST = -2147483647L - 1;
const long INT32_HIGHEST = 2147483647L;

// A hand-edited file must not drive the search or the stone pictures past what
// they are built for, so every value is brought into the menu's range: first
// read as the game plays it, where the setting says how (any rule set but 0
// plays Mancala, a negative one too), else to the nearer end.
int32_t value_in_range(const menu_setting &setting, long value)
{
    int32_t read = (int32_t)std::max<long>(INT32_LOWEST, std::min<long>(INT32_HIGHEST, value));
    if (setting.read_as)
        read = setting.read_as(read);
    return read < setting.lowest ? setting.lowest : read > setting.highest ? setting.highest : read;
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
    const long value = strtol(equals + 1, NULL, 10);
    for (int row = 0; row < MENU_ITEM_COUNT; ++row) {
        const menu_setting &setting = menu_items[row].setting;
        if (setting.config_key && strcasecmp(line, setting.config_key) == 0) {
            *setting.home = value_in_range(setting, value);
            return;
        }
    }
}

bool earlier_in_file(const menu_setting *a, const menu_setting *b)
{
    return a->config_line < b->config_line;
}

// The settings the file keeps, in its order. The rows' order on the screen
// is not the file's: the design's file has the level before the stones.
std::vector<const menu_setting *> settings_in_file_order()
{
    std::vector<const menu_setting *> kept;
    for (int row = 0; row < MENU_ITEM_COUNT; ++row)
        if (menu_items[row].setting.config_key)
            kept.push_back(&menu_items[row].setting);
    std::stable_sort(kept.begin(), kept.end(), earlier_in_file);
    return kept;
}

// A whole file as save_config writes it: a line for every setting kept, in
// the file's order, each the key, "=" and a number.
bool is_whole_config(const char *text, size_t size)
{
    const std::vector<const menu_setting *> kept = settings_in_file_order();
    const char *at = text, *end = text + size;
    for (size_t i = 0; i < kept.size(); ++i) {
        const size_t length = strlen(kept[i]->config_key);
        if ((size_t)(end - at) <= length || memcmp(at, kept[i]->config_key, length) != 0 ||
            at[length] != '=')
            return false;
        at += length + 1;
        if (at < end && *at == '-')
            ++at;
        const char *digits = at;
        while (at < end && *at >= '0' && *at <= '9')
            ++at;
        if (at == digits || at == end || *at++ != '\n')
            return false;
    }
    return at == end;
}

} // namespace

void read_config(FILE *file)
{
    // Lines longer than 511 characters arrive in pieces, each read as a line of its own.
    char line[512];
    while (ftell(file) < CONFIG_READ_LIMIT && fgets(line, sizeof line, file))
        read_config_line(line);
    // The lines come in any order; only all of them tell what the rules allow.
    int32_t values[MENU_ROOM] = {};
    for (int row = 0; row < MENU_ITEM_COUNT; ++row)
        if (menu_items[row].setting.home)
            values[row] = *menu_items[row].setting.home;
    fit_to_context(values);
    for (int row = 0; row < MENU_ITEM_COUNT; ++row)
        if (menu_items[row].setting.home)
            *menu_items[row].setting.home = values[row];
}

int load_config()
{
    // Settings saved when a cut came in the middle of putting them in place.
    char damaged[PATH_MAX];
    take_up_replacement(CONFIG_FILE, CONFIG_READ_LIMIT, is_whole_config, damaged, sizeof damaged);
    FILE *file = open_regular_file(CONFIG_FILE);
    if (!file)
        return 0;
    read_config(file);
    fclose(file);
    return 0;
}

void set_default_settings()
{
    for (int row = 0; row < MENU_ITEM_COUNT; ++row) {
        const menu_setting &setting = menu_items[row].setting;
        if (setting.config_key)
            *setting.home = setting.default_value;
    }
}

int save_config()
{
    const std::vector<const menu_setting *> kept = settings_in_file_order();
    std::string text;
    for (size_t i = 0; i < kept.size(); ++i)
        text += std::string(kept[i]->config_key) + "=" + number_text(*kept[i]->home) + "\n";
    return write_file_safely(CONFIG_FILE, text.data(), text.size()) ? 0 : 1;
}
