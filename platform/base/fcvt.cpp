// Fixed-point decimal conversion, done by the C formatter so that the rounding
// is that of the exact binary value, never of an accumulated approximation.
#include "platform/base/fcvt.h"

#include <cmath>
#include <cstdio>

namespace base {

std::string fcvt(double value, int ndigit, int* dec, int* sign) {
  *sign = std::signbit(value) ? 1 : 0;
  if (!std::isfinite(value)) {
    *dec = 3;
    return std::isnan(value) ? "nan" : "inf";
  }
  if (ndigit < 0) ndigit = 0;
  double magnitude = std::fabs(value);
  // Most values fit the small buffer; the largest doubles have 309 digits.
  char small[64];
  int length = std::snprintf(small, sizeof small, "%.*f", ndigit, magnitude);
  std::string text;
  if (length < static_cast<int>(sizeof small)) {
    text = small;
  } else {
    text.assign(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", ndigit, magnitude);
    text.resize(static_cast<size_t>(length));
  }

  size_t point = text.find('.');
  int before = static_cast<int>(point == std::string::npos ? text.size() : point);
  if (point != std::string::npos) text.erase(point, 1);

  size_t first = text.find_first_not_of('0');
  if (first == std::string::npos) {  // rounds to zero
    *dec = 1;
    return std::string(static_cast<size_t>(ndigit) + 1, '0');
  }
  *dec = before - static_cast<int>(first);
  return text.substr(first);
}

}  // namespace base
