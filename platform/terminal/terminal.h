// The real terminal over ncursesw: keys read raw (Ctrl-C is key 3) and
// decoded by us (termkeys.h), so that only what the user typed becomes a key;
// the screen model mirrored before every key read (ncurses sends only what
// changed), the graphics preview, commands run on the terminal's own screen
// below a copy of the program's, and the terminal restored on every way out.
#pragma once

#include <optional>
#include <string>

#include "platform/terminal/backend.h"
#include "platform/terminal/termimage.h"
#include "platform/terminal/termkeys.h"

namespace terminal {

class Terminal : public Backend {
 public:
  // With no choice the image protocol is asked of the terminal at open().
  explicit Terminal(std::optional<terminal::image::Protocol> graphics) : graphics_(graphics) {}
  ~Terminal() override { close(); }
  bool open();
  void close() override;

  int next_key() override;
  void drop_paste(bool rang) override;
  void show_text(const console::Screen& screen) override;
  void show_graphics() override;
  void mirror(const std::string& bytes) override;
  void window_changed() override;
  void bell() override;
  // Runs a command with the terminal handed over: on the terminal's own
  // screen, below a copy of the program's screen with the cursor where the
  // console's stands, so that its output scrolls the program's screen, status
  // line included. The output stays visible (and console output is written
  // after it) until the program redraws its frame.
  int run(const char* command) override;
  // Pauses with the current screen shown (the welcome banner).
  void sleep_ms(unsigned ms) override;

 private:
  bool fits() const;
  void ask_for_size();
  void apply_resize();
  void wait_until_large_enough();
  void paint(const console::Screen& screen);
  void take_back();
  // The preview is shown without a cursor, the text screen with one.
  void show_preview(bool shown);
  void erase_image();
  void late_replies(const char* bytes, size_t n);
  int read_decoded();

  std::optional<terminal::image::Protocol> graphics_;
  terminal::image::TermInfo info_;
  terminal::keys::Decoder decoder_;
  bool open_ = false;
  bool handed_over_ = false;  // a command's output is on the terminal
  bool image_shown_ = false;
  bool preview_shown_ = false;  // an image or the braille preview, cursor hidden
  // The start-up queries' replies while device attributes, which end them,
  // have not arrived: a slow terminal's answer still chooses the protocol.
  std::string replies_;
  bool awaiting_replies_ = false;
  bool cramped_ = false;         // the quit question is shown in a terminal too small
  bool resize_pending_ = false;  // the size changed while the terminal was handed over
};

}  // namespace terminal
