// The lines that tell a screen's buttons ("V: side to play  Page Up: clear"),
// named as the device in hand names them (platform/button_names.h).
#pragma once

#include <string>
#include <vector>

struct legend_entry {
    int button;       // JOY_*
    int other_button; // named after it, "Left/Right"; -1 for none
    const char *does; // "place"
};

// The entries in order, two spaces apart, in as few lines of at most
// `columns` characters as that order allows; `name` names each button.
std::vector<std::string> legend_lines(const legend_entry *entries, int count, int columns,
                                      const char *(*name)(int button));
// The same with this build's names.
std::vector<std::string> legend_lines(const legend_entry *entries, int count, int columns);
