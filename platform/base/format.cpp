#include "platform/base/format.h"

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

}  // namespace base
