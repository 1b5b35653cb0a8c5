#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#undef bell  // a terminfo capability in term.h; here the presenter's method

#include "platform/base/outfile.h"
#include "platform/base/runtime.h"
#include "platform/base/utf8.h"
#include "platform/console/braille.h"
#include "platform/graphics/graphics.h"

namespace terminal {
namespace {

// What the signal handlers need to give the terminal back; set by open().
struct termios shell_modes;
bool have_shell_modes = false;
char leave_sequence[64] = "\x1b[0m\x1b[?25h";
volatile sig_atomic_t curses_on = 0;

void restore_now() {
  if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
  if (curses_on) write_all(STDOUT_FILENO, leave_sequence, std::strlen(leave_sequence));
}

// The signals that end a session (as against a fault): they leave the
// rescue copy of unsaved work.
bool ends_session(int sig) { return sig == SIGTERM || sig == SIGHUP || sig == SIGINT || sig == SIGQUIT; }

void on_fatal_signal(int sig) {
  restore_now();
  base::outfile::discard_pending();
  if (ends_session(sig)) run_termination_hook();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Installed after the terminal library's start, so that these replace the
// handlers it sets for SIGINT and SIGTERM.
void install_handlers() {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    signal(sig, on_fatal_signal);
  std::atexit([] {
    if (curses_on) endwin();
    restore_now();
  });
}

// DOS colour numbers to curses colours.
constexpr short CURSES_COLOUR[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The colour pair of a DOS foreground/background, bright colours by bold where
// the terminal has only eight.
void attributes(const console::Cell& cell, attr_t& attr, short& pair) {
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
  pair = static_cast<short>(1 + fgi * 8 + bg);
  if (pair >= COLOR_PAIRS) {
    pair = 0;
    return;
  }
  if (!made[pair]) {
    short fgc = static_cast<short>(CURSES_COLOUR[fg & 7] + (sixteen && fg >= 8 ? 8 : 0));
    init_pair(pair, fgc, CURSES_COLOUR[bg]);
    made[pair] = true;
  }
}

// ANSI attributes of a cell, for the copy of the screen painted before a command.
std::string sgr(const console::Cell& cell) {
  int fg = CURSES_COLOUR[cell.fg & 7] + (cell.fg >= 8 ? 90 : 30);
  int bg = CURSES_COLOUR[cell.bg & 7] + 40;
  return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + (cell.reverse ? ";7m" : "m");
}

// The screen model as the terminal's own screen shows it, the cursor placed
// and the colours of the cell under it set for what is written next.
std::string screen_copy(const console::Screen& screen) {
  std::string out = "\x1b[H\x1b[2J";
  std::string current;
  for (int r = 0; r < console::ROWS; ++r) {
    out += "\x1b[" + std::to_string(r + 1) + ";1H";
    for (const console::Cell& cell : screen.cells[r]) {
      if (cell.ch == console::RIGHT_HALF) continue;  // the terminal fills it with the wide character
      if (std::string a = sgr(cell); a != current) out += current = a;
      out += base::utf8::encode(cell.ch);
    }
  }
  console::Cell under = screen.cells[screen.cursor_row - 1][screen.cursor_col - 1];
  under.reverse = false;
  return out + sgr(under) + "\x1b[" + std::to_string(screen.cursor_row) + ";" + std::to_string(screen.cursor_col) + "H";
}

void put(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

constexpr const char* PASTE_ON = "\x1b[?2004h";
constexpr const char* PASTE_OFF = "\x1b[?2004l";
// Colours back to the terminal's defaults before the alternate screen is
// entered again: xterm saves them on entering and restores them on leaving,
// so whatever is current then is what the shell gets at exit.
constexpr const char* DEFAULT_COLOURS = "\x1b[0m";

// A terminfo string, empty where the terminal has none.
const char* capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value && value != reinterpret_cast<char*>(-1) ? value : "";
}

// Whether TERM names a terminal type that can show the screens: one that
// terminfo knows (else curses would end the program itself) and that can
// move the cursor (dumb, which an editor's shell buffer sets, cannot: every
// screen would run together on its last line).
bool addressable() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  const bool moves = capability("cup")[0] != '\0';
  del_curterm(cur_term);
  return moves;
}

// Window-size changes reach the key reader through a pipe, so that a wait
// for keys wakes up on them.
int resize_pipe[2] = {-1, -1};

// Wakes the key reader; safe in a signal handler, errno kept for the code it interrupted.
void wake_reader() {
  const int saved_errno = errno;
  char b = 1;
  ssize_t ignored = write(resize_pipe[1], &b, 1);
  (void)ignored;
  errno = saved_errno;
}

void on_resize(int) { wake_reader(); }

void watch_resizes() {
  if (resize_pipe[0] < 0 && pipe2(resize_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = on_resize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
}

bool drain_resizes() {
  char buf[64];
  bool any = false;
  while (resize_pipe[0] >= 0 && read(resize_pipe[0], buf, sizeof buf) > 0) any = true;
  return any;
}

// A read of the key reader that is not a key: the window size changed, or
// the program was continued after a stop and repaints.
constexpr int RESIZED = -1;

terminal::keys::Ms now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Suspend and resume. The stop handler gives the terminal back as the user
// had it (shell modes, normal screen, cursor shown, bracketed paste off),
// stops, and once continued restores the state that was current. While a
// command runs the terminal is the command's, and it is left alone.
enum TtyState : int { CLOSED, PROGRAM, COMMAND, OUTPUT };  // OUTPUT: a command's output shown, keys raw
volatile sig_atomic_t tty_state = CLOSED;
volatile sig_atomic_t left_state = CLOSED;  // the state the stop handler left
volatile sig_atomic_t cursor_hidden = 0;
struct termios live_modes;     // the terminal modes of the current state
char enter_sequence[64] = "";  // colours reset, alternate screen, bracketed paste
char leave_output[32] = "";    // leave_sequence but the screen: a command's output stays

void say(const char* text) { write_all(STDOUT_FILENO, text, std::strlen(text)); }

bool ours(int state) { return state == PROGRAM || state == OUTPUT; }

// The modes of the current state again, and a repaint by the key reader.
void reassert() {
  tcsetattr(STDIN_FILENO, TCSADRAIN, &live_modes);
  wake_reader();
}

void on_stop(int sig) {
  const int saved_errno = errno;
  const int state = tty_state;
  if (ours(state)) {
    // The leave sequence ends with the normal screen, which OUTPUT is on already.
    say(state == PROGRAM ? leave_sequence : leave_output);
    if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &shell_modes);
    left_state = state;
  } else if (state == COMMAND) {
    // The command keeps its modes; only the shell must not inherit colours.
    say(DEFAULT_COLOURS);
  }
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);  // stops here, unless the stop is refused (an orphaned process group)
  signal(sig, on_stop);
  if (ours(state)) {
    say(state == PROGRAM ? enter_sequence : PASTE_ON);
    if (cursor_hidden) say("\x1b[?25l");
    reassert();
  }
  left_state = CLOSED;
  errno = saved_errno;
}

// Continued after a stop that on_stop did not see (SIGSTOP): the shell may
// have changed the modes meanwhile.
void on_continue(int) {
  const int saved_errno = errno;
  if (left_state == CLOSED && ours(tty_state)) reassert();
  errno = saved_errno;
}

// Installed before curses starts, so that it installs no stop handler of its own.
void watch_stops() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sigaddset(&sa.sa_mask, SIGTSTP);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = on_continue;
  sigaction(SIGCONT, &sa, nullptr);
  sa.sa_handler = on_stop;
  sigaction(SIGTSTP, &sa, nullptr);
}

// Enters a state: its terminal modes are those in force now.
void enter_state(TtyState state) {
  tcgetattr(STDIN_FILENO, &live_modes);
  tty_state = state;
}

}  // namespace

bool Terminal::open() {
  if (open_) return true;
  // The user's locale for the terminal's characters only: numbers in files,
  // plots and on the screen always have a decimal point, as the data file
  // and HP-GL require, whatever the user's LC_NUMERIC says.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (!addressable()) return false;  // before any query is sent to it
  have_shell_modes = tcgetattr(STDIN_FILENO, &shell_modes) == 0;
  // The terminal is asked before curses starts; whatever else came meanwhile
  // (keys typed, replies) goes to the key reader, which keeps only the keys.
  // The answer to the device-attributes query, asked last, ends the wait:
  // the time it took is the link's round trip, which the Escape key's wait follows.
  std::string early;
  const terminal::keys::Ms asked = now_ms();
  if (graphics_ != terminal::image::Protocol::Text)
    info_ = terminal::image::detect(STDIN_FILENO, STDOUT_FILENO, 1000, &early);
  if (graphics_) info_.protocol = *graphics_;
  const terminal::keys::Ms answered = now_ms();
  const bool answered_da = terminal::image::parse_replies(early).da1;
  if (answered_da) decoder_.set_escape_wait(terminal::keys::escape_wait_ms(answered - asked));
  awaiting_replies_ = !graphics_ && !answered_da;
  if (awaiting_replies_) replies_ = early;
  decoder_.feed(early, answered);
  watch_stops();
  if (!initscr()) return false;
  curses_on = 1;
  install_handlers();
  watch_resizes();
  std::snprintf(leave_output, sizeof leave_output, "%s\x1b[?25h%s", DEFAULT_COLOURS, PASTE_OFF);
  std::snprintf(leave_sequence, sizeof leave_sequence, "%s%s", leave_output, capability("rmcup"));
  std::snprintf(enter_sequence, sizeof enter_sequence, "%s%s%s", DEFAULT_COLOURS, capability("smcup"), PASTE_ON);
  raw();
  noecho();
  nonl();
  typeahead(-1);  // keys waiting never hold back a screen update
  if (has_colors()) start_color();
  put(PASTE_ON);
  enter_state(PROGRAM);
  open_ = true;
  if (!fits()) ask_for_size();
  return true;
}

void Terminal::close() {
  if (!open_) return;
  if (handed_over_) take_back();
  erase_image();
  put(PASTE_OFF);
  tty_state = CLOSED;
  endwin();
  curses_on = 0;
  if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
  open_ = false;
}

bool Terminal::fits() const { return LINES >= console::ROWS && COLS >= console::COLS; }

// The standard request to resize the text area; terminals that allow it
// answer with a new size shortly after.
void Terminal::ask_for_size() {
  put("\x1b[8;25;80t");
  // The answer's SIGWINCH interrupts this very wait; its byte is in the pipe
  // by then, so the wait is taken up again rather than given up.
  pollfd p{resize_pipe[0], POLLIN, 0};
  int ready;
  while ((ready = poll(&p, 1, 500)) < 0 && errno == EINTR) {
  }
  if (ready > 0) apply_resize();
}

void Terminal::apply_resize() {
  drain_resizes();
  resize_pending_ = false;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  clearok(curscr, TRUE);
}

void Terminal::wait_until_large_enough() {
  if (cramped_) return;
  if (!fits()) erase_image();
  while (!fits()) {
    erase();
    // Short lines, so that a narrow window shows them whole: curses wraps a
    // long one into the row below, which the next line then overwrites.
    static const char* const ADVICE[] = {"Enlarge the window, start xterm", "with -geometry 80x25, or run",
                                         "resize -s 25 80 where the terminal", "allows it (in xterm, allowWindowOps)."};
    mvprintw(0, 0, "xydraw needs a terminal of 80 x 25.");
    mvprintw(1, 0, "This one has %d x %d.", COLS, LINES);
    for (int row = 0; row < 4; ++row) mvprintw(2 + row, 0, "%s", ADVICE[row]);
    mvprintw(7, 0, "Press q to quit.");
    refresh();
    int key = read_decoded();
    if (key == RESIZED) {
      apply_resize();
    } else if (key == 'q' || key == 'Q') {
      cramped_ = true;  // the exit question is shown as far as it fits
      console::quit();
      cramped_ = false;
    }
  }
}

void Terminal::paint(const console::Screen& screen) {
  for (int r = 0; r < console::ROWS; ++r) {
    for (int c = 0; c < console::COLS; ++c) {
      const console::Cell& cell = screen.cells[r][c];
      wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
      if (cell.ch == console::RIGHT_HALF) {
        // Covered by the wide character to its left, unless the terminal library
        // takes that one for narrow.
        if (c > 0 && wcwidth(static_cast<wchar_t>(screen.cells[r][c - 1].ch)) == 2) continue;
        text[0] = L' ';
      }
      attr_t attr;
      short pair;
      attributes(cell, attr, pair);
      cchar_t cc;
      setcchar(&cc, text, attr, pair, nullptr);
      mvadd_wch(r, c, &cc);
    }
  }
  move(screen.cursor_row - 1, screen.cursor_col - 1);
  refresh();
}

void Terminal::show_text(const console::Screen& screen) {
  if (handed_over_ || !open_) return;
  if (preview_shown_) {
    erase_image();
    clearok(curscr, TRUE);
    show_preview(false);
  }
  wait_until_large_enough();
  paint(screen);
}

// Kitty keeps an image over whatever is drawn later until it is deleted.
void Terminal::erase_image() {
  if (image_shown_) put(terminal::image::erase(info_));
  image_shown_ = false;
}

void Terminal::show_preview(bool shown) {
  curs_set(shown ? 0 : 1);
  cursor_hidden = shown;
  preview_shown_ = shown;
}

void Terminal::show_graphics() {
  if (!open_) return;
  wait_until_large_enough();
  // An image that cannot be made (a library missing) leaves the braille preview.
  const std::string image = terminal::image::encode(graphics::drawing(), info_);
  erase_image();  // a repaint after a stop or resize
  show_preview(true);
  if (image.empty()) {
    paint(console::braille::render(
        terminal::image::letterboxed(graphics::drawing(), info_, console::COLS, console::ROWS)));
    return;
  }
  erase();
  refresh();
  put("\x1b[H" + image);
  image_shown_ = true;
}

void Terminal::mirror(const std::string& bytes) {
  if (handed_over_) put(bytes);
}

void Terminal::window_changed() {
  if (handed_over_) take_back();
}

void Terminal::bell() {
  if (handed_over_) {
    put("\a");
  } else {
    beep();
  }
}

namespace {

void let_pass(int) {}

// While the terminal is in the shell's modes, Ctrl-C and Ctrl-\ are for the
// command: SIGINT and SIGQUIT leave the program alone from before the switch
// until its keys are raw again. They are caught rather than ignored, so that
// the command starts with the usual defaults.
class CommandSignals {
 public:
  CommandSignals() {
    struct sigaction pass {};
    pass.sa_handler = let_pass;
    sigemptyset(&pass.sa_mask);
    pass.sa_flags = SA_RESTART;
    sigaction(SIGINT, &pass, &interrupt_);
    sigaction(SIGQUIT, &pass, &quit_);
  }
  ~CommandSignals() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }

