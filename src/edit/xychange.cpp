// The data-set editor. Page p shows points (p - 1) * 40 + 1 to p * 40: row r
// (1..20) point (p - 1) * 40 + r in the left pair and that + 20 in the right
// pair. The cursor is one value cell: column hpos (x, y of the left pair, x, y
// of the right pair) on row vpos, 0 only on a page without points. The last
// page is the one holding the last point (page 1 for an empty set).
#include "src/edit/xychange.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "src/edit/entry.h"
#include "src/files/datetime.h"
#include "src/frame/convert.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"
#include "src/workspace.h"

namespace {

constexpr int PAGE = 40;
constexpr int ROWS = 20;
constexpr int pos[4] = {10, 23, 49, 62};  // first screen column of each value cell
constexpr int CELL = 12;                  // the widest value a cell shows
constexpr int DATE_ENTRY = 29;            // "2024-03-01T12:30:05.250+02:00"

// The editor's page and cursor while it runs.
int npages, page, hmax, hpos, vpos;
int vmax[2];

// The point that column h of row v of page pg addresses.
int point(int h, int v, int pg) { return (pg - 1) * PAGE + v + (h >= 2 ? ROWS : 0); }

// Pages for the current count: npages and lastpg, page held within them, and
// the cursor's room on that page.
void paginate() {
  const int n = ws.nxy(ws.nds);
  npages = std::max(1, (n + PAGE - 1) / PAGE);
  page = std::clamp(page, 1, npages);
  const int shown = std::min(PAGE, n - (page - 1) * PAGE);
  hmax = shown <= ROWS ? 1 : 3;
  vmax[0] = std::min(shown, ROWS);
  vmax[1] = std::max(shown - ROWS, 0);
}

// The value as a cell shows it: on a time axis its date and time, as much as
// fits, where it has one; else the fewest digits, six at least, that give it
// back within the cell's width, else the most that fit it; written without an
// exponent where such digits fit the cell (1700000000, not 1.7e+09), so a
// column of time stamps reads alike. (Six digits of a tiny negative value, "-1.23457e-300",
// are one too wide: they stay.)
std::string shown(double value, bool time) {
  if (time && datetime::in_calendar(value)) return datetime::text(value, CELL);
  std::string best;
  bool exact = false;
  for (int digits = 6; digits <= 17; ++digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (digits > 6 && std::strlen(text) > CELL) continue;
    const bool back = std::strtod(text, nullptr) == value;
    if (back && !std::strchr(text, 'e')) return text;
    if (!exact) best = text;
    exact = exact || back;
  }
  return best;
}

// Holds the cursor on the page's cells; on a page without points it ends on row 0.
void limit() {
  hpos = std::clamp(hpos, 0, hmax);
  vpos = std::max(vpos, 1);
  vpos = std::min(vpos, vmax[hpos >= 2 ? 1 : 0]);
}

// Point k's number, x and y, the number from column col of screen line line.
// Each value has its own place, so a value wider than 8 columns cannot push
// the rest of the row past the screen's edge.
void putpair(int col, int line, int k) {
  console::gotoxy(col, line);
  console::cprintf("%3d", k);
  console::gotoxy(col + 8, line);
  console::cprintf("%8s", shown(ws.x(k, ws.nds), ws.xtime).c_str());
  console::gotoxy(col + 21, line);
  console::cprintf("%8s", shown(ws.y(k, ws.nds), ws.ytime).c_str());
}

void showpage() {
  paginate();
  limit();
  console::window(1, 1, 80, 25);
  console::clrscr();
  console::cprintf("\x1b[7mFile is : %s\x1b[0m     \x1b[7mData Set :  %d,   ", ws.infilnam, ws.nds);
  putcut(ws.plbl[ws.nds], console::COLS - console::wherex() - 12);  // 12: "    Page : 1"
  console::cprintf("\x1b[0m    \x1b[7mPage : %d\x1b[0m", page);
  console::cputs("\n  #         x            y               #         x            y");
  console::cputs("\n ---     --------     --------          ---     --------     --------");
  console::gotoxy(1, 25);
  console::cputs("\x1b[7m Use arrow keys, INS, DEL, PGUP, PGDN, END, HOME: go to #.  ESC when finished \x1b[0m");
  for (int r = 1; r <= vmax[0]; ++r) {
    putpair(2, r + 3, point(0, r, page));
    if (r <= vmax[1]) putpair(41, r + 3, point(2, r, page));
  }
}

// Enter's reading order: x to the y of the same point, y to the x of the next
// row; from row 20 on to row 1 of the other pair of the same page.
void advance() {
  if (hpos % 2 == 0) {
    ++hpos;
  } else if (vpos < ROWS) {
    --hpos;
    ++vpos;
  } else {
    hpos = hpos == 1 ? 2 : 0;
    vpos = 1;
  }
}

void step(int key, int scan) {
  if (key == KEY_ENTER) return advance();
  if (scan == console::SC_UP) --vpos;
  if (scan == console::SC_DOWN) ++vpos;
  if (scan == console::SC_LEFT) --hpos;
  if (scan == console::SC_RIGHT) ++hpos;
}

// The point under the cursor; 0 on a page without points.
int current() { return vpos == 0 ? 0 : point(hpos, vpos, page); }

// Removes point j, the points above it moving down one place; nothing
// unless j is a point.
void delpoint(int j) {
  if (j < 1 || j > ws.nxy(ws.nds)) return;
  Points& p = ws.edit(ws.nds);
  p.x.erase(p.x.begin() + (j - 1));
  p.y.erase(p.y.begin() + (j - 1));
}

// Makes room at j (1 to one past the last point) by moving points j.. up one
// place and sets point j to (0, 0); false when the data set is full.
bool inspoint(int j) {
  const int n = ws.nxy(ws.nds);
  if (n >= MAXPTS || j < 1 || j > n + 1) return false;
  Points& p = ws.edit(ws.nds);
  p.x.insert(p.x.begin() + (j - 1), 0.0);
  p.y.insert(p.y.begin() + (j - 1), 0.0);
  return true;
}

// Writes a short note on the free line 24, or clears it.
void note(const char* text) {
  console::window(1, 1, 80, 25);
  console::gotoxy(1, 24);
  console::clreol();
  console::cputs(text);
}

// Asks on line 24 for a point number and puts the cursor on its x cell; a
// number beyond the points goes to the last one.
void gotopoint() {
  note("go to point # : ");
  char text[9];
  if (!breads(text, 7)) return;
  const int n = std::max(ws.nxy(ws.nds), 1);
  // Clamped as a double: a typed 1e39 or nan has no int value.
  const double typed = text_to_double(text);
  const int k = typed >= n ? n : typed >= 1 ? static_cast<int>(typed) : 1;
  page = (k - 1) / PAGE + 1;
  const int r = (k - 1) % PAGE;
  hpos = r < ROWS ? 0 : 2;
  vpos = r % ROWS + 1;
}

// Runs an editing or paging key; false for an extended key the editor does not use.
bool edit(int scan) {
  const int j = std::max(current(), 1);
  switch (scan) {
    case console::SC_DEL: delpoint(current()); return true;
    case console::SC_INS: inspoint(j); return true;
    case console::SC_END:
      if (inspoint(current() + 1)) vpos = std::min(vpos + 1, ROWS);
      return true;
    case console::SC_PGUP: --page; return true;
    case console::SC_PGDN: ++page; return true;
    case console::SC_HOME: gotopoint(); return true;
    default: return false;
  }
}

// A value typed over the cursor's cell, key its first character. The cell then
// shows what is stored, and the key that ended the entry moves the cursor:
// Enter and Tab as Enter does, an arrow as the arrow does, other extended keys
// not at all. Esc or Ctrl-C cancels and keeps the value, as does a refusal.
// Where there is no point (an empty page) nothing is typed.
void typevalue(int key) {
  const int k = current();
  if (k == 0) return;
  note("");
  highlight(hpos, vpos, page, 0);
  console::clrscr();
  // A date is taken where the axis shows dates, a number anywhere; a date
  // with its time and zone is longer than a cell.
  const bool dates = hpos % 2 ? ws.ytime : ws.xtime;
  char innum[DATE_ENTRY + 2];
  const int length = dates ? DATE_ENTRY : CELL;
  const int end = entry(key, innum, length, length);
  double value = 0;
  const char* refused = end == KEY_ESC ? nullptr : take_value(innum, dates, value);
  if (end != KEY_ESC && !refused) {
    Points& p = ws.edit(ws.nds);
    (hpos % 2 ? p.y : p.x)[static_cast<size_t>(k - 1)] = value;
  }
  if (dates) {
    showpage();  // the entry may have run over the cell's row
  } else {
    highlight(hpos, vpos, page, 0);
  }
  if (refused) note(refused);
  if (end == KEY_ENTER || end == KEY_TAB) {
    advance();
  } else if (end & console::EXTENDED) {
    step(0, end & 0xFF);
  }
  limit();
}

}  // namespace

