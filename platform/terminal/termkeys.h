// The bytes a terminal sends, as keys: UTF-8 characters, the arrows, editing
// and function keys in both their normal (CSI) and keypad-transmit (SS3)
// forms, and bracketed paste. Terminal reports (device attributes, window
// and cell sizes, cursor positions, the kitty graphics reply) and any other
// control sequence or string are recognised and dropped, whenever they
// arrive, so that only what the user typed becomes a key.
//
// No byte of an escape sequence is ever a key of its own: an ESC followed by
// anything but the start of a sequence before its wait ends is Alt+key, and
// is dropped with a bell; bytes that complete a sequence a little after a lone
// ESC has been taken for the Escape key (a late tail) are dropped too.
//
// Time is the caller's: it passes the time of each read, waits until
// deadline() for more bytes and then calls expire(), so that every boundary
// can be tested without sleeping.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace terminal::keys {

// Milliseconds of a steady clock.
using Ms = long long;

// The rest of a begun sequence is awaited this long after its last byte; the
// late tail of a lone ESC is dropped this long after the ESC.
constexpr int SEQUENCE_WAIT_MS = 500;

// How long a lone ESC waits for the rest of a sequence: twice the round trip
// of the link (the device-attributes query at start), held within 50 and
// 500 ms; 200 ms when the terminal did not answer.
int escape_wait_ms(std::optional<Ms> round_trip_ms);

class Decoder {
 public:
  void set_escape_wait(int ms) { escape_wait_ = ms; }
  // The bytes of one read, arrived at now.
  void feed(const std::string& bytes, Ms now);
  // True while the bytes fed end inside a sequence or a character.
  bool incomplete() const { return !pending_.empty(); }
  // While incomplete(): when the wait for more bytes runs out.
  Ms deadline() const;
  // Called when no bytes came before deadline() (earlier calls do nothing):
  // a lone ESC is the Escape key, anything longer is dropped.
  void expire(Ms now);
  bool has_key() const { return !keys_.empty(); }
  // The next key in the encoding of console.h (pasted keys flagged).
  int take();
  // Whether keys were dropped with a bell since the last call.
  bool take_bell();

 private:
  void scan();
  // Interprets the bytes s, which start a key or a sequence: returns the
  // bytes used, or 0 when more are needed.
  size_t step(std::string_view s);
  size_t escape_sequence(std::string_view s);
  size_t alt_key(std::string_view s);
  size_t introduced(std::string_view s);
  size_t control_sequence(std::string_view s);
  size_t control_string(std::string_view s);
  size_t character(std::string_view s);
  void emit(int key);

  std::string pending_;
  std::deque<int> keys_;
  bool pasting_ = false;
  bool paste_start_ = false;
  int escape_wait_ = escape_wait_ms(std::nullopt);
  Ms last_at_ = 0;          // when the last bytes came
  Ms escape_at_ = 0;        // when the last lone ESC came
  bool tail_open_ = false;  // the Escape key was given and nothing came since
  bool tail_ = false;       // pending_ is a late tail behind a synthetic ESC
  bool muted_ = false;      // keys being decoded are dropped
  bool bell_ = false;
};

}  // namespace terminal::keys
