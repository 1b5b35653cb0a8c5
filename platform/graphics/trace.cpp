/*
 * Turns one primitive of a drawing into calls on a Sink. trace() makes a Tracer for the length of
 * one call, and its run() picks the route by shape. Solid lines and outlines become strokes, while
 * patterned ones go through patterned(), which measures the path and turns the 16 bits into dash
 * lengths. A path of no length has no direction to stroke, so it ends as a small filled box. Texts
 * pass through printable() on their way to the sink; number() stands apart and only formats
 * values.
 */
#include "platform/graphics/trace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/base/utf8.h"

namespace graphics::trace {
namespace {

class Tracer {
 public:
  Tracer(const graphics::Primitive& p, const double* pts, Pt shift, Sink& sink)
      : p_(p), pts_(pts), shift_(shift), sink_(sink) {}

  void run() {
    switch (p_.shape) {
      case graphics::Shape::Line: line(0, 1); break;
      case graphics::Shape::Polyline: outline(false); break;
      case graphics::Shape::Polygon:
        // Fewer than three points enclose no area. The fill goes first so that the outline lies on
        // top of it.
        if (p_.count >= 3) sink_.fill(points());
        outline(true);
        break;
      case graphics::Shape::Circle:
        if (pts_[2] < 0.5)  // a radius the raster rounds to 0
          dot(0);
        else
          sink_.ring(middle(0), pts_[2]);
        break;
      // Half a pixel more reaches the outer edge of the border pixels: radius 3 becomes 3.5, seven
      // pixels across.
      case graphics::Shape::Ellipse: sink_.disc(middle(0), pts_[2] + 0.5, pts_[3] + 0.5); break;
      case graphics::Shape::Text:
        if (!p_.text.empty()) sink_.text({pts_[0] + shift_.x, pts_[1] + 7 + shift_.y}, printable(p_.text));
        break;
    }
  }

 private:
  const graphics::Primitive& p_;
  const double* pts_;
  Pt shift_;
  Sink& sink_;

  Pt middle(uint32_t i) const { return {pts_[2 * i] + 0.5 + shift_.x, pts_[2 * i + 1] + 0.5 + shift_.y}; }
  bool same(uint32_t i, uint32_t j) const { return pts_[2 * i] == pts_[2 * j] && pts_[2 * i + 1] == pts_[2 * j + 1]; }

  std::vector<Pt> points() const {
    std::vector<Pt> out;
    for (uint32_t i = 0; i < p_.count; ++i) out.push_back(middle(i));
    return out;
  }

  // drawpoly's lines from point to point, and for a polygon the closing one.
  void outline(bool close) {
    const uint32_t n = p_.count;
    // Also keeps n - 1 below from wrapping round when there are no points.
    if (n < 2 || p_.pattern == 0) return;
    const bool closed = same(0, n - 1) || close;
    std::vector<Pt> pts = points();
    if (p_.pattern == 0xFFFF) {
      // The closed flag already draws the side back to the start, so a repeated last point would
      // only add a side of no length.
      if (same(0, n - 1)) pts.pop_back();
      if (pts.size() == 1)
        dot(0);
      else
        sink_.stroke(pts, closed && pts.size() > 2);
      return;
    }
    // dashed() has no closed flag, so the closing side needs its own end point.
    if (close && !same(0, n - 1)) pts.push_back(pts.front());
    patterned(pts);
  }

  void line(uint32_t i, uint32_t j) {
    if (p_.pattern == 0) return;
    // A solid line of no length falls through to patterned(), which draws it as a dot because its
    // first bit is set.
    if (p_.pattern == 0xFFFF && !same(i, j)) {
      sink_.stroke({middle(i), middle(j)}, false);
      return;
    }
    patterned({middle(i), middle(j)});
  }

  // One pixel (or three across, thick), as the raster draws a line of no length.
  void dot(const Pt& c) {
    // Half the height: a thick dot around (10.5, 4.5) is one pixel wide and runs from y 3 to 6.
    const double h = p_.thick ? 1.5 : 0.5;
    sink_.fill({{c.x - 0.5, c.y - h}, {c.x + 0.5, c.y - h}, {c.x + 0.5, c.y + h}, {c.x - 0.5, c.y + h}});
  }
  void dot(uint32_t i) { dot(middle(i)); }

  static long steps(const Pt& a, const Pt& b) {
    return std::max(std::lround(std::abs(b.x - a.x)), std::lround(std::abs(b.y - a.y)));
  }