void highlight(int h, int v, int pg, int onoff) {
  const int k = point(h, v, pg);
  if (h < 0 || h > 3 || v < 0 || v > ROWS || ws.nds < 0 || ws.nds > 9) return;
  console::window(pos[h], v + 3, pos[h] + CELL - 1, v + 3);
  console::clrscr();
  const bool there = k >= 1 && k <= ws.nxy(ws.nds);
  const std::string value = !there ? "0" : h % 2 ? shown(ws.y(k, ws.nds), ws.ytime) : shown(ws.x(k, ws.nds), ws.xtime);
  console::cprintf(onoff == 1 ? "\x1b[7m%8s\x1b[0m" : "\x1b[0m%8s", value.c_str());
}

void xychange() {
  clearwindow();
  console::cputs(" \n Data set to change : ");
  ws.nds = geti();
  page = 1;
  vpos = 1;
  hpos = 0;
  showpage();
  for (;;) {
    highlight(hpos, vpos, page, 1);
    console::TextEntry field;  // a paste here begins a value
    const int key = console::getch();
    const int scan = key == 0 ? console::getch() : 0;
    if (key == KEY_ESC) return;
    if (key == KEY_ENTER || (key == 0 && arrow(scan))) {
      highlight(hpos, vpos, page, 0);
      step(key, scan);
      limit();
    } else if (key == 0) {
      if (edit(scan)) showpage();
    } else {
      typevalue(key);
    }
  }
}
