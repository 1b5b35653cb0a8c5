#include "src/frame/input.h"

#include <cstring>
#include <string>

#include "platform/base/utf8.h"
#include "platform/console/console.h"
#include "src/frame/convert.h"

namespace {

int digit(int key) { return key >= '0' && key <= '9' ? key - '0' : 0; }

constexpr int CTRL_C = 3;
constexpr int BACKSPACE = 8;

// How a line is read: which keys end it besides Enter and line feed.
struct LineKind {
  bool separators;     // "," and ";"
  bool fields;         // Tab and extended keys (an editor's field)
  bool empty = false;  // Enter at once ends an empty line instead of being skipped
};

bool ends_line(int key, LineKind kind) {
  return key == 10 || key == KEY_ENTER || (kind.separators && (key == ',' || key == ';'));
}

bool cancels(int key) { return key == KEY_ESC || key == CTRL_C; }

// A key that is no text: a control character or an extended key.
bool control(int key) { return key < 32 || key == 127 || (key & console::EXTENDED); }

// The next key, extended keys as console::EXTENDED | scan code; echo tells
// whether the key was typed rather than given back by ungetch.
int next_key(bool& echo) {
  echo = !console::has_putback();
  const int key = console::getch();
  return key == 0 ? console::EXTENDED | console::getch() : key;
}

// Reads a line of at most leng + 1 bytes and cells cells into iwrd; returns
// the key that ended it as breadentry does, but CTRL_C for a Ctrl-C.
int read_line(char* iwrd, int leng, int cells, LineKind kind) {
  console::TextEntry entry;
  const size_t room = static_cast<size_t>(leng) + 1;
  size_t stored = 0;
  bool echo;
  int key = next_key(echo);
  // Blanks, separators and backspaces before the text are skipped.
  while ((ends_line(key, kind) && !kind.empty) || key == ' ' || key == BACKSPACE) {
    if (echo) console::echo(key);
    key = next_key(echo);
  }
  for (;; key = next_key(echo)) {
    if (ends_line(key, kind)) {
      if (echo) console::echo(key);
      key = KEY_ENTER;
      break;
    }
    if (cancels(key)) {
      stored = 0;
      break;
    }
    if (kind.fields && (key == KEY_TAB || (key & console::EXTENDED))) break;
    if (key == BACKSPACE) {
      if (echo) console::echo(key);
      stored = base::utf8::previous({iwrd, stored}, stored);  // all bytes of a UTF-8 character
      console::clreol();
      continue;
    }
    const std::string bytes = control(key) ? "" : base::utf8::encode(static_cast<char32_t>(key));
    if (bytes.empty()) {
      console::refuse();
      continue;
    }
    if (stored + bytes.size() > room ||
        base::utf8::width({iwrd, stored}) + base::utf8::width(static_cast<char32_t>(key)) > cells) {
      console::refuse(true);  // nothing more of a paste fits either
      continue;
    }
    if (echo) console::echo(key);
    std::memcpy(iwrd + stored, bytes.data(), bytes.size());
    stored += bytes.size();
  }
  iwrd[stored] = '\0';
  return key;
}

}  // namespace

// No character takes more cells than bytes: leng + 1 cells leave the bound to the bytes.
bool breads(char* iwrd, int leng) { return !cancels(read_line(iwrd, leng, leng + 1, {true, false})); }
bool breadline(char* iwrd, int leng) { return !cancels(read_line(iwrd, leng, leng + 1, {false, false})); }
bool breadoptional(char* iwrd, int leng) { return !cancels(read_line(iwrd, leng, leng + 1, {false, false, true})); }
bool breadname(char* iwrd, int leng) { return read_line(iwrd, leng, leng + 1, {true, false}) != KEY_ESC; }

int breadentry(char* iwrd, int leng, int cells) {
  const int end = read_line(iwrd, leng, cells, {true, true});
  return cancels(end) ? KEY_ESC : end;
}

// The key read as a one-character decimal number: its digit value, else 0.
int geti() {
  int key;
  askkey(key);
  return digit(key);
}

// An extended key is read whole, so its scan code does not act afterwards.
bool askkey(int& key) {
  key = console::getche();
  if (key == 0) console::getch();
  return !cancels(key);
}

bool askfrom(const char* keys, int& key) {
  for (;;) {
    bool echo;
    key = next_key(echo);
    if (cancels(key)) return false;
    if (key > 0 && !(key & console::EXTENDED) && std::strchr(keys, key)) {
      if (echo) console::echo(key);
      return true;
    }
    console::bell();
  }
}

bool askdigit(int& value) {
  int key;
  if (!askfrom("0123456789", key)) return false;
  value = digit(key);
  return true;
}

bool asknumber(const char* prompt, double& value) {
  for (;;) {
    console::cputs(prompt);
    char text[37];
    if (!breads(text, 35)) return false;
    if (typed_double(text, value)) return true;
    console::cprintf("\n %s", NUMBER_REFUSED);
  }
}
