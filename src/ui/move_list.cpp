#include "ui/move_list.h"

#include <string>
#include <vector>

#include "input/input.h"
#include "rules/move_notes.h"
#include "rules/rule_set.h"
#include "ui/help_viewer.h"

void move_list_viewer(const game_line &line)
{
    drain_input();
    const std::vector<std::string> text = move_list_lines(line);
    std::vector<const char *> lines;
    lines.push_back("Moves (pits 1-6 from the left, 4x5: pit 4 took 5)");
    const std::string rules = std::string("Rules: ") + rules_for(line.rules).name + ", " +
                              std::to_string(line.stones) + " stones";
    lines.push_back(rules.c_str());
    lines.push_back("");
    const std::vector<std::string> start = set_up_start_lines(line);
    for (const std::string &row : start)
        lines.push_back(row.c_str());
    if (!start.empty())
        lines.push_back("");
    for (const std::string &row : text)
        lines.push_back(row.c_str());
    if (text.empty())
        lines.push_back("No moves yet");
    // The latest moves are what a player looks for: the page that ends with them.
    int top = (int)lines.size() > HELP_ROWS ? (int)lines.size() - HELP_ROWS : 0;
    run_pager(text_pager{lines.data(), (int)lines.size(), &top}, BTN_SELECT | BTN_B0 | BTN_MENU);
}
