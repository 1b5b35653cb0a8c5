// The drawing as an SVG document written directly: one unit per pixel, lines
// as paths with integer or one-decimal coordinates, shapes that recur (the
// plot symbols) defined once and placed with <use>, texts as <text> in a
// monospaced font whose characters take the 8-pixel cells of the screen font.
#pragma once

#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/page.h"
#include "platform/graphics/style.h"

namespace graphics::svg {

// The document in the colours of a palette (index 0 the background), on a
// page of the drawing's size in pixels or of the size asked; empty for a
// drawing of no size.
std::string write(const graphics::Drawing& drawing, const graphics::Palette& palette, const graphics::Page& page = {});

}  // namespace graphics::svg
