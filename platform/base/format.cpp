#include "platform/base/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace base {

bool vformat(std::string& out, const char* format, va_list args) {
  // Most texts fit a small buffer, so they are formatted once, not measured first.
  char small[512];
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  out.clear();
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return n >= 0;
}

// to_chars with a precision writes what printf's "%.*g" writes in the C
// locale, "nan" and "inf" included.
char* number_chars(double value, char* out) {
  // The shortest digits that read back as the value, written as "%g" writes
  // them with at least six: a short decimal keeps the form it always had.
  int digits = 6;
  if (std::isfinite(value)) {
    char shortest[NUMBER_SIZE];
    const char* end = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific).ptr;
    const char* first = shortest;
    const char* mantissa_end = std::find(first, end, 'e');
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    digits = std::max(digits, static_cast<int>(std::count_if(first, mantissa_end, digit)));
  }
  return std::to_chars(out, out + NUMBER_SIZE, value, std::chars_format::general, digits).ptr;
}

char* integral_chars(double value, char* out) {
  if (value == std::trunc(value) && std::fabs(value) < 1e15) return int_chars(static_cast<long long>(value), out);
  return number_chars(value, out);
}

char* int_chars(long long value, char* out) { return std::to_chars(out, out + NUMBER_SIZE, value).ptr; }

std::string number_text(double value) {
  char text[NUMBER_SIZE];
  return std::string(text, number_chars(value, text));
}

std::string integral_text(double value) {
  char text[NUMBER_SIZE];
  return std::string(text, integral_chars(value, text));
}

}  // namespace base
