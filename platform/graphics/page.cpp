/*
 * Turns size texts into points and works out how a drawing sits on a page. The layout is computed
 * first, since its text size decides whether the drawing's rows must move. Only texts larger than
 * the font's natural size lead to a moved copy; otherwise the caller's drawing is used as it is.
 */
#include "platform/graphics/page.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/graphics/rowmap.h"
#include "platform/graphics/trace.h"

namespace graphics {
namespace {

struct Length {
  double value;
  bool unit;
};

bool points_range(double v) { return v >= MIN_POINTS && v <= MAX_POINTS; }

// A positive number, then a unit or nothing; with a unit, in the range of
// points.
std::optional<Length> parse_length(std::string_view text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also reads "inf" and "nan", so finiteness is checked apart from the error code.
  if (ec != std::errc() || !std::isfinite(v) || v <= 0) return std::nullopt;
  const std::string_view unit(end, static_cast<size_t>(text.data() + text.size() - end));
  // A bare number skips the range check, because it may be a count of pixels; parse_points checks
  // its own.
  if (unit.empty()) return Length{v, false};
  static constexpr struct {
    std::string_view name;
    double points;
  } UNITS[] = {{"pt", 1}, {"in", 72}, {"cm", 72 / 2.54}, {"mm", 72 / 25.4}};
  for (const auto& u : UNITS)
    if (unit == u.name && points_range(v * u.points)) return Length{v * u.points, true};
  return std::nullopt;
}

// v rounded up to two decimals, as the writers write it.
double up(double v) { return std::ceil(v * 100 - 1e-6) / 100; }

}  // namespace

std::optional<Size> parse_size(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<Length> w = parse_length(text.substr(0, x)), h = parse_length(text.substr(x + 1));
  // Units may differ between the sides, as in "10cmx5in", but a unit on one side only is refused.
  if (!w || !h || w->unit != h->unit) return std::nullopt;
  return Size{w->value, h->value, w->unit};
}

std::optional<double> parse_points(std::string_view text) {
  const std::optional<Length> v = parse_length(text);
  if (!v || v->unit || !points_range(v->value)) return std::nullopt;
  return v->value;
}

Layout layout(const graphics::Drawing& d, const Page& page, double unit, const Font& font) {
  const double natural_font = font.size;
  Layout l{d.width * unit, d.height * unit, unit, 0, 0, natural_font, 0, 1};
  if (page.width > 0 && page.height > 0) {
    l.width = page.width;
    l.height = page.height;
    // The tighter side sets the scale: 640 x 480 on a 320 x 480 page gives 0.5, with left 0 and
    // top 120.
    l.scale = std::min(page.width / d.width, page.height / d.height);
    l.left = (page.width - d.width * l.scale) / 2;
    l.top = (page.height - d.height * l.scale) / 2;
  }
  // Dividing by the scale gives drawing units, and rounding up keeps the written size from falling
  // short: 6 points at scale 0.7 become 8.58, not 8.57.
  if (page.font > 0)
    l.font = up(page.font / l.scale);
  else if (natural_font * l.scale < MIN_FONT)
    l.font = up(MIN_FONT / l.scale);
  // Negative once the advance exceeds 8 units, which pulls the characters back onto their cells.
  l.spacing = 8 - font.advance * l.font;
  if (page.line > 0)
    l.line = up(page.line / l.scale);
  else if (l.scale < MIN_LINE)
    l.line = up(MIN_LINE / l.scale);
  return l;
}

Placed::Placed(const graphics::Drawing& drawing, const Page& page, double unit, const Font& font)
    : layout(graphics::layout(drawing, page, unit, font)), drawing_(drawing) {
  // The drawing is held by reference and must outlive this object.
  if (layout.font > font.size) moved_ = fitted(drawing, font.ascent * layout.font, font.descent * layout.font);
}

std::string decimal(double v) {
  std::string out;
  graphics::trace::number(out, v, 2);
  return out;
}

graphics::Drawing fitted(const graphics::Drawing& d, double above, double below) {
  // The baseline lies 3 rows below a cell's middle.
  constexpr double AIR = 0.5;
  // Reaches are measured from the cell's middle: 15.12 above the baseline becomes 12.62 with the
  // air.
  const graphics::RowMap rows(d, d.height, {above - 3 + AIR, below + 3 + AIR});
  auto row = [&](double y, double middle) { return rows(y + middle) - middle; };
  graphics::Drawing out = d;
  for (const graphics::Primitive& p : out.items) {
    double* pts = out.coords.data() + p.first;
    const bool round = p.shape == graphics::Shape::Circle || p.shape == graphics::Shape::Ellipse;
    // A circle keeps its radii, a text its cell: only their places move.
    const uint32_t count = round || p.shape == graphics::Shape::Text ? 1 : p.count;
    const double middle = p.shape == graphics::Shape::Text ? graphics::text_middle(0) : 0.5;
    for (uint32_t i = 0; i < count; ++i) pts[2 * i + 1] = row(pts[2 * i + 1], middle);
  }
  // The clip edges are whole pixels, so their moved rows are rounded.
  out.clip.top = static_cast<int>(std::lround(row(d.clip.top, 0.5)));
  out.clip.bottom = static_cast<int>(std::lround(row(d.clip.bottom, 0.5)));
  return out;
}

}  // namespace graphics
