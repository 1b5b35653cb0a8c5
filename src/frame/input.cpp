#include "src/frame/input.h"

#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "platform/base/utf8.h"
#include "src/frame/convert.h"

// The key read as a one-character decimal number: its digit value, else 0.
// An extended key is read whole, so its scan code does not act afterwards.
int geti() {
  int key = con::getche();
  if (key == 0) con::getch();
  return key >= '0' && key <= '9' ? key - '0' : 0;
}

namespace {

bool ends_line(int key, bool separators) {
  return key == 10 || key == 13 || (separators && (key == ',' || key == ';'));
}

// The next key; echoed unless it is the key given back by ungetch.
int next_key(bool& echo) {
  echo = !con::has_putback();
  return con::getch();
}

// What a key stores: a character as UTF-8, an extended key as 0 and its scan code.
std::string stored_bytes(int key) {
  if (key == 0) return std::string(1, '\0') + static_cast<char>(con::getch());
  return utf8::encode(static_cast<char32_t>(key));
}

void read_line(char* iwrd, int leng, bool separators) {
  con::TextEntry entry;
  bool echo;
  int key = next_key(echo);
  if (key == 3) {
    iwrd[0] = '\0';
    return;
  }
  while (ends_line(key, separators) || key == ' ' || key == 8) {
    if (echo) con::echo(key);
    key = next_key(echo);
  }
  const size_t room = static_cast<size_t>(leng) + 1;
  size_t stored = 0;
  while (!ends_line(key, separators)) {
    if (key == 8) {
      if (echo) con::echo(key);
      stored = utf8::previous({iwrd, stored}, stored);  // all bytes of a UTF-8 character
      con::clreol();
    } else if (std::string bytes = stored_bytes(key); stored + bytes.size() <= room) {
      if (echo) con::echo(key);
      std::memcpy(iwrd + stored, bytes.data(), bytes.size());
      stored += bytes.size();
    } else {
      con::bell();
    }
    key = next_key(echo);
  }
  if (echo) con::echo(key);
  iwrd[stored] = '\0';
}

}  // namespace

void breads(char* iwrd, int leng) { read_line(iwrd, leng, true); }
void breadline(char* iwrd, int leng) { read_line(iwrd, leng, false); }

float breadf() {
  char text[37];
  breads(text, 35);
  return text_to_float(text);
}
