#include "platform/terminal/termkeys.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/console/console.h"

namespace terminal::keys {
namespace {

constexpr size_t SEQUENCE_LIMIT = 64;  // longer CSI sequences are nonsense
constexpr size_t STRING_LIMIT = 8192;  // control strings (replies) longer than this are dropped
constexpr int NONE = -1;

int ext(int scan) { return console::EXTENDED | scan; }

// The bytes after ESC that begin a sequence: CSI, SS3 and the control strings.
bool introduces(char c) { return c == '[' || c == 'O' || c == 'P' || c == ']' || c == '_' || c == '^' || c == 'X'; }

// The cursor key that both the CSI and the SS3 form end in, NONE for others.
int cursor_key(unsigned char f) {
  switch (f) {
    case 'A': return ext(console::SC_UP);
    case 'B': return ext(console::SC_DOWN);
    case 'C': return ext(console::SC_RIGHT);
    case 'D': return ext(console::SC_LEFT);
    case 'H': return ext(console::SC_HOME);
    case 'F': return ext(console::SC_END);
    default: return NONE;
  }
}

// The key of an SS3 sequence (ESC O x): cursor keys, F1-F4, the keypad.
int ss3_key(unsigned char f) {
  if (int key = cursor_key(f); key != NONE) return key;
  switch (f) {
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return ext(console::SC_F1 + (f - 'P'));
    case 'M': return 13;
    case 'X': return '=';
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    default: break;
  }
  return f >= 'p' && f <= 'y' ? '0' + (f - 'p') : NONE;
}

// The key of "CSI n ~".
int tilde_key(int n) {
  switch (n) {
    case 1:
    case 7: return ext(console::SC_HOME);
    case 4:
    case 8: return ext(console::SC_END);
    case 2: return ext(console::SC_INS);
    case 3: return ext(console::SC_DEL);
    case 5: return ext(console::SC_PGUP);
    case 6: return ext(console::SC_PGDN);
    default: break;
  }
  if (n >= 11 && n <= 15) return ext(console::SC_F1 + n - 11);
  if (n >= 17 && n <= 21) return ext(console::SC_F1 + 5 + n - 17);
  return NONE;
}

// The key of a CSI sequence without private marker or intermediates; the
// parameters after the first (modifiers) do not change the key. Everything
// else a terminal sends this way is a report (device attributes end in c,
// window sizes in t, cursor positions in R with two parameters).
int csi_key(const std::vector<int>& params, unsigned char f) {
  if (int key = cursor_key(f); key != NONE) return key;
  switch (f) {
    case 'P':
    case 'Q':
    case 'S': return ext(console::SC_F1 + (f == 'S' ? 3 : f - 'P'));
    case 'R': return params.size() <= 1 ? ext(console::SC_F1 + 2) : NONE;
    case '~': return params.empty() ? NONE : tilde_key(params[0]);
    default: return NONE;
  }
}

std::vector<int> numbers(std::string_view text) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value < 100000 ? value * 10 + (c - '0') : value;
      any = true;
    } else {
      out.push_back(value);
      value = 0;
      any = true;
    }
  }
  if (any) out.push_back(value);
  return out;
}

}  // namespace

int escape_wait_ms(std::optional<Ms> round_trip_ms) {
  if (!round_trip_ms) return 200;
  return static_cast<int>(std::clamp<Ms>(2 * *round_trip_ms, 50, 500));
}

void Decoder::feed(const std::string& bytes, Ms now) {
  if (bytes.empty()) return;
  expire(now);  // the waits that ran out before these bytes came
  const bool tail = tail_open_ && now - escape_at_ < SEQUENCE_WAIT_MS && (bytes[0] == '[' || bytes[0] == 'O');
  if (tail) {
    pending_.assign(1, '\x1b');  // read as the sequence it ends, then dropped
    tail_ = true;
  }
  tail_open_ = false;
  const bool fresh = pending_.empty() || tail;
  pending_ += bytes;
  last_at_ = now;
  // What is left pending began in this read, unless it is what was pending before.
  if (scan() > 0 || fresh) begun_at_ = now;
}

Ms Decoder::deadline() const { return incomplete() ? sequence_deadline() : paste_deadline(); }

void Decoder::expire(Ms now) {
  if (incomplete() && now >= sequence_deadline()) {
    tail_open_ = pending_ == "\x1b";
    if (tail_open_) {
      emit(27);
      escape_at_ = begun_at_;
    } else if (!tail_ && !(pasting_ && paste_dropped_)) {
      bell_ = true;  // a sequence or character left open: dropped
    }
    pending_.clear();
    tail_ = false;
  }
  if (pasting_ && !incomplete() && now >= paste_deadline()) paste_mark(false);
}

void Decoder::drop_paste(bool rang) {
  bool dropped = false;
  while (!keys_.empty() && (keys_.front() & console::PASTED) && !(keys_.front() & console::PASTE_START)) {
    keys_.pop_front();
    dropped = true;
  }
  if (dropped && !rang) bell_ = rang = true;
  // Still open and no key of a later paste yet: what comes belongs to it.
  if (keys_.empty() && pasting_ && !paste_start_) {
    paste_dropped_ = true;
    paste_rang_ = rang;
  }
}

