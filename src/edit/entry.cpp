#include "src/edit/entry.h"

#include <string>

#include "platform/base/utf8.h"
#include "platform/console/console.h"
#include "src/files/datetime.h"
#include "src/frame/convert.h"
#include "src/frame/input.h"

bool arrow(int scan) {
  return scan == console::SC_UP || scan == console::SC_DOWN || scan == console::SC_LEFT || scan == console::SC_RIGHT;
}

int entry(int key, char* text, int leng, int cells) {
  // Enter, line feed and backspace before a value are skipped by the line
  // input; any other control key would only end or cancel an empty entry.
  if ((key < 32 && key != 8 && key != 10 && key != 13) || key == 127) {
    text[0] = '\0';
    return KEY_ESC;
  }
  // Shown as a read with echo shows keys: printable characters, and backspace
  // and line feed moving the cursor.
  console::clreol();  // the old value does not show beside the new one
  console::echo(key);
  console::ungetch(key);
  return breadentry(text, leng, cells);
}

int field_entry(int key, char* text, int leng, int cells) {
  constexpr int CTRL_C = 3;
  if (key != CTRL_C) return entry(key, text, leng, cells);
  text[0] = '\0';
  return KEY_ENTER;
}

const char* take_value(const char* text, bool dates, double& value) {
  if (dates && datetime::parse(text, value)) return nullptr;
  if (dates && text[0] && !whole_number(text)) return DATE_REFUSED;
  return typed_double(text, value) ? nullptr : NUMBER_REFUSED;
}

void putcut(const char* text, int cells) {
  const std::string all(text);
  console::cputs(all.substr(0, base::utf8::cut_cells(all, cells)));
}
