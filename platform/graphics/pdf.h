// The drawing as a one-page PDF written directly: one point per pixel, the
// shapes of trace.h as path operators, texts as text in Courier (one of the
// fonts every PDF reader has, so nothing is embedded and nothing is looked
// up) spaced to the 8-pixel cells of the screen font.
#pragma once

#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/style.h"

namespace graphics::pdf {

// The document in the colours of a palette (index 0 the page); empty for a
// drawing of no size or when compression fails.
std::string write(const graphics::Drawing& drawing, const graphics::Palette& palette);

}  // namespace graphics::pdf
