#include "src/edit/entry.h"

#include <string>

#include "platform/console/console.h"
#include "platform/base/utf8.h"
#include "src/frame/input.h"

bool arrow(int scan) {
  return scan == con::SC_UP || scan == con::SC_DOWN || scan == con::SC_LEFT || scan == con::SC_RIGHT;
}

void entry(int key, char* text, int leng) {
  // Shown as a read with echo shows keys: printable characters, and backspace,
  // line feed and carriage return moving the cursor; other control keys show nothing.
  con::echo(key);
  con::ungetch(key);
  breads(text, leng);
}

void putcut(const char* text, int cells) {
  const std::string all(text);
  con::cputs(all.substr(0, utf8::cut_cells(all, cells)));
}
