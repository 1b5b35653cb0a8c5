#include "src/workspace.h"

#include <cstring>

#include "platform/console.h"
#include "src/frame/frame.h"
#include "src/frame/mainloop.h"

Workspace ws;

void setfilnam(const char* name) {
  size_t n = std::strlen(name);
  if (n >= sizeof ws.infilnam) {
    n = sizeof ws.infilnam - 1;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;  // not inside a UTF-8 character
  }
  std::memcpy(ws.infilnam, name, n);
  ws.infilnam[n] = '\0';
}

void initialize() {
  con::textbackground(1);
  con::textcolor(15);
  ws.xmin = ws.ymin = 0;
  ws.xmax = ws.ymax = 100;
  ws.xint = ws.yint = 20.0f;
  std::strcpy(ws.title, "empty title");
  std::strcpy(ws.xlabel, "xlabel");
  std::strcpy(ws.ylabel, "ylabel");
  setfilnam("no file given");
  for (ws.nds = 0; ws.nds < 10; ++ws.nds) {
    std::strcpy(ws.plbl[ws.nds], "empty");
    ws.nxy[ws.nds] = 0;
    ws.pf[ws.nds][1] = 1;
    ws.pf[ws.nds][2] = 1;
    ws.pf[ws.nds][3] = 4;
    ws.ps[ws.nds] = "stdpqriecl"[ws.nds];
  }
  ws.legpos[0] = 85.0f;
  ws.legpos[1] = 95.0f;
  setupwindow();
}

void restart() {
  clearwindow();
  con::cprintf("\n\n Are you sure you want to restart? (all data will be lost)\n");
  con::cprintf(" y or (n)  \n");
  if (con::getche() != 'y') return;
  con::window(1, 1, 80, 25);
  con::clrscr();
  startup();
  initialize();
}
