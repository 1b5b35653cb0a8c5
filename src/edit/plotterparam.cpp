// The table of plot-style codes: one line per data set with points, a
// reverse-video cursor over its four code columns, one key per new code.
#include "src/edit/plotterparam.h"

#include <algorithm>

#include "platform/console/console.h"
#include "src/edit/entry.h"
#include "src/frame/frame.h"
#include "src/workspace.h"

namespace {

constexpr int ESC = 27;

const char* const HELP[11] = {
    "LINE TYPE: 1 = solid line        4 = short dash  7 = long dash-short dash",
    "\n           2 = dots at points    5 = long dash   8 = long dash-2 short dash",
    "\n           3 = even spaced dots  6 = dash-dot ",
    "\nCOLUMN 4:  character can be any keyboard character (except ;) ",
    "\n           symbol is specified by--> hollow:s=square; t=triangle; d=diamond;",
    "\n             p=pentagon; c=circle;  filled:q=squ; r=tri; i=dia; e=pent; l=cir;",
    "\nCOLUMN 5:  tells whether column 4 refers to a character or a symbol",
    " \n\n                                    character   1 = character, 2 = char. w/line",
    "\n data set      pen      line type   or symbol   3 = symbol,    4 = sym. w/line",
    "\n              (1-6)    (see above)  (see above) 5 = line alone",
    "\n --------     -----    -----------  ----------- ------------------------------",
};

// The pf index of the numeric columns 0, 1 and 3 (pen, line type, mode).
int code(int hori) { return hori < 2 ? hori + 1 : 3; }

// Draws the help and one line per data set with points, recording their
// numbers in vertds; returns how many lines there are.
int drawtable(int vertds[10]) {
  clearwindow();
  for (const char* text : HELP) console::cputs(text);
  console::gotoxy(1, 12);
  int lines = 0;
  for (int n = 0; n < 10; ++n) {
    if (ws.nxy(n) == 0) continue;
    vertds[lines++] = n;
    console::cprintf("\n    %d          %d          %d          %c          %d    ", n, ws.pf[n][1], ws.pf[n][2],
                     ws.ps[n], ws.pf[n][3]);
    putcut(ws.plbl[n], console::COLS - console::wherex());
  }
  if (lines == 0) console::cputs("\n    no data set has points");
  console::cputs("\n\n position cursor with arrows,  Hit <ESC> when finished");
  return lines;
}

// Writes the value of a cell at its place: column 16 + 11 * hori of screen
// line 14 + vert, in reverse video or in normal video.
void showcell(int d, int vert, int hori, bool lit) {
  console::gotoxy(16 + 11 * hori, 13 + vert);  // the work window starts on screen line 2
  if (hori == 2) {
    console::cprintf(lit ? "\x1b[7m%c\x1b[0m" : "\x1b[0m%c\x1b[7m", ws.ps[d]);
  } else {
    console::cprintf(lit ? "\x1b[7m%d\x1b[0m" : "\x1b[0m%d\x1b[7m", ws.pf[d][code(hori)]);
  }
}

// Whether a key can stand in column 4: a data file gives back every single
// byte but the blank, the separators, backspace and the line ends.
bool carried(int key) {
  return key > 0 && key < 128 && key != ' ' && key != ',' && key != ';' && key != 8 && key != 10 && key != 13;
}

// Stores the key as the new code of cell hori of data set d: the character in
// column 4, the key's code less 48 in the others (so digits give 0 to 9).
void store(int d, int hori, int key) {
  if (hori == 2) {
    if (carried(key)) ws.ps[d] = static_cast<char>(key);
  } else {
    ws.pf[d][code(hori)] = static_cast<int16_t>(key - '0');
  }
}

// Waits for ESC, reading whole keys.
void untilesc() {
  for (int key = console::getch(); key != ESC; key = console::getch()) {
    if (key == 0) console::getch();
  }
}

}  // namespace

void plotterparam() {
  int vertds[10];
  const int lines = drawtable(vertds);
  if (lines == 0) return untilesc();
  int vert = 0;
  int hori = 0;
  for (;;) {
    showcell(vertds[vert], vert, hori, true);
    console::TextEntry field;  // a paste here gives its first character as the code
    int key = console::getch();
    int scan = key == 0 ? console::getch() : 0;
    if (key == 0 && arrow(scan)) {
      showcell(vertds[vert], vert, hori, false);
      vert = std::clamp(vert + (scan == console::SC_DOWN) - (scan == console::SC_UP), 0, lines - 1);
      hori = std::clamp(hori + (scan == console::SC_RIGHT) - (scan == console::SC_LEFT), 0, 3);
      continue;
    }
    if (key == ESC) return;
    store(vertds[vert], hori, key);
  }
}
