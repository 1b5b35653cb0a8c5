// The graphics canvas as a PNG image.
#pragma once

#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/style.h"

namespace graphics::png {

// The canvas encoded as PNG bytes, colour indices as the colours of a
// palette (the 16 standard ones unless given).
std::string encode(const graphics::Canvas& canvas, const graphics::Palette& palette = graphics::PALETTE);
// A true-colour picture encoded as PNG bytes.
std::string encode(const graphics::Image& image);
// Writes encode(canvas) to path; false on any failure.
bool write(const std::string& path, const graphics::Canvas& canvas);

}  // namespace graphics::png
