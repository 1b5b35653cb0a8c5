#include "src/frame/menu.h"

#include "platform/console/console.h"

namespace {

void (*before_menu)() = nullptr;

constexpr int BOX_LEFT = 20;   // screen column of the box's left border
constexpr int BOX_RIGHT = 62;  // screen column of the box's right border

// Screen rows 2-24 are the work window: window row = screen row - 1.
int window_row(int screen_row) { return screen_row - 1; }

// The number and text of item i, optionally in reverse video.
void item(int i, const char* text, bool reverse, bool close_reverse) {
  if (reverse) console::cputs("\x1b[7m");
  if (i <= 9) {
    console::cprintf("%d.  %s", i, text);
  } else {
    console::cprintf("-   %s", text);
  }
  if (close_reverse) console::cputs("\x1b[0m");
}

void draw(int numdisp, const char p1[][40], int pos) {
  console::window(1, 2, 80, 24);
  console::clrscr();
  console::gotoxy(BOX_LEFT, window_row(5));
  console::cputs("╔═════════════════════════════════════════╗");
  console::gotoxy(BOX_LEFT, window_row(6));
  console::cprintf("║          \x1b[7m%s\x1b[0m", p1[0]);
  console::gotoxy(BOX_RIGHT, window_row(6));
  console::cputs("║");
  console::gotoxy(BOX_LEFT, window_row(7));
  console::cputs("╠═════════════════════════════════════════╣\n");
  for (int i = 1; i <= numdisp; ++i) {
    console::gotoxy(BOX_LEFT, window_row(i + 7));
    console::cputs("║  ");
    item(i, p1[i], i == pos, false);
    console::gotoxy(BOX_RIGHT, window_row(i + 7));
    console::cputs(i == pos ? "\x1b[0m║\n" : "║\n");
  }
  console::gotoxy(BOX_LEFT, window_row(numdisp + 8));
  console::cputs("╚═════════════════════════════════════════╝\n");
  console::gotoxy(BOX_LEFT, window_row(numdisp + 9));
  console::cputs("position with arrows, select with space bar\n\n");
}

// Rewrites only the rows of items first and first + 1, through a two-row window.
void redraw_pair(int first, const char p1[][40], int pos) {
  console::window(BOX_LEFT + 3, first + 7, BOX_RIGHT - 1, first + 8);
  for (int i = first; i <= first + 1; ++i) {
    console::gotoxy(1, i - first + 1);
    item(i, p1[i], i == pos, i == pos);
  }
}

void move_highlight(int scan, int numdisp, const char p1[][40], int& pos) {
  if (scan == console::SC_DOWN) {
    pos = pos + 1 > numdisp ? numdisp : pos + 1;
    if (pos >= 2) redraw_pair(pos - 1, p1, pos);
  } else {
    pos = pos - 1 < 1 ? 1 : pos - 1;
    if (pos + 1 <= numdisp) redraw_pair(pos, p1, pos);
  }
}

// The last position of the first numb hot keys that the letter selects, 0 if none.
int hot_key(int key, int numb, const char* p2) {
  int found = 0;
  for (int p = 0; p < numb && p2[p]; ++p)
    if (p2[p] != ' ' && (p2[p] == key || p2[p] - 32 == key)) found = p + 1;
  return found;
}

// The position of the first numb hot keys that holds the control key, 0 if none.
int control_key(int key, int numb, const char* p2) {
  for (int p = 0; p < numb && p2[p]; ++p)
    if (p2[p] == key) return p + 1;
  return 0;
}

bool is_letter(int key) { return (key >= 64 && key <= 90) || (key >= 97 && key <= 122); }

}  // namespace

void set_before_menu(void (*hook)()) { before_menu = hook; }

int menudisp(int numb, int numdisp, const char p1[][40], const char* p2) {
  if (numdisp > numb) return -1;
  if (before_menu) before_menu();
  int pos = 1;
  for (;;) {
    draw(numdisp, p1, pos);
    for (;;) {
      int key;
      do {
        key = console::getch();
      } while (key == 13 || key == 10);
      if (key == 32) return pos;
      if (key == 27) return -1;
      if (is_letter(key)) {
        if (int p = hot_key(key, numb, p2)) return p;
        console::cputs("\n INVALID CHOICE\n");
        break;
      }
      if (key == 0) {
        int scan = console::getch();
        if (scan == console::SC_DOWN || scan == console::SC_UP) move_highlight(scan, numdisp, p1, pos);
        console::window(1, 2, 80, 24);
        console::gotoxy(1, window_row(numdisp + 9));
        continue;
      }
      if (key >= '1' && key <= '9') return key - '0';
      if (key < 32) {
        if (int p = control_key(key, numb, p2)) return p;
      }
      console::cputs("\n INVALID CHOICE\n ");
      break;
    }
  }
}