bool Decoder::take_bell() { return std::exchange(bell_, false); }

int Decoder::take() {
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

void Decoder::emit(int key) {
  if (muted_) return;
  if (pasting_ && paste_dropped_) {
    if (!std::exchange(paste_rang_, true)) bell_ = true;
    return;
  }
  if (pasting_) {
    key |= console::PASTED | (paste_start_ ? console::PASTE_START : 0);
    paste_start_ = false;
  }
  keys_.push_back(key);
}

void Decoder::paste_mark(bool begins) {
  pasting_ = paste_start_ = begins;
  paste_bytes_ = 0;
  paste_dropped_ = paste_rang_ = false;
}

size_t Decoder::scan() {
  size_t at = 0;
  while (at < pending_.size()) {
    muted_ = tail_ && at == 0;
    const bool in_paste = pasting_;
    const size_t used = step(std::string_view(pending_).substr(at));
    muted_ = false;
    if (used == 0) break;
    if (at == 0) tail_ = false;
    at += used;
    if (in_paste && pasting_ && (paste_bytes_ += used) >= PASTE_LIMIT) paste_mark(false);
  }
  pending_.erase(0, at);
  return at;
}

size_t Decoder::step(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == 0x1b) return escape_sequence(s);
  if (b == 0) return 1;  // Ctrl-@: a bare 0 would read as the first half of an extended key
  if (b < 0x80) {
    emit(b == 127 ? 8 : b);
    return 1;
  }
  return character(s);
}

size_t Decoder::escape_sequence(std::string_view s) {
  if (s.size() < 2) return 0;
  return introduces(s[1]) ? introduced(s) : alt_key(s);
}

// ESC and the key after it, which may itself be a sequence (ESC ESC [ A is
// Alt+Up) or begin with more ESCs: dropped whole, with a bell.
size_t Decoder::alt_key(std::string_view s) {
  size_t escapes = 1;
  while (escapes < s.size() && s[escapes] == '\x1b') ++escapes;
  if (escapes == s.size()) return escapes > SEQUENCE_LIMIT ? escapes : 0;
  const size_t key = escapes >= 2 && introduces(s[escapes]) ? escapes - 1 : escapes;
  const bool was_muted = std::exchange(muted_, true);
  const size_t used = step(s.substr(key));
  muted_ = was_muted;
  if (used == 0) return 0;
  bell_ = bell_ || !muted_;
  return key + used;
}

// A sequence begun by ESC and one of the bytes of introduces().
size_t Decoder::introduced(std::string_view s) {
  switch (s[1]) {
    case '[': return control_sequence(s);
    case 'O': {
      if (s.size() < 3) return 0;
      const auto f = static_cast<unsigned char>(s[2]);
      if (f < 0x40 || f > 0x7E) return alt_key(s);  // not a sequence: Alt+O
      if (int key = ss3_key(f); key != NONE) emit(key);
      return 3;
    }
    default: return control_string(s);
  }
}

size_t Decoder::control_sequence(std::string_view s) {
  size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const size_t params_end = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= s.size()) return s.size() > SEQUENCE_LIMIT ? s.size() : 0;
  const auto f = static_cast<unsigned char>(s[i]);
  if (f < 0x40 || f > 0x7E) return i;  // broken off: drop it, go on at this byte
  if (f == '[' && i == 2) {            // the Linux console's F1-F5: ESC [ [ A..E
    if (s.size() < 4) return 0;
    if (s[3] >= 'A' && s[3] <= 'E') emit(ext(console::SC_F1 + (s[3] - 'A')));
    return 4;
  }
  std::string_view body = s.substr(2, params_end - 2);
  if (params_end != i || (!body.empty() && body[0] >= '<')) return i + 1;  // a report or a mode
  const std::vector<int> params = numbers(body);
  if (f == '~' && !params.empty() && (params[0] == 200 || params[0] == 201)) {
    paste_mark(params[0] == 200);
    return i + 1;
  }
  if (int key = csi_key(params, f); key != NONE) emit(key);
  return i + 1;
}

size_t Decoder::control_string(std::string_view s) {
  for (size_t j = 2; j < s.size(); ++j) {
    if (s[j] == '\a') return j + 1;
    if (s[j] != '\x1b') continue;
    if (j + 1 >= s.size()) return 0;
    return s[j + 1] == '\\' ? j + 2 : j;  // ST ends it; another ESC breaks it off
  }
  return s.size() > STRING_LIMIT ? s.size() : 0;
}

size_t Decoder::character(std::string_view s) {
  if (base::utf8::incomplete(s) == s.size()) return 0;  // the rest of the character is still to come
  char32_t cp;
  const size_t len = base::utf8::decode(s, 0, cp);
  if (len > 1) emit(static_cast<int>(cp));  // a byte that is no UTF-8 (decoded alone) is dropped
  return len;
}

}  // namespace terminal::keys
