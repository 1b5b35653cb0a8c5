// The screen model and the key reads of the text console.
#include "platform/console/console.h"

#include <algorithm>
#include <cstdarg>
#include <utility>

#include "platform/base/format.h"
#include "platform/base/runtime.h"
#include "platform/base/utf8.h"
#include "platform/graphics/graphics.h"

namespace console {
namespace {

struct State {
  Screen scr;
  int left = 1, top = 1, right = COLS, bottom = ROWS;  // active window
  int col = 1, row = 1;                                // cursor, screen coordinates
  uint8_t fg = 7, bg = 0;
  bool reverse = false;
  int putback = -1;
  int pending_scan = -1;
  int entries = 0;           // text entries reading (nested: a form's field)
  bool last_pasted = false;  // the last key read came in a paste
  bool paste_cut = false;    // the rest of the current paste is dropped
  bool paste_rang = false;   // ... and the bell for it has rung
};

State st;
KeySource* keys = nullptr;
Presenter* shown_on = nullptr;
void (*quit_question)() = nullptr;

void scroll_up() {
  for (int r = 0; r < ROWS - 1; ++r)
    for (int c = 0; c < COLS; ++c) st.scr.cells[r][c] = st.scr.cells[r + 1][c];
  for (auto& cell : st.scr.cells[ROWS - 1]) cell = Cell{U' ', st.fg, st.bg, false};
}

void newline() {
  st.col = 1;
  if (st.row < ROWS) {
    ++st.row;
  } else {
    scroll_up();
  }
}

Cell blank() { return Cell{U' ', st.fg, st.bg, false}; }

// Columns from..to of a row are about to be replaced: a wide character that
// lies only half inside them loses its other half too.
void split_edges(int row, int from, int to) {
  Cell* cells = st.scr.cells[row - 1];
  if (from > 1 && cells[from - 1].ch == RIGHT_HALF) cells[from - 2].ch = U' ';
  if (to < COLS && cells[to].ch == RIGHT_HALF) cells[to].ch = U' ';
}

void clear_cells(int row, int from, int to) {
  split_edges(row, from, to);
  for (int c = from; c <= to; ++c) st.scr.cells[row - 1][c - 1] = blank();
}

// A character of no width (a combining mark) joins the character before it
// on the row where they compose to one of the same width; else it is dropped.
void attach(char32_t mark) {
  int c = st.col - 1;
  Cell* cells = st.scr.cells[st.row - 1];
  if (c > 1 && cells[c - 1].ch == RIGHT_HALF) --c;
  if (c < 1) return;
  const char32_t base = cells[c - 1].ch;
  const char32_t both = base::utf8::compose(base, mark);
  if (both != 0 && base::utf8::width(both) == base::utf8::width(base)) cells[c - 1].ch = both;
}

void place(char32_t ch) {
  const char32_t shown = base::utf8::shown(ch);
  const int cells = base::utf8::width(shown);
  if (cells == 0) return attach(shown);
  if (st.col + cells - 1 > COLS) newline();
  split_edges(st.row, st.col, st.col + cells - 1);
  Cell* at = &st.scr.cells[st.row - 1][st.col - 1];
  at[0] = Cell{shown, st.fg, st.bg, st.reverse};
  if (cells == 2) at[1] = Cell{RIGHT_HALF, st.fg, st.bg, st.reverse};
  st.col += cells;
}

void put(char32_t ch) {
  switch (ch) {
    case U'\n': newline(); return;
    case U'\r': st.col = st.left; return;
    case U'\b':  // over a wide character whole
      if (st.col > 1) --st.col;
      if (st.col > 1 && st.scr.cells[st.row - 1][st.col - 1].ch == RIGHT_HALF) --st.col;
      return;
    case U'\t': st.col = ((st.col - 1) / 8 + 1) * 8 + 1; break;
    case U'\a': return;
    default: place(ch);
  }
  if (st.col > COLS) newline();
}

// A parameter past this is no code the model knows; longer runs of digits
// (a label may hold any) stop growing here instead of overflowing.
constexpr int PARAMETER_CAP = 99999;

// Handles ESC "[7m" and ESC "[0m"; returns the bytes consumed at text[i].
size_t escape(const std::string& text, size_t i) {
  size_t j = i + 1;
  if (j >= text.size() || text[j] != '[') return 1;
  ++j;
  int value = 0;
  while (j < text.size() && text[j] >= '0' && text[j] <= '9')
    value = std::min(value * 10 + (text[j++] - '0'), PARAMETER_CAP);
  if (j >= text.size()) return j - i;
  if (text[j] == 'm') {
    if (value == 7) st.reverse = true;
    if (value == 0) st.reverse = false;
  }
  return j + 1 - i;
}

void write(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\x1b') {
      i += escape(text, i);
      continue;
    }
    char32_t cp;
    i += base::utf8::decode(text, i, cp);
    put(cp);
  }
  if (shown_on) shown_on->mirror(text);
}

}  // namespace

