#include "src/mainloop.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/runtime.h"
#include "platform/base/utf8.h"
#include "platform/console/console.h"
#include "src/edit/entry.h"
#include "src/edit/labandleg.h"
#include "src/edit/xychange.h"
#include "src/edit/xysetkill.h"
#include "src/files/datafile.h"
#include "src/files/rescue.h"
#include "src/files/table.h"
#include "src/fit/curvefit.h"
#include "src/fit/xysetransform.h"
#include "src/frame/commandbar.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"
#include "src/frame/menu.h"
#include "src/hpgl/hpgl.h"
#include "src/plot/screenplot.h"
#include "src/undo.h"
#include "src/workspace.h"

namespace {

constexpr int INNER = 47;  // inner columns of the banner between its borders

// The banner's inner columns of one row, one UTF-8 cell each.
using Inner = std::vector<std::string>;

void place(Inner& row, int column, const std::string& text) {
  for (size_t i = 0, c = static_cast<size_t>(column) - 1; i < text.size() && c < row.size(); ++c) {
    char32_t cp;
    const size_t len = base::utf8::decode(text, i, cp);
    row[c] = text.substr(i, len);
    i += len;
  }
}

std::string join(const Inner& row) {
  std::string out;
  for (const std::string& cell : row) out += cell;
  return out;
}

// The program's name in block letters, three rows over inner columns 5-41.
constexpr const char* NAME_ROWS[3] = {
    "█   █ █   █ █████▄ █████▄ ▄███▄ █   █",
    " ███   ███  █    █ █████  █▄▄▄█ █ █ █",
    "█   █   █   ██████ █   ██ █   █ ██▄██",
};

std::vector<Inner> banner_inner() {
  std::vector<Inner> rows(25, Inner(INNER, " "));  // index = banner row (2..24 used)
  place(rows[3], 18, "WELCOME TO");
  for (int r = 0; r < 3; ++r) place(rows[5 + r], 5, NAME_ROWS[r]);
  place(rows[9], 5, "X-Y PLOTTING AND CURVE FITTING PROGRAM");
  for (int r = 12; r <= 17; ++r) place(rows[r], 10, "├");
  const int points[][2] = {{12, 12}, {13, 14}, {13, 17}, {14, 19}, {15, 21}, {15, 24}, {16, 25}, {17, 26}, {17, 28}};
  for (const auto& p : points) place(rows[p[0]], p[1], "■");
  place(rows[18], 10, "└──┴───┴───┴───┴───┴───");
  place(rows[24], 44, "v3.0");
  return rows;
}

std::string band() {
  std::string out;
  for (int i = 0; i < 51; ++i) out += i % 2 ? "▓" : "░";
  return out;
}

const char* const MAIN_ROWS[10] = {
    "MAIN MENU",
    "(C)urve fit a data set         =>",
    "(T)ransform a data set         =>",
    "(W)rite out this data file      |",
    "write out an (H)pgl file        |",
    "(R)ead in a data file           |",
    "(S)tart the program over        |",
    "(K)ill a data set               |",
    "(M)odify titles, legend, etc.  =>",
    "program in(F)ormation           |",
};

void fill_main_menu() {
  for (int i = 0; i < 10; ++i) std::strcpy(ws.menu1[i], MAIN_ROWS[i]);
  // u (undo) and Ctrl-R (redo) take the two blank positions: results 10 and 11.
  std::strcpy(ws.menu2, "ctwhrskmfu\x12vodle");
}

// The rows the column names may take on the screen, with the question below.
constexpr int COLUMN_ROWS = 18;

// Asks which columns of the table fnam to read when they leave a choice
// (more than ten data columns, or a text column beside several): the
// numbered names, as many as the screen holds and then how many more there
// are, then x and the data sets by name or number. False when Esc cancels
// the read.
bool ask_columns(const char* fnam) {
  Workspace scratch = ws;
  const Loaded got = readfile(fnam, scratch);
  if (!got.ok || !got.ask) return true;
  clearwindow();
  const size_t count = got.columns.size();
  std::string line = "\n columns:";
  int rows = 1;
  size_t k = 0;
  for (; k < count; ++k) {
    const std::string item = " " + std::to_string(k + 1) + " " + got.columns[k].substr(0, 24);
    if (base::utf8::width(line + item) > 76) {
      if (rows == COLUMN_ROWS - 1) break;
      console::cputs(line.c_str());
      line = "\n          ";
      ++rows;
    }
    line += item;
  }
  if (k < count) line += "\n          and " + std::to_string(count - k) + " more, to " + std::to_string(count);
  console::cputs(line.c_str());
  console::cputs("\n\n x, then the data sets, by name or number (Enter: the first ones) : ");
  char answer[NAME_LENG + 2];
  if (!breadline(answer, NAME_LENG)) return false;
  table::choose(table::picks_of(answer));
  return true;
}

void read_named_file() {
  char name[NAME_LENG + 2];
  getfilnam(name);
  if (name[0] != '\0' && ask_columns(name)) getfile(name);
  table::choose({});
}

constexpr int UNDO = 10, REDO = 11, LOOK = 15;

// The main-menu command running (whose submenu runs the commands between two
// steps), and what the status line says at the next main menu about undo.
int running = 0;
std::string hint;

// The numbers of the data sets whose points, label or style the command
// changed, after text: "curve fit into data set 1", "curve fits into data
// sets 1, 2".
std::string sets(const std::string& text, const char* into) {
  std::string numbers;
  int count = 0;
  for (int n = 0; n < 10; ++n) {
    if (undo::same_set(undo::base(), ws, n)) continue;
    numbers += (count++ ? ", " : "") + std::to_string(n);
  }
  if (count == 0) return text;
  return text + (count > 1 ? "s " : " ") + into + (count > 1 ? " data sets " : " data set ") + numbers;
}

// The parts of the plot parameters that the command changed.
std::string parameters() {
  using settings::Group;
  constexpr std::pair<Group, const char*> PARTS[] = {
      {Group::Form, "axes, title and legend"},
      {Group::Labels, "data-set labels"},
      {Group::Styles, "symbols, lines and pens"},
  };
  std::string parts;
  for (auto [group, name] : PARTS)
    if (!settings::same(undo::base(), ws, group)) parts += (parts.empty() ? "" : ", ") + std::string(name);
  return "change of " + (parts.empty() ? std::string("the plot parameters") : parts);
}

// What the change of command choice since the last step was.
std::string describe(int choice) {
  switch (choice) {
    case 1: return sets("curve fit", "into");
    case 2: return sets("transform", "into");
    case 5: return std::string("read of ") + ws.infilnam;
    case 6: return "restart";
    case 7: return sets("kill", "of");
    case 8: return parameters();
    case LOOK: return sets("point edit", "of");
    default: return "change";
  }
}

// Records what command choice changed since the last step, if anything.
void record(int choice) {
  const std::string what = describe(choice);
  if (undo::record(ws, what)) hint = what + " (u undoes it)";
}

// The data-set editor of the command bar: a step of its own, wherever it runs.
void look() {
  record(running);
  xychange();
  record(LOOK);
}

// The undo and redo commands.
void travel(int choice) {
  std::string what;
  if (choice == UNDO) {
    hint = undo::back(ws, what) ? "undone: " + what : "nothing to undo";
  } else {
    hint = undo::forward(ws, what) ? "redone: " + what : "nothing to redo";
  }
}

// Shows the hint on the status line after the file name, once.
void show_hint() {
  console::window(1, 1, 80, 25);
  console::gotoxy(26, 1);
  putcut(hint.c_str(), console::COLS - 26);
  hint.clear();
}

// Runs the command of a main-menu result.
void dispatch(int choice) {
  running = choice;
  if (commandbar(choice, 16)) return record(choice);
  switch (choice) {
    case 1: curvefit(); break;
    case 2: xysetransform(); break;
    case 3: writefile(); break;
    case 4: plotterplot(); break;
    case 5: read_named_file(); break;
    case 6: restart(); break;
    case 7: xysetkill(); break;
    case 8: labandleg(); break;
    case 9: message(); break;
    case UNDO:
    case REDO: return travel(choice);
    case 16:
    case -1: ending(); break;
    default: break;
  }
  record(choice);
}

}  // namespace

