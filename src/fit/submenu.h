// The menu step of the fit and transform submenus.
#pragma once

// Draws the menu frame, fills menu1 with the title and numdisp item rows and
// menu2 with the hot keys (numb of them), shows the menu and stores the
// selection in choice, which it returns.
int submenu(const char* const rows[], int numdisp, const char* keys, int numb);
