#include "src/workspace.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/printable.h"
#include "platform/base/utf8.h"

Workspace ws;

size_t text_end(std::string_view text) {
  return std::min(base::utf8::cut_cells(text, TEXT_CELLS), base::utf8::cut_bytes(text, TEXT_SIZE - 1));
}

void settext(char (&to)[TEXT_SIZE], std::string_view text) {
  std::string shown(text);
  // Bytes of 8-bit text (Latin-1, a DOS code page) stay: the screen shows a C1
  // byte as a replacement character and acts only on C0 and DEL.
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return (c >= 0 && c < 0x20) || c == 0x7f; }, '?');
  const size_t end = text_end(shown);
  std::memcpy(to, shown.data(), end);
  to[end] = '\0';
}

void setfilnam(const char* name, Workspace& w) {
  const char* slash = std::strrchr(name, '/');
  // Only shown: control characters as "?", so that a name cannot act on the terminal.
  const std::string shown = base::printable(slash && slash[1] ? slash + 1 : name);
  const size_t end = base::utf8::cut_bytes(shown, sizeof w.infilnam - 1);
  std::memcpy(w.infilnam, shown.data(), end);
  w.infilnam[end] = '\0';
}

void initialize(Workspace& w) {
  w.xmin = w.ymin = 0;
  w.xmax = w.ymax = 100;
  w.xint = w.yint = 20.0f;
  std::strcpy(w.title, "empty title");
  std::strcpy(w.xlabel, "xlabel");
  std::strcpy(w.ylabel, "ylabel");
  setfilnam("no file given", w);
  for (w.nds = 0; w.nds < 10; ++w.nds) {
    std::strcpy(w.plbl[w.nds], "empty");
    w.nxy[w.nds] = 0;
    w.pf[w.nds][1] = 1;
    w.pf[w.nds][2] = 1;
    w.pf[w.nds][3] = 4;
    w.ps[w.nds] = "stdpqriecl"[w.nds];
  }
  w.legpos[0] = 85.0f;
  w.legpos[1] = 95.0f;
}
