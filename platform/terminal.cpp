/*
 * Shows the 80 x 25 text screen through curses and lets two kinds of output bypass it: pictures
 * and the output of shell commands. open() saves the shell's terminal modes, asks about graphics
 * and starts curses; painting and key reading build on that. run() suspends curses and sets
 * handed_over_, after which keys come straight from standard input and show_text() does nothing
 * until take_back() resumes curses. image_shown_ records that a picture lies on the screen unknown
 * to curses, so the next text screen has to clear it. The saved modes and the leave sequence are
 * file-level so that signal and exit handlers can reach them.
 */
#include "platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "platform/braille.h"
#include "platform/graphics.h"
#include "platform/outfile.h"
#include "platform/runtime.h"

namespace tui {
namespace {

// What the signal handlers need to give the terminal back; set by open().
struct termios shell_modes;
bool have_shell_modes = false;
char leave_sequence[64] = "\x1b[0m\x1b[?25h";
// Read inside signal handlers, hence the type; it is set once initscr() has succeeded and cleared
// by close().
volatile sig_atomic_t curses_on = 0;

// Uses only tcsetattr() and write() on the terminal, which a signal handler may call, where
// endwin() may not be.
void restore_now() {
  if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
  if (curses_on) {
    ssize_t ignored = write(STDOUT_FILENO, leave_sequence, std::strlen(leave_sequence));
    (void)ignored;
  }
}

// The terminal is given back first, so that it is usable whatever the later steps do. The default
// action is then reinstated and the signal raised again, so the parent process sees the true cause
// of death.
void on_fatal_signal(int sig) {
  restore_now();
  outfile::discard_pending();
  if (sig == SIGTERM || sig == SIGHUP) run_termination_hook();
  signal(sig, SIG_DFL);
  raise(sig);
}

void install_handlers() {
  for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, on_fatal_signal);
  // Covers an exit() without close(); after close() curses_on is 0 and endwin() is not called
  // twice.
  std::atexit([] {
    if (curses_on) endwin();
    restore_now();
  });
}

// DOS colour numbers to curses colours.
constexpr short CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The colour pair of a DOS foreground/background, bright colours by bold where
// the terminal has only eight.
void attributes(const con::Cell& cell, attr_t& attr, short& pair) {
  static bool made[256];
  bool sixteen = COLORS >= 16 && COLOR_PAIRS > 16 * 8;
  int fg = cell.fg & 15, bg = cell.bg & 7;
  attr = cell.reverse ? A_REVERSE : A_NORMAL;
  if (!has_colors()) {
    pair = 0;
    return;
  }
  if (!sixteen && fg >= 8) attr |= A_BOLD;
  int fgi = sixteen ? fg : fg & 7;
  // Pair 0 is reserved by curses, so numbering starts at 1. Colour 14 on 1 gives 1 + 14 * 8 + 1 =
  // 114 with sixteen colours, but bold and 1 + 6 * 8 + 1 = 50 with eight. The largest is 128,
  // which is why sixteen needs more than 128 pairs and why made has room.
  pair = static_cast<short>(1 + fgi * 8 + bg);
  if (pair >= COLOR_PAIRS) {
    pair = 0;
    return;
  }
  // Pairs are defined on first use. A bright colour is its dark one plus 8: 12 becomes COLOR_RED +
  // 8.
  if (!made[pair]) {
    short fgc = static_cast<short>(CURSES_COLOUR[fg & 7] + (sixteen && fg >= 8 ? 8 : 0));
    init_pair(pair, fgc, CURSES_COLOUR[bg]);
    made[pair] = true;
  }
}

// Returns -1 for keys the program has no code for, which next_key() skips.
int map_function_key(wint_t key) {
  switch (key) {
    case KEY_UP: return con::EXTENDED | con::SC_UP;
    case KEY_DOWN: return con::EXTENDED | con::SC_DOWN;
    case KEY_LEFT: return con::EXTENDED | con::SC_LEFT;
    case KEY_RIGHT: return con::EXTENDED | con::SC_RIGHT;
    case KEY_PPAGE: return con::EXTENDED | con::SC_PGUP;
    case KEY_NPAGE: return con::EXTENDED | con::SC_PGDN;
    case KEY_HOME: return con::EXTENDED | con::SC_HOME;
    case KEY_END: return con::EXTENDED | con::SC_END;
    case KEY_IC: return con::EXTENDED | con::SC_INS;
    case KEY_DC: return con::EXTENDED | con::SC_DEL;
    case KEY_BACKSPACE: return 8;
    case KEY_ENTER: return 13;
    default: break;
  }
  if (key >= static_cast<wint_t>(KEY_F(1)) && key <= static_cast<wint_t>(KEY_F(10)))
    return con::EXTENDED | (con::SC_F1 + static_cast<int>(key - KEY_F(1)));
  return -1;
}

int map_character(wint_t ch) {
  if (ch == 127) return 8;
  return ch > 255 ? '?' : static_cast<int>(ch);
}

// Final byte of a CSI or SS3 sequence to a key, for reads while a command's
// output is on the screen and curses is off.
int map_sequence(const std::string& seq) {
  // The caller passes the sequence without its ESC but with the '[' or 'O'. Letters decide by
  // themselves, so parameters before them are ignored: "[1;5C" is still the right arrow.
  if (seq.empty()) return 27;
  char last = seq.back();
  const std::string body = seq.substr(0, seq.size() - 1);
  switch (last) {
    case 'A': return con::EXTENDED | con::SC_UP;
    case 'B': return con::EXTENDED | con::SC_DOWN;
    case 'C': return con::EXTENDED | con::SC_RIGHT;
    case 'D': return con::EXTENDED | con::SC_LEFT;
    case 'H': return con::EXTENDED | con::SC_HOME;
    case 'F': return con::EXTENDED | con::SC_END;
    case 'P': case 'Q': case 'R': case 'S': return con::EXTENDED | (con::SC_F1 + (last - 'P'));
    case '~': break;
    default: return -1;
  }
  // Skips the introducer: "[15~" gives 15, which is F5, and "[3;5~" stops at the semicolon and
  // gives 3, Delete.
  int n = std::atoi(body.c_str() + (body.empty() ? 0 : 1));
  switch (n) {
    case 1: case 7: return con::EXTENDED | con::SC_HOME;
    case 4: case 8: return con::EXTENDED | con::SC_END;
    case 2: return con::EXTENDED | con::SC_INS;
    case 3: return con::EXTENDED | con::SC_DEL;
    case 5: return con::EXTENDED | con::SC_PGUP;
    case 6: return con::EXTENDED | con::SC_PGDN;
    case 15: return con::EXTENDED | (con::SC_F1 + 4);
    case 17: case 18: case 19: case 20: case 21: return con::EXTENDED | (con::SC_F1 + 5 + (n - 17));
    default: return -1;
  }
}

// False on a timeout, end of input or an error alike.
bool byte_within(unsigned char& b, int ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, ms) > 0 && read(STDIN_FILENO, &b, 1) == 1;
}

}  // namespace

