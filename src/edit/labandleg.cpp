// The plot-parameters submenu, the form of axes, title and legend, and the
// list of data-set labels. Both editors store every entry straight into the
// workspace and draw themselves again after it.
#include "src/edit/labandleg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/format.h"
#include "platform/console/console.h"
#include "src/edit/entry.h"
#include "src/edit/plotterparam.h"
#include "src/files/datetime.h"
#include "src/frame/commandbar.h"
#include "src/frame/frame.h"
#include "src/frame/menu.h"
#include "src/workspace.h"

namespace {

// Every field's entry is as long as a text of the workspace may be.
constexpr int ENTRY_BOUND = TEXT_SIZE - 2;  // breadentry keeps leng + 1 bytes

const char* const MENU_ROWS[4] = {
    "CHANGES TO PLOT PARAMETERS",
    "(M)odify axes or title info  |",
    "(C)hange a data set label    |",
    "(S)ymbols, lines, and pens   |",
};

// A line of the form: its format and the one workspace value it shows: a
// number (a limit of a time axis shown and typed as a date), a text, what an
// axis's values are, or an axis's scale.
struct Field {
  const char* format;
  double* number;
  char* text;
  const bool* dates = nullptr;  // of a limit: whether its axis shows dates
  bool* time = nullptr;         // of an axis: whether its values are times
  AxisScale* scale = nullptr;
};

constexpr int FIELD_COUNT = 15;

const Field FIELDS[FIELD_COUNT] = {
    {"\n\n\n  x-axis minimum         \x1b[7m%s\x1b[0m\n", &ws.xmin, nullptr, &ws.xtime},
    {"  x-axis maximum         \x1b[7m%s\x1b[0m\n", &ws.xmax, nullptr, &ws.xtime},
    {"  x-axis interval        \x1b[7m%s\x1b[0m\n", &ws.xint, nullptr},
    {"  x-axis label           \x1b[7m%s\x1b[0m\n", nullptr, ws.xlabel},
    {"  y-axis minimum         \x1b[7m%s\x1b[0m\n", &ws.ymin, nullptr, &ws.ytime},
    {"  y-axis maximum         \x1b[7m%s\x1b[0m\n", &ws.ymax, nullptr, &ws.ytime},
    {"  y-axis interval        \x1b[7m%s\x1b[0m\n", &ws.yint, nullptr},
    {"  y-axis label           \x1b[7m%s\x1b[0m\n", nullptr, ws.ylabel},
    {"  plot title (30 char)   \x1b[7m%s\x1b[0m\n", nullptr, ws.title},
    {"  x-coordinate of legend \x1b[7m%s\x1b[0m\n", &ws.legpos[0], nullptr},
    {"  y-coordinate of legend \x1b[7m%s\x1b[0m\n", &ws.legpos[1], nullptr},
    {"  x-axis scale           \x1b[7m%s\x1b[0m\n", nullptr, nullptr, nullptr, nullptr, &ws.xscale},
    {"  y-axis scale           \x1b[7m%s\x1b[0m\n", nullptr, nullptr, nullptr, nullptr, &ws.yscale},
    {"  x-axis values          \x1b[7m%s\x1b[0m\n", nullptr, nullptr, nullptr, &ws.xtime},
    {"  y-axis values          \x1b[7m%s\x1b[0m\n", nullptr, nullptr, nullptr, &ws.ytime},
};

// What a field shows: a number with every digit it holds (the form's cells
// are wide) or as a date, a text, what an axis's values are, or the name of
// a scale.
std::string value_text(const Field& f) {
  if (f.time) return *f.time ? "time" : "numbers";
  if (f.scale) return scale_name(*f.scale);
  if (!f.number) return f.text;
  return f.dates && *f.dates ? datetime::text(*f.number) : base::number_text(*f.number);
}

void drawform(const char* note) {
  clearwindow();
  for (const Field& f : FIELDS) console::cprintf(f.format, value_text(f).c_str());
  console::cputs("  \n\n HIT <ESC> WHEN DONE ");
  if (note[0]) console::cprintf("\n\n %s", note);
}

// Stores an entry into its field; returns what the field says when it refuses
// the value, "" when it took it. An axis's values are times for an entry that
// begins with t, numbers for any other; a scale is log for an entry beginning
// with "log", linear for any other; a limit of a time axis takes a date as
// well as a number.
const char* store(const Field& f, const char* b) {
  if (f.time) {
    *f.time = (b[0] | 0x20) == 't';
  } else if (f.scale) {
    *f.scale = scale_of(b);
  } else if (f.number) {
    const char* refused = take_value(b, f.dates && *f.dates, *f.number);
    return refused ? refused : "";
  } else {
    std::strcpy(f.text, b);
  }
  return "";
}

// Draws the labels of the data sets with points, recording their numbers in
// i; returns how many there are.
int drawlist(int i[10]) {
  clearwindow();
  console::cputs("\ndata set     legend ");
  console::cputs("\n--------     ------ ");
  int count = 0;
  for (int n = 0; n < 10; ++n) {
    if (ws.nxy(n) == 0) continue;
    console::cprintf("\n  %d          %s", n, ws.plbl[n]);
    i[count++] = n;
  }
  console::cputs("  \n\n HIT <ESC> WHEN DONE ");
  return count;
}

// Puts the cursor on row pos of the active window and reads the first key of
// an action; the up and down arrows before it move pos within 1..last without
// a redraw. Returns the key, 0 for any other extended key.
int action(int& pos, int last) {
  console::gotoxy(1, pos);
  for (;;) {
    int a = console::getch();
    if (a != 0) return a;
    int c = console::getch();
    if (c != console::SC_UP && c != console::SC_DOWN) return 0;
    pos = std::clamp(pos + (c == console::SC_DOWN ? 1 : -1), 1, std::max(last, 1));
    console::gotoxy(1, pos);
  }
}

}  // namespace