 private:
  struct sigaction interrupt_ {
  }, quit_{};
};

}  // namespace

int Terminal::run(const char* command) {
  if (!open_) return console::run_captured(command);
  const CommandSignals for_the_command;
  if (!handed_over_) {
    def_prog_mode();
    endwin();
    put(screen_copy(console::screen()));
  } else if (have_shell_modes) {
    tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
  }
  // The line just typed stays in view above the command's output, which
  // starts in the terminal's own colours.
  put(std::string(DEFAULT_COLOURS) + PASTE_OFF + "\r\n");
  tty_state = COMMAND;
  int status = std::system(command);
  // Keys are read raw again (Ctrl-C as a key) while the output stays on screen.
  struct termios keys = shell_modes;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
  keys.c_iflag &= static_cast<tcflag_t>(~(ICRNL | IXON));
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &keys);
  put(PASTE_ON);
  enter_state(OUTPUT);
  handed_over_ = true;
  return status;
}

void Terminal::sleep_ms(unsigned ms) {
  console::present();
  napms(static_cast<int>(ms));
}

void Terminal::take_back() {
  handed_over_ = false;
  // The normal screen, which holds the copy of the program's screen and the
  // output, is cleared in the default colours, so that a stop or the exit
  // does not show the shell the program's colours there; the next refresh
  // enters the alternate screen.
  put(std::string(DEFAULT_COLOURS) + "\x1b[H\x1b[2J");
  reset_prog_mode();
  enter_state(PROGRAM);
  if (resize_pending_) apply_resize();
  clearok(curscr, TRUE);
}