void startup() {
  console::clrscr();
  base::delay(10);
  std::vector<Inner> inner = banner_inner();
  const std::string margin(12, ' ');
  for (int row = 1; row <= 25; ++row) {
    std::string text = row == 1 ? "" : "\n";
    if (row == 1 || row == 25) {
      text += margin + band();
    } else {
      bool odd = row % 2;
      text += margin + (odd ? "░▓" : "▓░") + join(inner[row]) + (odd ? "▓░" : "░▓");
    }
    console::cputs(text.c_str());
  }
  base::delay(900);
}

void getfilnam(char* name) {
  clearwindow();
  console::cputs("\n\n (hit <CTRL> C to start without specifying a data file)");
  console::cputs("\n\nfile name : ");
  breads(name, NAME_LENG);
}

void message() {
  clearwindow();
  auto boxed = [](const char* text) { console::cprintf("       ║%-59s║\n", text); };
  console::cputs("       ╔═══════════════════════════════════════════════════════════╗\n");
  boxed("       XYDRAW makes plots using 10 or less sets of data    ");
  boxed("    with up to 100000 points in each set.  The plots can be");
  boxed("    previewed on the screen with a VGA monitor or plotted  ");
  boxed("    with any device that understands HPGL.");
  boxed("");
  boxed("     version 3.0");
  console::cputs("       ╚═══════════════════════════════════════════════════════════╝\n");
  console::cputs("\n        In the main menu u undoes the last change and Ctrl-R redoes it.");
  console::cputs("\n        All keys and commands: man xydraw\n");
  console::anykey();
  console::clrscr();
  setupwindow();
}

