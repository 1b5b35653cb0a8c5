// The drawing as a one-page PDF written directly: one point per pixel, the
// shapes of trace.h as path operators, texts as text spaced to the 8-pixel
// cells of the screen font, in the subset of DejaVu Sans Mono that they use
// (fontsubset.h), embedded, so that every character shows and can be copied.
#pragma once

#include <string>

#include "platform/graphics/fontsubset.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/page.h"
#include "platform/graphics/style.h"

namespace graphics::pdf {

// The document in the colours of a palette (index 0 the page), on a page of
// the drawing's size, one point per pixel, or of the size asked; empty for a
// drawing of no size or when compression or the font's subset fails.
std::string write(const graphics::Drawing& drawing, const graphics::Palette& palette, const graphics::Page& page = {});
// The same with the given font; without one, texts are in Courier (a font
// every PDF reader has), which holds Latin-1 only: other characters show as "?".
std::string write(const graphics::Drawing& drawing, const graphics::Palette& palette,
                  const graphics::fontsubset::Font* font, const graphics::Page& page = {});

}  // namespace graphics::pdf
