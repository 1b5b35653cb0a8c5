// The text console: an 80 x 25 screen model with an active window, a cursor,
// colours and reverse video, key reads with and without echo, and one put-back
// key. Keys come from a pluggable source (terminal or key script) and the screen
// model is handed to a presenter before every blocking key read.
#pragma once

#include <cstdint>
#include <string>

namespace console {

constexpr int COLS = 80;
constexpr int ROWS = 25;

// A wide character (two cells) stands in its left cell; its right cell holds
// RIGHT_HALF with the same colours.
constexpr char32_t RIGHT_HALF = 0;

struct Cell {
  char32_t ch = U' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool reverse = false;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  Cell cells[ROWS][COLS];  // [row - 1][column - 1]
  int cursor_col = 1;      // where the cursor stands, screen coordinates
  int cursor_row = 1;
};

// A key as a source delivers it: the code point of a character (below 128 the
// ASCII key, Ctrl-C is 3), or EXTENDED | scan code for an extended key
// (arrows, PgUp, F-keys, ...). Keys that arrive in a paste carry PASTED, the
// first of a paste also PASTE_START.
constexpr int EXTENDED = 1 << 24;
constexpr int PASTED = 1 << 25;
constexpr int PASTE_START = 1 << 26;

// Scan codes of the extended keys.
enum Scan : int {
  SC_UP = 72,
  SC_DOWN = 80,
  SC_LEFT = 75,
  SC_RIGHT = 77,
  SC_PGUP = 73,
  SC_PGDN = 81,
  SC_HOME = 71,
  SC_END = 79,
  SC_INS = 82,
  SC_DEL = 83,
  SC_F1 = 59,
  SC_F10 = 68,
};

// Thrown by a key source that has no more keys (a finished key script).
struct KeysExhausted {};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Blocks until a key is available; throws KeysExhausted when there is none.
  virtual int next_key() = 0;
  // Drops the rest of the paste the last key came in, if the source can
  // without giving its keys one by one (it then rings the bell for them
  // unless rang says the bell for the paste has rung). What is not dropped
  // here the console drops.
  virtual void drop_paste(bool /*rang*/) {}
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Called before every blocking key read with what the user should see.
  virtual void show_text(const Screen& screen) = 0;
  // Called instead of show_text while the graphics screen is active.
  virtual void show_graphics() = 0;
  // Text written to the console while the terminal belongs to a command
  // (see shell.h); presenters without a terminal ignore it.
  virtual void mirror(const std::string& /*bytes*/) {}
  // Called whenever the program sets a new active window (a frame redraw).
  virtual void window_changed() {}
  // Rings the terminal's bell.
  virtual void bell() {}
};

// Backend selection. Neither object is owned; null presenter means none.
void set_keys(KeySource* source);
void set_presenter(Presenter* presenter);

// Clears the screen model, window, cursor, colours and put-back key.
void reset();

// conio-style operations. Coordinates are 1-based; window() takes screen
// coordinates, gotoxy() coordinates relative to the active window.
void window(int left, int top, int right, int bottom);
void clrscr();
void clreol();
void gotoxy(int x, int y);
int wherex();
int wherey();
void textbackground(int colour);
void textcolor(int colour);

// Formatted output at the cursor, not clipped by the window; "\n" goes to
// column 1 of the next screen row and scrolls the whole screen on row 25;
// "\e[7m" and "\e[0m" switch reverse video. UTF-8 text: a character takes the
// cells base::utf8::width() gives (a wide one two, moving to the next row rather
// than being split at the right edge); a character written over half of a wide
// one blanks the other half; controls the console does not act on show as
// U+FFFD, so a NUL byte in a std::string shows too.
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void cputs(const char* text);
void cputs(const std::string& text);

// Key reads: getch without echo, getche with echo. A character reads as its
// code point (the line input stores it as UTF-8); an extended key reads as 0
// and then its scan code. A key given to ungetch is returned by the next read
// and never echoed.
int getch();
int getche();
void ungetch(int key);
// True when the next read returns the key given to ungetch.
bool has_putback();
// Writes a key as a read with echo shows it (Enter shows nothing).
void echo(int key);
void bell();
// The bell for a key that a reading routine refuses. Of a paste it rings once
// for all its refused keys, and with rest the rest of the paste is dropped
// too (a line that has no room left takes none of it).
void refuse(bool rest = false);

// While one exists a text entry is reading: pasted keys are typed into it.
// Outside one, a paste is dropped with one bell, so that pasted text never
// selects in a menu or answers a question; what is left of a paste when its
// entry ends goes the same way.
class TextEntry {
 public:
  TextEntry();
  ~TextEntry();
  TextEntry(const TextEntry&) = delete;
  TextEntry& operator=(const TextEntry&) = delete;
};

// The question a key source asks when the user wants to quit from a screen of
// its own (a terminal too small for the program): the program's exit command.
// quit() asks it with the screen saved and puts the screen back if the user
// returns; without a question it ends the program with status 1.
void set_quit_question(void (*ask)());
void quit();
// A wait for any key: reads one whole key, the scan code of an extended key
// included, so that nothing of it is left for the next read.
void anykey();

// Hands what the user should see to the presenter now (key reads do it
// themselves; a pause with something on the screen needs it too).
void present();

// The screen model, for presenters and tests.
const Screen& screen();
// The screen as 25 lines of text (trailing blanks removed), joined by "\n".
std::string screen_text();
// One row (1-based) as text, trailing blanks kept, each wide character once.
std::string row_text(int row);
std::string row_text(const Screen& screen, int row);

}  // namespace console
