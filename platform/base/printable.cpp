#include "platform/base/printable.h"

#include "platform/base/utf8.h"

namespace base {

bool control(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

std::string printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    const size_t n = base::utf8::decode(text, i, cp);
    if (control(cp))
      out += '?';
    else
      out.append(text, i, n);
    i += n;
  }
  return out;
}

}  // namespace base
