// The real terminal over ncursesw: keys in raw mode (Ctrl-C is key 3), the
// screen model mirrored before every key read (ncurses sends only what
// changed), the graphics preview, the hand-over of the terminal to commands,
// and the terminal restored on every way out.
#pragma once

#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/shell.h"
#include "platform/termimage.h"

namespace tui {

class Terminal : public con::KeySource, public con::Presenter, public sh::Shell, public clk::Clock {
 public:
  // With no choice the image protocol is asked of the terminal at open().
  explicit Terminal(std::optional<timg::Protocol> graphics) : graphics_(graphics) {}
  ~Terminal() override { close(); }
  bool open();
  void close();

  int next_key() override;
  void show_text(const con::Screen& screen) override;
  void show_graphics() override;
  void mirror(const std::string& bytes) override;
  void window_changed() override;
  // Runs a command with the terminal handed over; its output stays visible
  // (and console output is written after it) until the program redraws its frame.
  int run(const char* command) override;
  // Pauses with the current screen shown (the welcome banner).
  void sleep_ms(unsigned ms) override;

 private:
  bool fits() const;
  void wait_until_large_enough();
  void paint(const con::Screen& screen);
  void take_back();
  int read_line_mode_key();

  std::optional<timg::Protocol> graphics_;
  timg::TermInfo info_;
  bool open_ = false;
  bool handed_over_ = false;  // a command's output is on the terminal
  bool image_shown_ = false;
};

}  // namespace tui
