// The first visit of the menu, and the confirmed exit, which ends SDL and so
// comes last in its own program.
#include "ui_script.h"

namespace {

class menu_exit : public ui_test {};

TEST_F(menu_exit, first_visit_highlights_back_to_game)
{
    EXPECT_EQ(menu_selected, MENU_BACK);
    click(100, JOY_X); // activates the highlighted item, which leaves the menu
    stop_at(2000);
    options_menu();
    EXPECT_LT(fake.now_ms, 2000u);
}

TEST_F(menu_exit, x_confirms_the_exit_with_status_0)
{
    tap(100, 20, 150); // "Exit"
    tap(300, 160, 100); // a tap does not answer the question
    click(600, JOY_X);
    stop_at(2000);
    int status = -1;
    uint32_t ended_ms = 0;
    try {
        options_menu();
    } catch (const program_exit &e) {
        status = e.status;
        ended_ms = fake.now_ms;
    }
    EXPECT_EQ(status, 0);
    EXPECT_GE(ended_ms, 600u); // not before X
}

} // namespace
