/*
 * Fills lines greedily with button hints, storing the current line and starting another when the
 * next entry would not fit.
 */
#include "ui/legend.h"

#include "platform/button_names.h"

std::vector<std::string> legend_lines(const legend_entry *entries, int count, int columns,
                                      const char *(*name)(int button))
{
    std::vector<std::string> lines;
    std::string line;
    for (int i = 0; i < count; ++i) {
        const legend_entry &entry = entries[i];
        std::string text = name(entry.button);
        if (entry.other_button >= 0)
            text += std::string("/") + name(entry.other_button);
        text += std::string(": ") + entry.does;
        // The 2 is the gap: 20 characters plus a 14-character entry need 36 columns. An entry
        // wider than `columns` stands alone, uncut.
        if (!line.empty() && (int)(line.size() + 2 + text.size()) > columns) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : "  ") + text;
    }
    // The last line is still pending here; a count of 0 gives no lines.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::vector<std::string> legend_lines(const legend_entry *entries, int count, int columns)
{
    return legend_lines(entries, count, columns, button_name);
}
