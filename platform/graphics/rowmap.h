// Where the rows of a drawing go on a target whose texts are taller, for
// their scale, than the drawing's 8 x 8 cells: a character grid or a small
// image with texts as large as a terminal's. The texts that start above the
// drawing's lines and shapes, or end below them, get lines of their own in the
// order they have; everything between is scaled evenly into the rows that
// remain.
#pragma once

#include <vector>

#include "platform/graphics/graphics.h"

namespace graphics {

// A text line as the target draws it: up and down from its middle, in target
// units. A line of texts needs up + down; two lines are that far apart.
struct TextBox {
  double up, down;
};

class RowMap {
 public:
  // Maps 0..drawing.height onto 0..height of the target.
  RowMap(const Drawing& drawing, double height, TextBox box);
  // The target row of a drawing row (fractions allowed: y + 0.5 is the middle
  // of pixel row y). Monotonic; beyond the drawing it goes on at the slope of
  // its end.
  double operator()(double y) const;

 private:
  std::vector<double> from_, to_;  // knots: drawing rows and their target rows, increasing
};

// The middle of the 8 x 8 cells of a text drawn at drawing row y.
constexpr double text_middle(int y) { return y + 4.0; }

}  // namespace graphics
