#include "src/frame/input.h"

#include "platform/console.h"
#include "src/frame/convert.h"

// The key read as a one-character decimal number: its digit value, else 0.
int geti() {
  int key = con::getche();
  return key >= '0' && key <= '9' ? key - '0' : 0;
}

namespace {

bool ends_line(int key) { return key == 10 || key == 13 || key == ',' || key == ';'; }

}  // namespace

void breads(char* iwrd, int leng) {
  int key = con::getche();
  if (key == 3) {
    iwrd[0] = '\0';
    return;
  }
  while (ends_line(key) || key == ' ' || key == 8) key = con::getche();
  int stored = 0;
  for (int k = 0; !ends_line(key) && k <= leng; ++k) {
    if (key == 8) {
      if (stored > 0) --stored;
      con::clreol();
    } else {
      iwrd[stored++] = static_cast<char>(key);
    }
    key = con::getche();
  }
  iwrd[stored] = '\0';
}

float breadf() {
  char text[37];
  breads(text, 35);
  return text_to_float(text);
}