void modinfo() {
  // Each entry moves the cursor on; after the last field it rests on the
  // line below, where entries change nothing until an arrow brings it back.
  int pos = 0;
  const char* note = "";
  for (;;) {
    drawform(note);
    // To the screen's edge, which a value of 49 cells may reach: an entry
    // clears the old value to there.
    console::window(26, 5, console::COLS, 5 + FIELD_COUNT);
    pos = std::min(pos + 1, FIELD_COUNT + 1);
    console::TextEntry field;  // a paste here begins a value
    int a = action(pos, FIELD_COUNT);
    if (a == KEY_ESC) return;
    char b[TEXT_SIZE];
    const bool taken = field_entry(a, b, ENTRY_BOUND, TEXT_CELLS) != KEY_ESC;
    note = taken && pos <= FIELD_COUNT ? store(FIELDS[pos - 1], b) : "";
  }
}

void changlab() {
  int pos = 0;
  for (;;) {
    int i[10];
    int count = drawlist(i);
    console::window(14, 5, console::COLS, count + 5);  // as the form's
    pos = std::min(pos + 1, count + 1);
    console::TextEntry field;  // a paste here begins a label
    int a = action(pos, count);
    if (a == KEY_ESC) return;
    char b[TEXT_SIZE];
    if (field_entry(a, b, ENTRY_BOUND, TEXT_CELLS) != KEY_ESC && pos <= count) std::strcpy(ws.plbl[i[pos - 1]], b);
  }
}

void labandleg() {
  char rows[20][40] = {};
  char keys[20];
  for (;;) {
    setupwindow();
    for (int r = 0; r < 4; ++r) std::strcpy(rows[r], MENU_ROWS[r]);
    std::strcpy(keys, "mcs      vodle");
    int choice = menudisp(14, 3, rows, keys);
    if (commandbar(choice, 14)) continue;
    switch (choice) {
      case 1: modinfo(); break;
      case 2: changlab(); break;
      case 3: plotterparam(); break;
      default: return;
    }
  }
}
