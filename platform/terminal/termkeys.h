// The bytes a terminal sends, as keys: UTF-8 characters, the arrows, editing
// and function keys in both their normal (CSI) and keypad-transmit (SS3)
// forms, and bracketed paste. Terminal reports (device attributes, window
// and cell sizes, cursor positions, the kitty graphics reply) and any other
// control sequence or string are recognised and dropped, whenever they
// arrive, so that only what the user typed becomes a key. Time is the
// caller's: it waits wait_ms() for the rest of a sequence, then calls expire().
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace tkeys {

// How long the rest of a begun sequence is awaited: after a lone ESC (the
// Escape key, unless more follows at once) and inside any longer sequence.
constexpr int ESC_WAIT_MS = 60;
constexpr int SEQUENCE_WAIT_MS = 500;

class Decoder {
 public:
  void feed(const std::string& bytes);
  // True while the bytes fed end inside a sequence or a character.
  bool incomplete() const { return !pending_.empty(); }
  int wait_ms() const { return pending_ == "\x1b" ? ESC_WAIT_MS : SEQUENCE_WAIT_MS; }
  // No more bytes came in time: a lone ESC is the Escape key, anything
  // longer is dropped.
  void expire();
  bool has_key() const { return !keys_.empty(); }
  // The next key in the encoding of console.h (pasted keys flagged).
  int take();

 private:
  void scan();
  // Interprets the bytes s, which start a key or a sequence: returns the
  // bytes used, or 0 when more are needed.
  size_t step(std::string_view s);
  size_t escape_sequence(std::string_view s);
  size_t control_sequence(std::string_view s);
  size_t control_string(std::string_view s);
  size_t character(std::string_view s);
  void emit(int key);

  std::string pending_;
  std::deque<int> keys_;
  bool pasting_ = false;
  bool paste_start_ = false;
};

}  // namespace tkeys