  // A patterned path through pixel middles, points that repeat the one before
  // left out; a path of no length is the first bit's pixel.
  void patterned(const std::vector<Pt>& through) {
    std::vector<Pt> pts{through.front()};
    long total = 0;
    double length = 0;
    for (size_t i = 1; i < through.size(); ++i) {
      // Measured from the last point kept, not the last one seen, so moves too short to count add
      // up until they make a step.
      const long k = steps(pts.back(), through[i]);
      if (k == 0) continue;
      total += k;
      length += std::hypot(through[i].x - pts.back().x, through[i].y - pts.back().y);
      pts.push_back(through[i]);
    }
    if (total == 0) {
      if (p_.pattern & 0x8000U) dot(pts.front());
      return;
    }
    // Half a bit past each end, along the line there.
    const double bit = length / static_cast<double>(total);
    auto beyond = [bit](const Pt& end, const Pt& inner) {
      // Scales the last segment to half a bit. Points that were kept lie at least half a pixel
      // apart, so the divisor is not 0.
      const double k = bit / (2 * std::hypot(end.x - inner.x, end.y - inner.y));
      return Pt{end.x + (end.x - inner.x) * k, end.y + (end.y - inner.y) * k};
    };
    const Pt first = beyond(pts.front(), pts[1]), last = beyond(pts.back(), pts[pts.size() - 2]);
    pts.front() = first;
    pts.back() = last;
    sink_.dashed(pts, dashes(p_.pattern, bit));
  }

  // The runs of the pattern from its first bit, drawn first, each bit long.
  static std::vector<double> dashes(uint16_t pattern, double bit) {
    std::vector<double> out;
    // Starts as drawn because the sink expects a drawn length first: 0x7FFF begins unlit and gives
    // 0, 1, 15, then a closing 0.
    bool on = true;
    int run = 0;
    for (int k = 15; k >= 0; --k) {
      const bool lit = ((pattern >> k) & 1U) != 0;
      if (lit != on) {
        out.push_back(run * bit);
        on = lit;
        run = 0;
      }
      ++run;
    }
    out.push_back(run * bit);
    // With an odd count, drawn and skipped would swap each time the list repeats.
    if (out.size() % 2) out.push_back(0);
    return shortest_period(out);
  }

  // A list that repeats itself (0xCCCC is four times 2 on, 2 off) once.
  static std::vector<double> shortest_period(std::vector<double> dashes) {
    // Only even periods, so drawn lengths stay in drawn places. Exact comparison works, as equal
    // runs times the same bit give the same double.
    for (size_t period = 2; period < dashes.size(); period += 2) {
      if (dashes.size() % period) continue;
      bool repeats = true;
      for (size_t i = period; i < dashes.size() && repeats; ++i) repeats = dashes[i] == dashes[i - period];
      if (repeats) {
        dashes.resize(period);
        break;
      }
    }
    return dashes;
  }
};

}  // namespace

void trace(const graphics::Drawing& drawing, const graphics::Primitive& p, Pt shift, Sink& sink) {
  Tracer(p, drawing.points(p), shift, sink).run();
}

std::string printable(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    i += base::utf8::decode(text, i, cp);
    // Surrogates, two noncharacters and values past the Unicode range have no place in valid UTF-8
    // text for a document.
    const bool bad =
        base::utf8::control(cp) || (cp >= 0xD800 && cp < 0xE000) || cp == 0xFFFE || cp == 0xFFFF || cp > 0x10FFFF;
    out += base::utf8::encode(bad ? U'?' : cp);
  }
  return out;
}

void number(std::string& out, double v, int decimals) {
  static constexpr long long SCALE[] = {1, 10, 100, 1000};
  const long long scale = SCALE[std::clamp(decimals, 0, 3)];
  // Rounding before the split lets a carry reach the whole part: 1.999 to two decimals is 200,
  // written "2". It also turns -0.001 into 0, which gets no minus sign.
  long long q = std::llround(v * static_cast<double>(scale));
  if (q < 0) {
    out += '-';
    q = -q;
  }
  out += std::to_string(q / scale);
  long long frac = q % scale;
  if (frac == 0) return;
  out += '.';
  // Starting at the highest place keeps inner zeros, and stopping at 0 drops trailing ones: 12.05
  // to three decimals leaves 50, written as 0, then 5.
  for (long long s = scale / 10; s > 0 && frac > 0; s /= 10) {
    out += static_cast<char>('0' + frac / s);
    frac %= s;
  }
}

}  // namespace graphics::trace
