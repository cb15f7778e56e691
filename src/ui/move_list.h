// The move list: a page of the game's moves in effect, opened with SELECT from
// the game screen, scrolled like the help, left with SELECT, B0 or MENU.
#pragma once

struct game_line;

void move_list_viewer(const game_line &line);
