// UTF-8 encoding and decoding of single code points. Bytes that are not valid
// UTF-8 stand for themselves (as Latin-1), so 8-bit text always shows.
#pragma once

#include <string>

namespace utf8 {

// Decodes the code point at text[i] into cp; returns the number of bytes used (>= 1).
size_t decode(const std::string& text, size_t i, char32_t& cp);
std::string encode(char32_t cp);

}  // namespace utf8
