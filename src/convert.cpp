/*
 * Reads the number at the start of a text, after blanks, and ignores what follows; without one the
 * result is 0. Floats go through a decimal prefix cut out for strtod, integers are summed digit by
 * digit.
 */
#include "src/convert.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The longest prefix of text that is a decimal number; strtod alone would also
// take hexadecimal numbers, "inf" and "nan", which this program never reads.
std::string number_prefix(const char* text) {
  const char* p = text;
  while (is_blank(*p)) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (is_digit(*p)) ++p;
  if (*p == '.') ++p;
  while (is_digit(*p)) ++p;
  // One digit on either side of the point is enough: "5." and ".5" pass, "-." gives the empty
  // string.
  bool mantissa = false;
  for (const char* q = digits; q < p; ++q) mantissa = mantissa || is_digit(*q);
  if (!mantissa) return {};
  if (*p == 'e' || *p == 'E') {
    // An exponent without digits is left out, so "2e+" reads as 2.
    const char* e = p + 1;
    if (*e == '+' || *e == '-') ++e;
    if (is_digit(*e)) {
      while (is_digit(*e)) ++e;
      p = e;
    }
  }
  return std::string(start, p);
}

}  // namespace

float text_to_float(const char* text) {
  std::string number = number_prefix(text);
  if (number.empty()) return 0.0f;
  double value = std::strtod(number.c_str(), nullptr);
  // Tested before the cast, which is undefined beyond float's range; 1e39 becomes infinity.
  if (std::fabs(value) > FLT_MAX) return value < 0 ? -HUGE_VALF : HUGE_VALF;
  return static_cast<float>(value);
}

int16_t text_to_int16(const char* text) {
  const char* p = text;
  while (is_blank(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  uint16_t value = 0;
  // Wraps modulo 65536: "40000" returns -25536.
  for (; is_digit(*p); ++p) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*p - '0'));
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}
