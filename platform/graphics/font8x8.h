// The 8 x 8 pixel font of the graphics library, drawn for this program: one
// glyph for each printable ASCII character and for each character of the
// upper half of code page 437 (accented letters, Greek letters, signs such as
// °, ±, µ, box drawing).
#pragma once

#include <cstdint>

namespace graphics::font8x8 {

// Eight rows, top first; bit 7 of a row is its leftmost pixel. The glyph of a
// Unicode character; a hollow box for one the font does not have (control
// characters included).
const uint8_t* glyph(char32_t c);

}  // namespace graphics::font8x8
