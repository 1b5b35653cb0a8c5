// The drawing rendered on cairo: at any size as an image, and as SVG and PDF
// documents, with the texts in a real monospaced font (DejaVu Sans Mono).
#pragma once

#include <string>

#include "platform/graphics/graphics.h"

namespace vec {

// The drawing at width x height pixels, colours reduced to the 16 standard
// ones. Lines stay one pixel wide (or as wide as the scale, when larger) and
// unsmoothed; texts are smoothed. A character is at least min_advance pixels
// wide (0: only as large as the scale gives); texts that then no longer fit
// above or below the shapes get rows of their own (see rowmap.h), and texts
// that would cover one another move apart (see textplace.h).
gfx::Canvas render(const gfx::Drawing& drawing, int width, int height, int min_advance = 0);

// The drawing as a document of its own size in points (one point per pixel),
// black background, texts as text. Empty on failure.
std::string svg(const gfx::Drawing& drawing);
std::string pdf(const gfx::Drawing& drawing);

}  // namespace vec
