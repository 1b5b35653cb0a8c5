// The boxed menu with hot keys, arrow-key highlight and command bar keys.
#pragma once

// Shows the menu p1 (row 0 the title, rows 1..numdisp the items) and returns
// the selection: 1..numb by hot key of p2, the highlighted item by Space, a
// digit 1..9 as itself, -1 for Escape or when numdisp > numb. A control key
// (Ctrl-R) selects only the position of p2 that holds that very character.
int menudisp(int numb, int numdisp, const char p1[][40], const char* p2);
// A routine run each time a menu is about to be shown, between the commands
// of every menu (the top level records there what a command changed, for
// undo); none by default.
void set_before_menu(void (*hook)());
