#include "src/frame/convert.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The end of the longest prefix of p that is a decimal number, or p itself
// when there is none; strtod alone would also take hexadecimal numbers, "inf"
// and "nan", which this program never reads.
const char* number_end(const char* p) {
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (is_digit(*p)) ++p;
  bool mantissa = p > digits;
  if (*p == '.') ++p;
  for (; is_digit(*p); ++p) mantissa = true;
  if (!mantissa) return start;
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    if (*e == '+' || *e == '-') ++e;
    if (is_digit(*e)) {
      while (is_digit(*e)) ++e;
      p = e;
    }
  }
  return p;
}

}  // namespace

double text_to_double(const char* text) {
  const char* start = text;
  while (is_blank(*start)) ++start;
  const char* end = number_end(start);
  if (end == start) return 0.0;
  // from_chars rounds as strtod does, and much faster; it takes no "+" and
  // leaves overflow and underflow to strtod.
  const char* first = *start == '+' ? start + 1 : start;
  double value = 0.0;
  auto [stop, error] = std::from_chars(first, end, value);
  if (error != std::errc() || stop != end) value = std::strtod(start, nullptr);
  return value;
}

namespace {

// Whether text, after blanks and a sign, begins with word in any case.
bool names(const char* text, const char* word) {
  while (is_blank(*text)) ++text;
  if (*text == '+' || *text == '-') ++text;
  for (; *word; ++word, ++text)
    if ((*text | 0x20) != *word) return false;
  return true;
}

}  // namespace

bool typed_double(const char* text, double& value) {
  if (names(text, "inf") || names(text, "nan")) return false;
  const double v = text_to_double(text);
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

bool whole_number(const char* text) {
  while (is_blank(*text)) ++text;
  const char* end = number_end(text);
  if (end == text) return false;
  while (is_blank(*end)) ++end;
  return *end == '\0';
}

int16_t text_to_int16(const char* text) {
  const char* p = text;
  while (is_blank(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  uint16_t value = 0;
  for (; is_digit(*p); ++p) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}
