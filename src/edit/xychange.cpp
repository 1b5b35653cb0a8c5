// The data-set editor. Page p shows points (p - 1) * 40 + 1 to p * 40: row r
// (1..20) point (p - 1) * 40 + r in the left pair and that + 20 in the right
// pair. The cursor is one value cell: column hpos (x, y of the left pair, x, y
// of the right pair) on row vpos, 0 only on a page without points.
#include "src/edit/xychange.h"

#include <algorithm>
#include <cstdint>

#include "platform/console/console.h"
#include "src/edit/entry.h"
#include "src/frame/convert.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"
#include "src/workspace.h"

namespace {

constexpr int PAGE = 40;
constexpr int ROWS = 20;
constexpr int MAXPOINTS = 100;
constexpr int pos[4] = {10, 23, 49, 62};  // first screen column of each value cell

// The editor's page and cursor while it runs.
int npages, lastpg, page, hmax, hpos, vpos;
int vmax[2];

// The point that column h of row v of page pg addresses.
int point(int h, int v, int pg) { return (pg - 1) * PAGE + v + (h >= 2 ? ROWS : 0); }

// Pages for the current count: npages and lastpg, page held within them, and
// the cursor's room on that page.
void paginate() {
  const int n = ws.nxy[ws.nds];
  npages = n / PAGE + 1;
  lastpg = n % PAGE;
  page = std::clamp(page, 1, npages);
  const bool last = page == npages;
  hmax = page == 3 || (last && lastpg <= ROWS) ? 1 : 3;
  if (!last) {
    vmax[0] = vmax[1] = ROWS;
  } else {
    vmax[0] = std::min(lastpg, ROWS);
    vmax[1] = std::max(lastpg - ROWS, 0);
  }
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
  console::cprintf("%8g", static_cast<double>(ws.x[k][ws.nds]));
  console::gotoxy(col + 21, line);
  console::cprintf("%8g", static_cast<double>(ws.y[k][ws.nds]));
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
  console::cputs("\x1b[7m Use arrow keys, INS, DEL, PGUP, PGDN, END.     ESC when finished \x1b[0m");
  const int shown = page < npages ? PAGE : lastpg;
  for (int r = 1; r <= std::min(shown, ROWS); ++r) {
    putpair(2, r + 3, point(0, r, page));
    if (r + ROWS <= shown) putpair(41, r + 3, point(2, r, page));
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

// Removes point j, the points above it moving down one place.
void delpoint(int j) {
  int16_t& n = ws.nxy[ws.nds];
  if (n < 1) return;
  for (int i = j; i < n; ++i) {
    ws.x[i][ws.nds] = ws.x[i + 1][ws.nds];
    ws.y[i][ws.nds] = ws.y[i + 1][ws.nds];
  }
  --n;
}

// Makes room at j by moving points j.. up one place and sets point j to (0, 0);
// false when the data set is full.
bool inspoint(int j) {
  int16_t& n = ws.nxy[ws.nds];
  if (n >= MAXPOINTS) return false;
  for (int i = n; i >= j; --i) {
    ws.x[i + 1][ws.nds] = ws.x[i][ws.nds];
    ws.y[i + 1][ws.nds] = ws.y[i][ws.nds];
  }
  ++n;
  ws.x[j][ws.nds] = ws.y[j][ws.nds] = 0.0f;
  return true;
}

// Runs an editing or paging key; false for an extended key the editor does not use.
bool edit(int scan) {
  const int j = point(hpos, vpos, page);
  switch (scan) {
    case console::SC_DEL: delpoint(j); return true;
    case console::SC_INS: inspoint(j); return true;
    case console::SC_END:
      if (inspoint(j + 1)) vpos = std::min(vpos + 1, ROWS);
      return true;
    case console::SC_PGUP: --page; return true;
    case console::SC_PGDN: ++page; return true;
    case console::SC_HOME: return true;
    default: return false;
  }
}

// Writes a short note on the free line 24, or clears it.
void note(const char* text) {
  console::window(1, 1, 80, 25);
  console::gotoxy(1, 24);
  console::clreol();
  console::cputs(text);
}

// A value typed over the cursor's cell, key its first character. The cell then
// shows what is stored, and the key that ended the entry moves the cursor:
// Enter and Tab as Enter does, an arrow as the arrow does, other extended keys
// not at all. Esc or Ctrl-C cancels and keeps the value, as does a refusal.
void typevalue(int key) {
  note("");
  highlight(hpos, vpos, page, 0);
  console::clrscr();
  char innum[11];
  const int end = entry(key, innum, 9, 10);
  float& value = (hpos % 2 ? ws.y : ws.x)[point(hpos, vpos, page)][ws.nds];
  if (end != KEY_ESC && !typed_float(innum, value)) note(FLOAT_REFUSED);
  highlight(hpos, vpos, page, 0);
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
  if (h < 0 || h > 3 || v < 0 || v > ROWS || k < 0 || k > MAXPOINTS || ws.nds < 0 || ws.nds > 9) return;
  console::window(pos[h], v + 3, pos[h] + 10, v + 3);
  console::clrscr();
  const float value = h % 2 ? ws.y[k][ws.nds] : ws.x[k][ws.nds];
  console::cprintf(onoff == 1 ? "\x1b[7m%8g\x1b[0m" : "\x1b[0m%8g", static_cast<double>(value));
}

void xychange() {
  clearwindow();
  console::cputs(" \n Data set to change : ");
  ws.nds = static_cast<int16_t>(geti());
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
