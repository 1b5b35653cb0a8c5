#include "src/frame/frame.h"

#include "platform/console/console.h"
#include "src/workspace.h"

namespace {

// Clears the whole screen and writes the status line on row 1; the name is
// the user's, so its control characters are shown, not obeyed.
void statusline() {
  console::window(1, 1, 80, 25);
  console::clrscr();
  console::cprintf("\x1b[7mFile is : %s\x1b[0m", ws.infilnam);
}

}  // namespace

void setupwindow() {
  statusline();
  console::gotoxy(1, 25);
  console::cprintf("\x1b[7m (V)IEW    D(O)S COMMAND     (D)IR    (L)OOK/CHANGE    (E)XIT <= \x1b[0m");
  console::window(1, 2, 80, 24);
}

void clearwindow() {
  statusline();
  console::window(1, 2, 80, 25);
}

void initscreen() {
  console::textbackground(1);
  console::textcolor(15);
  setupwindow();
}
