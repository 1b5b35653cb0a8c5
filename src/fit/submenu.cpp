/*
 * Fills the menu text held in the workspace, shows it, and records the choice there as well as
 * returning it.
 */
#include "src/fit/submenu.h"

#include <cstring>

#include "src/frame/frame.h"
#include "src/frame/menu.h"
#include "src/workspace.h"

int submenu(const char* const rows[], int numdisp, const char* keys, int numb) {
  setupwindow();
  for (int i = 0; i <= numdisp; ++i) std::strcpy(ws.menu1[i], rows[i]);
  std::strcpy(ws.menu2, keys);
  ws.choice = static_cast<int16_t>(menudisp(numb, numdisp, ws.menu1, ws.menu2));
  return ws.choice;
}
