// The 8 x 8 pixel font of the graphics library: one glyph for each printable
// ASCII character, drawn for this program.
#pragma once

#include <cstdint>

namespace graphics::font8x8 {

// Eight rows, top first; bit 7 of a row is its leftmost pixel. Characters
// outside 32..126 get a hollow box.
const uint8_t* glyph(unsigned char c);

}  // namespace graphics::font8x8
