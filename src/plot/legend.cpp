// The legend's anchor and the corner an automatic legend takes.
#include "src/plot/legend.h"

#include <cmath>
#include <cstdint>

namespace legend {

Point anchor(const axis::Axis& x, const axis::Axis& y, double lx, double ly) {
  // A NaN in lx or ly fails these comparisons too, so it takes the fallback position.
  if (x.lo <= lx && lx <= x.hi && y.lo <= ly && ly <= y.hi) return {lx, ly};
  return {x.fraction(0.8), y.fraction(0.95)};
}

Point corner(const Box& frame, double width, double height, double margin, const std::vector<Point>& points) {
  // With a frame from 65 to 639, margin 10 and width 100, the box's left edge goes to 75 or 529.
  const double left = frame.left + margin, right = frame.right - margin - width;
  const double top = frame.top + margin, bottom = frame.bottom - margin - height;
  const Point corners[] = {{right, top}, {left, top}, {right, bottom}, {left, bottom}};
  Point best = corners[0];
  size_t fewest = SIZE_MAX;
  for (const Point& c : corners) {
    const Box box{c.x, c.y, c.x + width, c.y + height};
    size_t inside = 0;
    for (const Point& p : points) inside += box.holds(p.x, p.y);
    // Only a strictly smaller count replaces the best, so the array's order settles ties: counts
    // 3, 1, 1, 2 give the top left.
    if (inside < fewest) {
      fewest = inside;
      best = c;
    }
    if (fewest == 0) break;
  }
  return best;
}

}  // namespace legend
