// The characters of a text as a font shows them, one cell each: the text is
// UTF-8 (bytes that are not UTF-8 stand for themselves, as Latin-1), and a letter
// followed by a combining accent is the one character they compose to where
// the font has that.
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/utf8.h"

namespace graphics {

// has(c): whether the font has a glyph for character c.
template <class Has>
std::vector<char32_t> characters(std::string_view text, Has has) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    i += base::utf8::decode(text, i, cp);
    const char32_t both = out.empty() ? 0 : base::utf8::compose(out.back(), cp);
    if (both && has(both))
      out.back() = both;
    else
      out.push_back(cp);
  }
  return out;
}

}  // namespace graphics
