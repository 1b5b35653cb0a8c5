// The row map: knots at the middles of the text lines above and below the
// shapes, and at the shapes' top and bottom, joined by straight pieces.
#include "platform/graphics/rowmap.h"

#include <algorithm>
#include <set>

namespace graphics {
namespace {

// The rows the shapes (everything but texts) cover, as pixel edges, within
// 0..height; false when there are none.
bool shape_rows(const Drawing& d, double& top, double& bottom) {
  bool any = false;
  auto take = [&](double from, double to) {
    top = any ? std::min(top, from) : from;
    bottom = any ? std::max(bottom, to) : to;
    any = true;
  };
  for (const Primitive& p : d.items) {
    const double* pts = d.points(p);
    if (p.shape == Shape::Text) continue;
    if (p.shape == Shape::Circle || p.shape == Shape::Ellipse) {
      take(pts[1] - pts[3], pts[1] + pts[3] + 1.0);
      continue;
    }
    for (uint32_t i = 0; i < p.count; ++i) take(pts[2 * i + 1], pts[2 * i + 1] + 1.0);
  }
  top = std::clamp(top, 0.0, 1.0 * d.height);
  bottom = std::clamp(bottom, 0.0, 1.0 * d.height);
  return any && bottom > top;
}

}  // namespace

RowMap::RowMap(const Drawing& d, double height, TextBox box) {
  const double rows = d.height > 0 ? d.height : 1.0, s = height / rows;
  const double line = box.up + box.down;
  double top = 0, bottom = rows;
  std::set<double> above, below;
  if (shape_rows(d, top, bottom)) {
    for (const Text& t : d.texts()) {
      const double m = text_middle(t.y);
      if (m < 0 || m > rows) continue;
      if (t.y < top)
        above.insert(m);
      else if (t.y + 8 > bottom)
        below.insert(m);
    }
  }
  // Lines above the shapes, downwards from the top; the shapes start after
  // the last of them, at the distance they had from it.
  std::vector<double> up_at;
  double prev = box.up - line;
  for (double m : above) up_at.push_back(prev = std::max(m * s, prev + line));
  const double shapes_top = above.empty() ? top * s : std::max(top * s, prev + (top - *above.rbegin()) * s);
  // Lines below the shapes, upwards from the bottom; the shapes move up as far
  // as the first of them did, and end above its box.
  std::vector<double> down_at(below.size());
  double next = height - box.down + line;
  size_t k = below.size();
  for (auto it = below.rbegin(); it != below.rend(); ++it) down_at[--k] = next = std::min(*it * s, next - line);
  const double shapes_bottom =
      below.empty() ? bottom * s : std::min(bottom * s - std::max(0.0, *below.begin() * s - next), next - box.up);
  if (shapes_bottom - shapes_top < 0.25 * height || (above.empty() && below.empty())) {
    from_ = {0, rows};
    to_ = {0, height};
    return;
  }
  auto knot = [&](double y, double to) {
    if (!from_.empty() && (y <= from_.back() || to <= to_.back())) return;
    from_.push_back(y);
    to_.push_back(to);
  };
  if (above.empty() || *above.begin() > 0) knot(0, 0);
  // A text that reaches into the shapes moves with them.
  k = 0;
  for (double m : above)
    if (double at = up_at[k++]; m < top) knot(m, at);
  knot(top, shapes_top);
  knot(bottom, shapes_bottom);
  k = 0;
  for (double m : below)
    if (double at = down_at[k++]; m > bottom) knot(m, at);
  knot(rows, height);
}

double RowMap::operator()(double y) const {
  size_t i = 1;
  while (i + 1 < from_.size() && y > from_[i]) ++i;
  const double slope = (to_[i] - to_[i - 1]) / (from_[i] - from_[i - 1]);
  return to_[i - 1] + (y - from_[i - 1]) * slope;
}

}  // namespace graphics