bool Terminal::open() {
  if (open_) return true;
  std::setlocale(LC_ALL, "");
  // The locale has to be UTF-8 before initscr(), since curses takes its character encoding from
  // it.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  have_shell_modes = tcgetattr(STDIN_FILENO, &shell_modes) == 0;
  // The terminal is asked before curses starts reading its input.
  if (graphics_ != timg::Protocol::Text) info_ = timg::detect(STDIN_FILENO, STDOUT_FILENO, 150);
  // A fixed choice replaces only the protocol; the cell size found by detect() stays. An empty
  // graphics_ differs from Text, so detection runs then too.
  if (graphics_) info_.protocol = *graphics_;
  if (!initscr()) return false;
  curses_on = 1;
  install_handlers();
  const char* rmcup = tigetstr(const_cast<char*>("rmcup"));
  // tigetstr() returns null for an absent capability and -1 for one that is not a string.
  if (rmcup && rmcup != reinterpret_cast<char*>(-1))
    std::snprintf(leave_sequence, sizeof leave_sequence, "\x1b[0m\x1b[?25h%s", rmcup);
  // Ctrl-C arrives as a key and Enter as 13, and a lone Esc is held for only 25 ms while curses
  // waits for the rest of a sequence.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  if (has_colors()) start_color();
  open_ = true;
  return true;
}

void Terminal::close() {
  if (!open_) return;
  if (handed_over_) take_back();
  endwin();
  curses_on = 0;
  if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
  open_ = false;
}

bool Terminal::fits() const { return LINES >= con::ROWS && COLS >= con::COLS; }

// A resize also ends get_wch(), so the size is tested again; other keys are dropped, except q,
// which leaves by exception.
void Terminal::wait_until_large_enough() {
  while (!fits()) {
    erase();
    mvprintw(0, 0, "xydraw needs a terminal of 80 x 25.");
    mvprintw(1, 0, "This one has %d x %d.", COLS, LINES);
    mvprintw(2, 0, "Enlarge it to go on, or press q to quit.");
    refresh();
    wint_t key;
    int kind = get_wch(&key);
    if (kind == OK && (key == 'q' || key == 'Q')) exit_program(1);
  }
}

