// The drawing rendered on cairo at any size as an image, with the texts in a
// real monospaced font (DejaVu Sans Mono).
#pragma once

#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/style.h"

namespace graphics {

// The drawing at width x height pixels, colours reduced to the 16 standard
// ones. Lines stay one pixel wide (or as wide as the scale, when larger) and
// unsmoothed; texts are smoothed. Each character takes the 8-pixel cell of
// the screen font, scaled, or min_advance pixels when that is more; texts that then no longer fit
// above or below the shapes get rows of their own (see rowmap.h), and texts
// that would cover one another move apart (see textplace.h).
graphics::Canvas render(const graphics::Drawing& drawing, int width, int height, int min_advance = 0);

// The drawing at width x height pixels as a picture: everything smoothed, in
// the colours of a palette (index 0 the background), lines as wide as the
// scale and each character in the 8-pixel cell of the screen font, scaled.
graphics::Image render_smooth(const graphics::Drawing& drawing, const graphics::Palette& palette, int width,
                              int height);

}  // namespace graphics
