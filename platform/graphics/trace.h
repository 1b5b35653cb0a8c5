// The drawing as the shapes of a document: what the SVG and PDF writers put
// on the page, so that both draw the same, and draw what the exact raster
// lights. Units are pixels with y downwards; a pixel (x, y) is the unit square
// from (x, y), and every line runs between pixel middles:
// - a solid line or outline is a stroke one pixel wide (three when thick)
//   with square caps and mitred joins, which covers the pixels the raster
//   lights;
// - a patterned line is dashed, with butt caps, one bit of the 16-bit pattern
//   per pixel step along its longer axis, first bit at the caller's first
//   point; it reaches half a step past both end pixels' middles, so each bit
//   covers its pixel. A patterned polyline or outline is one dashed path
//   whose pattern runs on along it by length, as the raster's does: a bit is
//   the path's length over its pixel steps;
// - a circle is drawn solid whatever the pattern, a filled ellipse covers its
//   border pixels, a filled polygon is filled through its pixel middles and
//   then outlined in the pattern.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/graphics.h"

namespace graphics::trace {

struct Pt {
  double x, y;
};

class Sink {
 public:
  virtual ~Sink() = default;
  // A solid polyline; closed joins the last point back to the first.
  virtual void stroke(const std::vector<Pt>& pts, bool closed) = 0;
  // A dashed polyline: dashes alternate drawn and skipped lengths, starting
  // with a drawn one (which may be 0), an even number in all.
  virtual void dashed(const std::vector<Pt>& pts, const std::vector<double>& dashes) = 0;
  // A filled polygon, even-odd, closed.
  virtual void fill(const std::vector<Pt>& pts) = 0;
  // A circle's outline and a filled ellipse.
  virtual void ring(Pt centre, double radius) = 0;
  virtual void disc(Pt centre, double rx, double ry) = 0;
  // A text whose 8-pixel character cells start at cell.x and whose baseline
  // is at cell.y; the text is UTF-8 with control characters replaced.
  virtual void text(Pt cell, const std::string& text) = 0;
};

// The line width of a primitive: a circle is always one pixel wide.
inline double line_width(const graphics::Primitive& p) { return p.thick && p.shape != graphics::Shape::Circle ? 3 : 1; }

// The shapes of primitive p, every point moved by shift.
void trace(const graphics::Drawing& drawing, const graphics::Primitive& p, Pt shift, Sink& sink);

// A text as UTF-8 that any document holds: bytes that are not UTF-8 as
// Latin-1, control characters and what is no character as "?".
std::string printable(const std::string& text);

// Appends v rounded to the given number of decimals (at most 3), without
// trailing zeros: "12", "12.5", "-0.25".
void number(std::string& out, double v, int decimals);

}  // namespace graphics::trace
