/*
 * Turns bytes into code points and back, and measures and cuts text by stepping through it with
 * one decoder. Each step takes at least one byte, so those loops end on malformed input too. A
 * broken sequence yields its first byte as a character, and reading resumes at the very next byte.
 * Counts, widths and cuts therefore agree on where characters begin.
 */
#include "platform/base/utf8.h"

#include <utf8proc.h>

namespace base::utf8 {
namespace {

// The length of the sequence a first byte starts; 1 for ASCII and for bytes
// that start none.
size_t sequence_length(unsigned char b) { return (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1; }

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the longest start of text made of whole characters whose
// bytes and cells fits(bytes, cells) accepts.
template <typename Fits>
size_t longest_start(std::string_view text, Fits fits) {
  size_t end = 0;
  int cells = 0;
  char32_t cp;
  while (end < text.size()) {
    const size_t len = decode(text, end, cp);
    cells += width(cp);
    // The total already includes this character, so a wide one that would straddle the limit is
    // left out whole, while a combining mark after a full line still fits because it adds 0 cells.
    if (!fits(end + len, cells)) break;
    end += len;
  }
  return end;
}

}  // namespace

size_t decode(std::string_view text, size_t i, char32_t& cp) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  // Read unchecked, so i must be less than text.size().
  const unsigned char b0 = byte(i);
  const size_t len = sequence_length(b0);
  // Set before any check, so that each early return of 1 hands back the raw byte.
  cp = b0;
  if (len == 1 || i + len > text.size()) return 1;
  // The mask keeps the first byte's payload: E2 82 AC gives 2, then 0x82, then 0x20AC.
  char32_t value = b0 & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    if (!continuation(byte(i + k))) return 1;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no characters.
  static constexpr char32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < LEAST[len] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 1;
  cp = value;
  return len;
}

// Malformed input does not round-trip: a stray byte E9 decodes to U+00E9, which is encoded here as
// C3 A9.
std::string encode(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

size_t count(std::string_view text) {
  size_t n = 0;
  char32_t cp;
  for (size_t i = 0; i < text.size(); i += decode(text, i, cp)) ++n;
  return n;
}

size_t previous(std::string_view text, size_t end) {
  if (end == 0) return 0;
  // Cut at end so that no sequence reaching past it can match.
  const std::string_view before = text.substr(0, end);
  char32_t cp;
  for (size_t back = 2; back <= 4 && back <= end; ++back)
    if (decode(before, end - back, cp) == back) return end - back;
  return end - 1;
}

size_t incomplete(std::string_view text) {
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto b = static_cast<unsigned char>(text[text.size() - back]);
    // The nearest byte that is no continuation decides: after E2 82 it announces 3 bytes and 2 are
    // there, so 2 are held back; with AC added, none.
    if (!continuation(b)) return sequence_length(b) > back ? back : 0;
  }
  return 0;
}

bool control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

char32_t shown(char32_t cp) { return control(cp) ? U'\uFFFD' : cp; }

int width(char32_t cp) { return utf8proc_charwidth(static_cast<utf8proc_int32_t>(shown(cp))); }

int width(std::string_view text) {
  int cells = 0;
  char32_t cp;
  // The body moves i first; the loop's last clause then adds the width of the character just read.
  for (size_t i = 0; i < text.size(); cells += width(cp)) i += decode(text, i, cp);
  return cells;
}

char32_t compose(char32_t base, char32_t mark) {
  utf8proc_int32_t pair[2] = {static_cast<utf8proc_int32_t>(base), static_cast<utf8proc_int32_t>(mark)};
  const utf8proc_ssize_t n =
      utf8proc_normalize_utf32(pair, 2, static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_STABLE));
  // The pair is rewritten in place: e and U+0301 leave one code point, U+00E9. A pair that stays
  // two, or a negative error code, gives 0.
  return n == 1 ? static_cast<char32_t>(pair[0]) : 0;
}

size_t cut_cells(std::string_view text, int cells) {
  return longest_start(text, [cells](size_t, int used) { return used <= cells; });
}

size_t cut_bytes(std::string_view text, size_t bytes) {
  return longest_start(text, [bytes](size_t used, int) { return used <= bytes; });
}

}  // namespace base::utf8
