#include "src/frame/frame.h"

#include "platform/base/printable.h"
#include "platform/console/console.h"
#include "src/workspace.h"

namespace {

// Clears the whole screen and writes the status line on row 1; the name is
// the user's, so its control characters are shown, not obeyed.
void statusline() {
  con::window(1, 1, 80, 25);
  con::clrscr();
  con::cprintf("\x1b[7mFile is : %s\x1b[0m", printable(ws.infilnam).c_str());
}

}  // namespace

void setupwindow() {
  statusline();
  con::gotoxy(1, 25);
  con::cprintf("\x1b[7m (V)IEW    D(O)S COMMAND     (D)IR    (L)OOK/CHANGE    (E)XIT <= \x1b[0m");
  con::window(1, 2, 80, 24);
}

void clearwindow() {
  statusline();
  con::window(1, 2, 80, 25);
}

void initscreen() {
  con::textbackground(1);
  con::textcolor(15);
  setupwindow();
}