void Terminal::paint(const con::Screen& screen) {
  for (int r = 0; r < con::ROWS; ++r) {
    for (int c = 0; c < con::COLS; ++c) {
      const con::Cell& cell = screen.cells[r][c];
      attr_t attr;
      short pair;
      attributes(cell, attr, pair);
      wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
      cchar_t cc;
      setcchar(&cc, text, attr, pair, nullptr);
      mvadd_wch(r, c, &cc);
    }
  }
  // The screen's cursor counts from 1, curses from 0.
  move(screen.cursor_row - 1, screen.cursor_col - 1);
  refresh();
}

void Terminal::show_text(const con::Screen& screen) {
  if (handed_over_ || !open_) return;
  if (image_shown_) {
    std::string gone = timg::erase(info_);
    std::fwrite(gone.data(), 1, gone.size(), stdout);
    std::fflush(stdout);
    // Curses knows nothing of the picture, so it must repaint every cell, not just those it
    // believes changed.
    clearok(curscr, TRUE);
    curs_set(1);
    image_shown_ = false;
  }
  wait_until_large_enough();
  paint(screen);
}

void Terminal::show_graphics() {
  if (!open_) return;
  wait_until_large_enough();
  if (info_.protocol == timg::Protocol::Text) {
    paint(braille::render(gfx::drawing()));
    return;
  }
  // The blank screen is sent before the picture, which goes past curses to stdout and is drawn at
  // the cursor, hence the move home in front of it.
  erase();
  curs_set(0);  // no cursor over the picture
  refresh();
  std::string image = "\x1b[H" + timg::encode(gfx::drawing(), info_);
  std::fwrite(image.data(), 1, image.size(), stdout);
  std::fflush(stdout);
  image_shown_ = true;
}

void Terminal::mirror(const std::string& bytes) {
  if (!handed_over_) return;
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void Terminal::window_changed() {
  if (handed_over_) take_back();
}

int Terminal::run(const char* command) {
  if (!open_) return sh::run_captured(command);
  // Only the first command in a row suspends curses, saving its modes for take_back(); later ones
  // just need the shell's modes again.
  if (!handed_over_) {
    def_prog_mode();
    endwin();
    // The line just typed stays in view above the command's output.
    std::string typed = con::row_text(con::screen().cursor_row);
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
    typed.erase(typed.find_last_not_of(' ') + 1);
    std::fputs(typed.c_str(), stdout);
  } else if (have_shell_modes) {
    tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
  }
  std::fputs("\r\n", stdout);
  // Unflushed text could appear after the command's own output.
  std::fflush(stdout);
  int status = std::system(command);
  // Keys are read raw again (Ctrl-C as a key) while the output stays on screen.
  struct termios keys = shell_modes;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
  keys.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &keys);
  handed_over_ = true;
  return status;
}

void Terminal::sleep_ms(unsigned ms) {
  con::present();
  napms(static_cast<int>(ms));
}

// Nothing is redrawn here: the next refresh() repaints the whole screen over the command's output.
void Terminal::take_back() {
  handed_over_ = false;
  reset_prog_mode();
  clearok(curscr, TRUE);
}

int Terminal::read_line_mode_key() {
  for (;;) {
    unsigned char b;
    if (read(STDIN_FILENO, &b, 1) != 1) exit_program(1);
    if (b == 127) return 8;
    if (b != 27) return b;
    unsigned char next;
    if (!byte_within(next, 30)) return 27;
    if (next != '[' && next != 'O') return 27;
    std::string seq(1, static_cast<char>(next));
    // Stops at the final byte, at 8 characters or after 30 ms of silence. ESC [ 5 ~ collects
    // "[5~", Page Up; an unknown sequence is dropped and the next key awaited.
    while (seq.size() < 8 && byte_within(b, 30)) {
      seq += static_cast<char>(b);
      if (b >= 0x40 && b <= 0x7E) break;
    }
    int key = map_sequence(seq);
    if (key >= 0) return key;
  }
}

int Terminal::next_key() {
  if (handed_over_) return read_line_mode_key();
  for (;;) {
    wait_until_large_enough();
    wint_t key;
    int kind = get_wch(&key);
    if (kind == ERR) {
      pollfd p{STDIN_FILENO, POLLIN, 0};
      // Without this test a terminal that has gone away would make get_wch() fail forever in a
      // busy loop.
      if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) exit_program(1);
      continue;
    }
    if (kind == KEY_CODE_YES) {
      if (key == KEY_RESIZE) {
        clearok(curscr, TRUE);
        con::present();  // the text screen or the preview, whichever is up
        continue;
      }
      int mapped = map_function_key(key);
      if (mapped >= 0) return mapped;
      continue;
    }
    return map_character(key);
  }
}

}  // namespace tui
