#include "src/mainloop.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/console/console.h"
#include "platform/base/runtime.h"
#include "platform/base/utf8.h"
#include "src/edit/labandleg.h"
#include "src/edit/xychange.h"
#include "src/edit/xysetkill.h"
#include "src/files/datafile.h"
#include "src/fit/curvefit.h"
#include "src/fit/xysetransform.h"
#include "src/frame/commandbar.h"
#include "src/frame/frame.h"
#include "src/hpgl/hpgl.h"
#include "src/frame/input.h"
#include "src/frame/menu.h"
#include "src/plot/screenplot.h"
#include "src/workspace.h"

namespace {

constexpr int INNER = 47;  // inner columns of the banner between its borders

// The banner's inner columns of one row, one UTF-8 cell each.
using Inner = std::vector<std::string>;

void place(Inner& row, int column, const std::string& text) {
  for (size_t i = 0, c = static_cast<size_t>(column) - 1; i < text.size() && c < row.size(); ++c) {
    char32_t cp;
    const size_t len = utf8::decode(text, i, cp);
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
  std::strcpy(ws.menu2, "ctwhrskmf  vodle");
}

void read_named_file() {
  char name[NAME_LENG + 2];
  getfilnam(name);
  getfile(name);
}

// Runs the command of a main-menu result.
void dispatch(int choice) {
  if (commandbar(choice, 16)) return;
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
    case 16:
    case -1: ending(); break;
    default: break;
  }
}

}  // namespace

void startup() {
  con::clrscr();
  clk::delay(10);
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
    con::cputs(text.c_str());
  }
  clk::delay(900);
}

void getfilnam(char* name) {
  clearwindow();
  con::cputs("\n\n (hit <CTRL> C to start without specifying a data file)");
  con::cputs("\n\nfile name : ");
  breads(name, NAME_LENG);
}

void message() {
  clearwindow();
  auto boxed = [](const char* text) { con::cprintf("       ║%-59s║\n", text); };
  con::cputs("       ╔═══════════════════════════════════════════════════════════╗\n");
  boxed("       XYDRAW makes plots using 10 or less sets of data    ");
  boxed("    with up to 100 points in each set.  The plots can be   ");
  boxed("    previewed on the screen with a VGA monitor or plotted  ");
  boxed("    with any device that understands HPGL.");
  boxed("");
  boxed("     version 3.0");
  con::cputs("       ╚═══════════════════════════════════════════════════════════╝\n");
  con::anykey();
  con::clrscr();
  setupwindow();
}

void ending() {
  clearwindow();
  con::cputs("\nwrite out file?  y or (n) :");
  con::cputs("\n(\"r\" to return to XYDRAW)   ");
  int key = con::getche();
  if (key == 'r') return;
  // A save that fails keeps the program running, so the workspace is not lost.
  if (key == 'y' && !writefile()) return;
  con::window(1, 1, 80, 25);
  con::clrscr();
  exit_program(0);
}

void restart() {
  clearwindow();
  con::cprintf("\n\n Are you sure you want to restart? (all data will be lost)\n");
  con::cprintf(" y or (n)  \n");
  if (con::getche() != 'y') return;
  con::window(1, 1, 80, 25);
  con::clrscr();
  startup();
  initialize();
  initscreen();
}

void install_commandbar() { set_commandbar({screenplot, xychange}); }

void xydraw_main(int argc, char** argv) {
  install_commandbar();
  startup();
  initialize();
  initscreen();
  if (argc < 2) {
    read_named_file();
  } else {
    getfile(argv[1]);
  }
  for (;;) {
    setupwindow();
    fill_main_menu();
    ws.choice = static_cast<int16_t>(menudisp(16, 9, ws.menu1, ws.menu2));
    dispatch(ws.choice);
  }
}
