// The page of a document (SVG or PDF): its size, and the size of its texts
// and lines. The drawing is scaled to the page with its proportions kept and
// centred on it; texts and lines scale with it, but no less than a size that
// still reads in print, unless a size of their own is asked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/graphics.h"

namespace graphics {

// The smallest text and line that the page's scale gives by default.
constexpr double MIN_FONT = 6, MIN_LINE = 0.5;

// What is asked for, all in points; 0 for what is not.
struct Page {
  double width = 0, height = 0;  // none: the drawing's size, one unit per pixel
  double font = 0, line = 0;     // none: as the scale gives, at least MIN_FONT and MIN_LINE
};

// What a length in points may be: no less than the hundredth that the
// documents write, no more than the largest page a PDF holds (200 inches).
constexpr double MIN_POINTS = 0.01, MAX_POINTS = 14400;

// A size "WxH": both numbers in pixels, or both with a unit (cm, mm, in, pt),
// then in points from MIN_POINTS to MAX_POINTS. Sizes are positive and finite.
struct Size {
  double width, height;
  bool physical;  // with units, in points
};
std::optional<Size> parse_size(std::string_view text);

// A font size or line width in points: a number from MIN_POINTS to MAX_POINTS.
std::optional<double> parse_points(std::string_view text);

// How a writer puts a drawing on a page, everything in drawing units except
// the page and the scale.
struct Layout {
  double width, height;  // of the page, in points
  double scale;          // points per drawing unit
  double left, top;      // of the drawing on the page, in points
  double font;           // size of the texts
  double spacing;        // between characters, so that each takes 8 units
  double line;           // width of a line one pixel wide on the screen
};

// The monospaced font of a writer: the size (in drawing units) at which it
// fills the 8-unit cells, and per unit of size its advance and how far it
// reaches above and below its baseline.
struct Font {
  double size, advance, ascent, descent;
};

// The layout of a drawing on a page, for a writer whose unit is unit points
// when no page size is asked for.
Layout layout(const graphics::Drawing& drawing, const Page& page, double unit, const Font& font);

// What a writer puts on the page: the layout and the drawing, whose rows are
// moved apart (fitted() below) where its texts grew beyond their cells.
class Placed {
 public:
  Placed(const graphics::Drawing& drawing, const Page& page, double unit, const Font& font);
  const Layout layout;
  const graphics::Drawing& drawing() const { return moved_ ? *moved_ : drawing_; }

 private:
  const graphics::Drawing& drawing_;
  std::optional<graphics::Drawing> moved_;
};

// A number of a document, to two decimals.
std::string decimal(double v);

// The drawing with its rows moved apart (rowmap.h) for texts that reach
// above and below their baseline (in drawing units) further than the 8 x 8
// cells the screen gives them, whose baseline is their 8th row: the frame
// and what is in it shrink a little in height, the texts above and below it
// get lines of their own.
graphics::Drawing fitted(const graphics::Drawing& drawing, double above, double below);

}  // namespace graphics
