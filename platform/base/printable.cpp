/*
 * Steps through the text one decoded character at a time and copies its original bytes, so a
 * malformed byte survives unless its value is a control.
 */
#include "platform/base/printable.h"

#include "platform/base/utf8.h"

namespace base {

std::string printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    const size_t n = base::utf8::decode(text, i, cp);
    if (utf8::control(cp))
      out += '?';
    else
      out.append(text, i, n);
    i += n;
  }
  return out;
}

}  // namespace base
