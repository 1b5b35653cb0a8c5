#include "src/workspace.h"

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/utf8.h"
#include "src/frame/frame.h"
#include "src/frame/mainloop.h"

Workspace ws;

void setfilnam(const char* name) {
  const char* slash = std::strrchr(name, '/');
  const std::string base = slash && slash[1] ? slash + 1 : name;
  size_t end = 0;
  for (char32_t cp; end < base.size();) {
    const size_t len = utf8::decode(base, end, cp);
    if (end + len >= sizeof ws.infilnam) break;
    end += len;
  }
  std::memcpy(ws.infilnam, base.data(), end);
  ws.infilnam[end] = '\0';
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
