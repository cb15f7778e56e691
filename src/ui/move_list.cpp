#include "ui/move_list.h"

#include <string>
#include <vector>

#include "gfx/text.h"
#include "input/input.h"
#include "rules/move_notes.h"
#include "rules/number_text.h"
#include "rules/rule_set.h"
#include "ui/help_viewer.h"

namespace {

const int CONTINUED_INDENT = 4;

} // namespace

void move_list_viewer(const game_line &line)
{
    drain_input();
    // A turn of many extra turns goes on in the rows below, indented.
    std::vector<std::string> text;
    const std::vector<std::string> turns = move_list_lines(line);
    for (size_t i = 0; i < turns.size(); ++i) {
        const std::vector<std::string> rows = wrap_text(turns[i], HELP_COLUMNS, CONTINUED_INDENT);
        text.insert(text.end(), rows.begin(), rows.end());
    }
    std::vector<const char *> lines;
    lines.push_back("Moves: pits A-F South's from the left, a-f North's");
    lines.push_back("from the right; D+5: D captured 5");
    const std::string rules = std::string("Rules: ") + rules_for(line.rules).name + ", " +
                              number_text(line.stones) + " stones";
    lines.push_back(rules.c_str());
    lines.push_back("");
    const std::vector<std::string> start = set_up_start_lines(line);
    for (size_t i = 0; i < start.size(); ++i)
        lines.push_back(start[i].c_str());
    if (!start.empty())
        lines.push_back("");
    for (size_t i = 0; i < text.size(); ++i)
        lines.push_back(text[i].c_str());
    if (text.empty())
        lines.push_back("No moves yet");
    // The latest moves are what a player looks for: the page that ends with them.
    int top = (int)lines.size() > HELP_ROWS ? (int)lines.size() - HELP_ROWS : 0;
    const text_pager pager = {&lines[0], (int)lines.size(), &top}; // never empty: the heading
    run_pager(pager, BTN_SELECT | BTN_B0 | BTN_MENU);
}