namespace {

// The answer to the exit question with unsaved changes: y, n or r in either
// case, as its lower-case letter; every other key leaves the question open.
int answer() {
  for (;;) {
    const int key = console::getch();
    if (key == 0) {
      console::getch();
      continue;
    }
    if (key < 128 && std::strchr("yYnNrR", key)) {
      console::echo(key);
      return key | 0x20;
    }
  }
}

}  // namespace

void ending() {
  const bool unsaved = rescue::unsaved();
  clearwindow();
  console::cputs("\nwrite out file?  y or (n) :");
  console::cputs("\n(\"r\" to return to XYDRAW)   ");
  int key;
  if (unsaved) {
    const int x = console::wherex(), y = console::wherey();
    console::cputs("\n\n The workspace has changes that are not saved:");
    console::cputs("\n y saves them, n ends without saving, r returns.");
    console::gotoxy(x, y);
    key = answer();
  } else {
    key = console::getche();
  }
  if (key == 'r') return;
  // A save that fails keeps the program running, so the workspace is not lost;
  // so does an export (a .csv name), which leaves the changes unsaved.
  if (key == 'y') {
    if (!writefile()) return;
    if (unsaved && rescue::unsaved()) {
      console::cputs("\n\n The table is written; the changes are not saved in a data file.");
      console::anykey();
      return;
    }
  }
  console::window(1, 1, 80, 25);
  console::clrscr();
  exit_program(0);
}

void restart() {
  clearwindow();
  console::cprintf("\n\n Are you sure you want to restart? (all data will be lost)\n");
  console::cprintf(" y or (n)  \n");
  if (console::getche() != 'y') return;
  console::window(1, 1, 80, 25);
  console::clrscr();
  startup();
  initialize();
  initscreen();
}

void install_commandbar() {
  set_commandbar({screenplot, look});
  // Each command of a submenu (a fit, a transform, an editor) is a step of its own.
  set_before_menu([] { record(running); });
}

namespace {
void (*startup_change)(Workspace&, bool) = nullptr;
}  // namespace

void set_startup_change(void (*change)(Workspace&, bool table)) { startup_change = change; }

void xydraw_main(int argc, char** argv) {
  install_commandbar();
  rescue::reset();
  startup();
  initialize();
  initscreen();
  rescue::prepare();  // the defaults are what a change is measured from
  bool table = false;
  if (argc < 2) {
    read_named_file();
  } else {
    const Loaded got = getfile(argv[1]);
    table = got.ok && !got.columns.empty();
  }
  table::choose({});  // --columns is for the file of the command line
  if (startup_change) startup_change(ws, table);
  undo::reset(ws);
  running = 0;
  hint.clear();
  for (;;) {
    setupwindow();
    show_hint();
    fill_main_menu();
    ws.choice = static_cast<int16_t>(menudisp(16, 9, ws.menu1, ws.menu2));
    dispatch(ws.choice);
  }
}
