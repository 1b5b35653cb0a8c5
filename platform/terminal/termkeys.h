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
// ESC has been taken for the Escape key (a late tail) are dropped too. A
// sequence counts only when it is complete within the Escape's wait from its
// ESC: a start left open then (Alt+Shift+O is ESC O) is dropped with a bell,
// and the bytes after it are keys.
//
// A paste ends at its end marker, or, should that never come, after a second
// without bytes or at 1 MiB; what follows is keys again. The rest of a paste
// that no one takes can be dropped as it arrives, without a key for each byte.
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

// The late tail of a lone ESC is dropped this long after the ESC.
constexpr int SEQUENCE_WAIT_MS = 500;
// A paste without its end marker ends after this long without bytes, or at
// this many bytes.
constexpr int PASTE_QUIET_MS = 1000;
constexpr size_t PASTE_LIMIT = size_t{1} << 20;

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
  // True while incomplete() or inside a paste: more bytes are awaited until
  // deadline().
  bool waiting() const { return incomplete() || pasting_; }
  // While waiting(): when the first wait for more bytes runs out.
  Ms deadline() const;
  // Called when no bytes came before deadline() (earlier calls do nothing):
  // a lone ESC is the Escape key, anything longer is dropped with a bell; a
  // paste ends.
  void expire(Ms now);
  // Drops the rest of the paste the last key taken came in, queued or still
  // to come, with a bell unless rang (the bell for the paste has rung).
  void drop_paste(bool rang);
  bool has_key() const { return !keys_.empty(); }
  // The next key in the encoding of console.h (pasted keys flagged).
  int take();
  // Whether keys were dropped with a bell since the last call.
  bool take_bell();

 private:
  // Takes what the pending bytes hold; the number of bytes used.
  size_t scan();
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
  void paste_mark(bool begins);
  Ms sequence_deadline() const { return begun_at_ + escape_wait_; }
  Ms paste_deadline() const { return last_at_ + PASTE_QUIET_MS; }

  std::string pending_;
  std::deque<int> keys_;
  bool pasting_ = false;
  bool paste_start_ = false;
  size_t paste_bytes_ = 0;      // of the paste so far
  bool paste_dropped_ = false;  // the rest of the paste is dropped as it comes
  bool paste_rang_ = false;     // ... and the bell for it has rung
  int escape_wait_ = escape_wait_ms(std::nullopt);
  Ms last_at_ = 0;          // when the last bytes came
  Ms begun_at_ = 0;         // when the first byte of pending_ came
  Ms escape_at_ = 0;        // when the last lone ESC came
  bool tail_open_ = false;  // the Escape key was given and nothing came since
  bool tail_ = false;       // pending_ is a late tail behind a synthetic ESC
  bool muted_ = false;      // keys being decoded are dropped
  bool bell_ = false;
};

}  // namespace terminal::keys