void Terminal::late_replies(const char* bytes, size_t n) {
  replies_.append(bytes, n);
  if (!terminal::image::parse_replies(replies_).da1) {
    if (replies_.size() > 8192) replies_.erase(0, replies_.size() - 4096);  // keys typed meanwhile
    return;
  }
  info_ = terminal::image::conclude(replies_, STDOUT_FILENO);
  awaiting_replies_ = false;
  replies_.clear();
}

// The next key from the decoder, reading the terminal as needed; RESIZED
// when the window size changed first. A terminal that is gone ends the program.
int Terminal::read_decoded() {
  for (;;) {
    if (decoder_.take_bell()) bell();  // keys dropped: an Alt+key, a sequence left open
    if (decoder_.has_key()) return decoder_.take();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {resize_pipe[0], POLLIN, 0}};
    const terminal::keys::Ms wait =
        decoder_.waiting() ? std::max<terminal::keys::Ms>(0, decoder_.deadline() - now_ms()) : -1;
    int ready = poll(fds, 2, static_cast<int>(wait));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) exit_program(1);
    if (ready == 0) {
      decoder_.expire(now_ms());
      continue;
    }
    if (fds[1].revents & POLLIN) {
      if (drain_resizes()) return RESIZED;
      continue;
    }
    char buf[4096];
    ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) exit_program(1);
    if (awaiting_replies_) late_replies(buf, static_cast<size_t>(n));
    decoder_.feed(std::string(buf, static_cast<size_t>(n)), now_ms());
  }
}

void Terminal::drop_paste(bool rang) {
  decoder_.drop_paste(rang);
  if (decoder_.take_bell()) bell();
}

int Terminal::next_key() {
  for (;;) {
    int key = read_decoded();
    if (key != RESIZED) return key;
    if (handed_over_) {
      resize_pending_ = true;
    } else {
      apply_resize();
      console::present();  // the text screen or the preview, whichever is up
    }
  }
}

}  // namespace terminal
