#include "src/edit/xysetkill.h"

#include "platform/console/console.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"
#include "src/workspace.h"

void xysetkill() {
  clearwindow();
  console::cputs("\ndata set to kill : ");
  ws.nds = geti();
  console::cprintf("\nAre you sure you want to kill data set %d, %s", ws.nds, ws.plbl[ws.nds]);
  console::cputs("\ny or (n)");
  int a = console::getche();
  // An arrow as the answer refuses like any other key, and all of it is read.
  if (a == 0) console::getch();
  if (a == 'y') ws.clear(ws.nds);
}