// Enter shows nothing: its echo must not take the cursor back over the row,
// where the next prompt would overwrite what was typed.
void echo(int key) {
  if (key == 8) {
    const int from = st.col;
    put(U'\b');
    if (shown_on) shown_on->mirror(std::string(static_cast<size_t>(from - st.col), '\b'));
  } else if (key == 10 || (key >= 32 && key != 127 && key < EXTENDED)) {
    write(base::utf8::encode(static_cast<char32_t>(key)));
  }
}

void bell() {
  if (shown_on) shown_on->bell();
}

void present() {
  if (!shown_on) return;
  if (graphics::active()) {
    shown_on->show_graphics();
  } else {
    st.scr.cursor_col = st.col;
    st.scr.cursor_row = st.row;
    shown_on->show_text(st.scr);
  }
}

namespace {

// The rest of the paste the last key came in is dropped, by the key source
// where it can, else key by key here.
void cut_paste() {
  st.paste_cut = true;
  if (keys) keys->drop_paste(st.paste_rang);
}

// False for a pasted key that no text entry takes; it rings the bell once a paste.
bool typed(int key) {
  st.last_pasted = key & PASTED;
  if (!st.last_pasted || (key & PASTE_START)) st.paste_cut = st.paste_rang = false;
  if (!st.last_pasted || (st.entries > 0 && !st.paste_cut)) return true;
  if (!std::exchange(st.paste_rang, true)) bell();
  cut_paste();
  return false;
}

int read_key(bool with_echo) {
  if (st.putback >= 0) return std::exchange(st.putback, -1);
  if (st.pending_scan >= 0) return std::exchange(st.pending_scan, -1);
  if (!keys) throw KeysExhausted{};
  int key;
  do {
    present();
    key = keys->next_key();
  } while (!typed(key));
  key &= ~(PASTED | PASTE_START);
  if (key & EXTENDED) {
    st.pending_scan = key & 0xFF;
    return 0;
  }
  if (with_echo) echo(key);
  return key;
}

}  // namespace

void refuse(bool rest) {
  if (!st.last_pasted) return bell();
  if (!std::exchange(st.paste_rang, true)) bell();
  if (rest) cut_paste();
}

void set_keys(KeySource* source) { keys = source; }
void set_presenter(Presenter* p) { shown_on = p; }

void reset() { st = State{}; }

void window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > COLS || bottom > ROWS || left > right || top > bottom) return;
  st.left = left;
  st.top = top;
  st.right = right;
  st.bottom = bottom;
  st.col = left;
  st.row = top;
  if (shown_on) shown_on->window_changed();
}

void clrscr() {
  for (int r = st.top; r <= st.bottom; ++r) clear_cells(r, st.left, st.right);
  st.col = st.left;
  st.row = st.top;
  if (shown_on) shown_on->mirror("\x1b[H\x1b[2J");
}

void clreol() {
  if (st.col <= st.right) clear_cells(st.row, st.col, st.right);
  if (shown_on) shown_on->mirror("\x1b[K");
}

void gotoxy(int x, int y) {
  int c = st.left + x - 1, r = st.top + y - 1;
  if (x < 1 || y < 1 || c > st.right || r > st.bottom) return;
  st.col = c;
  st.row = r;
}

int wherex() { return st.col - st.left + 1; }
int wherey() { return st.row - st.top + 1; }
void textbackground(int colour) { st.bg = static_cast<uint8_t>(colour & 0x0F); }
void textcolor(int colour) { st.fg = static_cast<uint8_t>(colour & 0x0F); }

int cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  bool ok = base::vformat(text, format, args);
  va_end(args);
  if (!ok) return -1;
  write(text);
  return static_cast<int>(text.size());
}

void cputs(const char* text) { write(text); }
void cputs(const std::string& text) { write(text); }

int getch() { return read_key(false); }
int getche() { return read_key(true); }
void ungetch(int key) { st.putback = key; }
bool has_putback() { return st.putback >= 0; }

TextEntry::TextEntry() { ++st.entries; }

TextEntry::~TextEntry() {
  --st.entries;
  if (st.last_pasted && !st.paste_cut) cut_paste();
}

void set_quit_question(void (*ask)()) { quit_question = ask; }

void quit() {
  if (!quit_question) exit_program(1);
  State saved = st;
  quit_question();
  st = saved;
}

void anykey() {
  if (getch() == 0) getch();
}

const Screen& screen() { return st.scr; }

std::string row_text(const Screen& screen, int row) {
  std::string out;
  for (const Cell& cell : screen.cells[row - 1])
    if (cell.ch != RIGHT_HALF) out += base::utf8::encode(cell.ch);
  return out;
}

std::string row_text(int row) { return row_text(st.scr, row); }

std::string screen_text() {
  std::string out;
  for (int r = 1; r <= ROWS; ++r) {
    std::string line = row_text(r);
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    if (r < ROWS) out += '\n';
  }
  return out;
}

}  // namespace console
