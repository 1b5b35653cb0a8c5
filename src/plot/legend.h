// Where the legend goes: one rule for the screen plot, its documents and the
// HP-GL file.
#pragma once

#include <vector>

#include "src/plot/axis.h"

namespace legend {

struct Point {
  double x, y;
};

// The legend's anchor in data units: the position (lx, ly) where it lies
// within the limits of both axes (edges included; never on a reversed axis),
// else 80 per cent of the way along x and 95 per cent up y.
Point anchor(const axis::Axis& x, const axis::Axis& y, double lx, double ly);

// A rectangle on the page.
struct Box {
  double left, top, right, bottom;
  bool holds(double px, double py) const { return left <= px && px <= right && top <= py && py <= bottom; }
};

// The top-left corner of a legend box of the given size placed in a corner
// of frame, margin inside its edges: the top right unless points (page
// positions) fall into it there, then the corner that holds the fewest of
// them (ties in the order top right, top left, bottom right, bottom left).
// The page's y grows downwards.
Point corner(const Box& frame, double width, double height, double margin, const std::vector<Point>& points);

}  // namespace legend
