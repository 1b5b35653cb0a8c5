#include "platform/base/printable.h"

#include "platform/base/utf8.h"

std::string printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    const size_t n = utf8::decode(text, i, cp);
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
      out += '?';
    else
      out.append(text, i, n);
    i += n;
  }
  return out;
}
