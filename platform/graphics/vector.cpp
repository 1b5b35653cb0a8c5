// The vector renderer: every primitive of the drawing as a cairo path. A
// drawing pixel (x, y) is the unit square from (x, y), so a line runs between
// pixel middles with square caps and covers the pixels the exact raster
// lights; patterns become dashes with one bit per pixel along the line's
// major axis, as the raster counts them.
#include "platform/graphics/vector.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/graphics/rowmap.h"
#include "platform/graphics/textplace.h"
#include "platform/graphics/trace.h"

namespace graphics {
namespace {

constexpr const char* FONT = "DejaVu Sans Mono";
constexpr double GLYPH_ROWS = 7;  // a capital of the 8 x 8 font is 7 pixels high

// The font's proportions per unit of size.
struct Metrics {
  double advance, cap, ascent, descent;
};

Metrics measure(cairo_t* cr) {
  cairo_save(cr);
  cairo_set_font_size(cr, 100);
  cairo_text_extents_t zero, high, low;
  cairo_text_extents(cr, "0", &zero);
  cairo_text_extents(cr, "H", &high);
  cairo_text_extents(cr, "l(", &low);
  const double ascent = -low.y_bearing;
  cairo_text_extents(cr, "gp(", &low);
  cairo_restore(cr);
  return {zero.x_advance / 100, high.height / 100, ascent / 100, (low.y_bearing + low.height) / 100};
}

// Where things go on the target and how large the texts are.
struct Place {
  double sx, height;
  graphics::RowMap rows;
  graphics::TextBox box;  // of a text line, around its middle, with air
  double air;             // above and below a text line
  double size, baseline;  // font size; baseline below a text's middle
  double width;           // line width
  double advance;         // from one character to the next
  bool snap;              // positions on the drawing's pixels, as the raster has them
};

double font_size(const Metrics& m, double sy, double min_advance) {
  return std::max(GLYPH_ROWS * sy / m.cap, min_advance / m.advance);
}

Place place(const graphics::Drawing& d, const Metrics& m, double width, double height, double min_advance, bool snap) {
  const double sx = width / std::max(d.width, 1), sy = height / std::max(d.height, 1);
  const double size = font_size(m, sy, min_advance);
  const double baseline = m.cap * size / 2;
  // A little air between lines: half a pixel or more.
  const double air = std::max(0.5, 0.05 * size);
  const graphics::TextBox box{m.ascent * size - baseline + air, baseline + m.descent * size + air};
  return {sx,
          height,
          graphics::RowMap(d, height, box),
          box,
          air,
          size,
          baseline,
          std::max(1.0, std::min(sx, sy)),
          std::max(8 * sx, min_advance),
          snap};
}

struct Point {
  double x, y;
};

// The middle of the pixel a position lies in; or, smoothed, the position
// itself as the middle of a pixel.
Point middle(const Place& pl, double x, double y) {
  if (pl.snap) {
    x = graphics::pixel(x);
    y = graphics::pixel(y);
  }
  return {(x + 0.5) * pl.sx, pl.rows(y + 0.5)};
}

// Pixel steps between two positions along the longer axis, as the raster counts them.
long steps(double x1, double y1, double x2, double y2) {
  return std::max(std::labs(graphics::pixel(x2) - graphics::pixel(x1)),
                  std::labs(graphics::pixel(y2) - graphics::pixel(y1)));
}

// A dash of no length draws nothing, whatever its caps: the shortest dash
// is this fraction of a bit instead.
constexpr double TRACE = 0.01;

// Dashes of a 16-bit pattern for a line of n pixel steps and length len:
// each bit is len / n long. Runs of k lit bits become dashes of k - 1 with
// square caps, so that they cover k pixels.
void set_dashes(cairo_t* cr, uint16_t pattern, long n, double len) {
  if (pattern == 0xFFFF || n == 0) {
    cairo_set_dash(cr, nullptr, 0, 0);
    return;
  }
  const double bit = len / static_cast<double>(n);
  int start = 0;  // the first lit bit after an unlit one: where the dash list begins
  while (start < 16 && !(((pattern >> (15 - start)) & 1U) && !((pattern >> ((16 - start) & 15)) & 1U))) ++start;
  auto lit = [&](int i) { return ((pattern >> (15 - (start + i) % 16)) & 1U) != 0; };
  std::vector<double> dashes;
  for (int i = 0; i < 16;) {
    const bool on = lit(i);
    int run = 0;
    for (; i < 16 && lit(i) == on; ++i) ++run;
    dashes.push_back((on ? run - 1 + TRACE : run + 1 - TRACE) * bit);
  }
  // The line's first pixel is bit 0, which lies that far into the list.
  cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), ((16 - start) % 16) * bit);
}

class Painter {
 public:
  Painter(cairo_t* cr, const graphics::Drawing& d, const graphics::Palette& palette, const Place& pl)
      : cr_(cr), d_(d), palette_(palette), pl_(pl) {}

  void paint() {
    colour(0);
    cairo_paint(cr_);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    cairo_set_font_size(cr_, pl_.size);
    place_texts();
    size_t next_text = 0;
    for (const graphics::Primitive& p : d_.items) {
      if (p.shape == graphics::Shape::Text) {
        colour(p.colour);
        text(spots_[next_text++]);
      } else if (p.clipped) {
        cairo_save(cr_);
        clip();
        primitive(p, d_.points(p));
        cairo_restore(cr_);
      } else {
        primitive(p, d_.points(p));
      }
    }
  }

 private:
  // Where a text is shown: its printable form, left end and baseline.
  struct Spot {
    std::string shown;
    double left, baseline;
  };

  cairo_t* cr_;
  const graphics::Drawing& d_;
  const graphics::Palette& palette_;
  const Place& pl_;
  std::vector<Spot> spots_;  // of the drawing's texts, in order

  void colour(uint8_t c) {
    const uint8_t* rgb = palette_[c & 15];
    cairo_set_source_rgb(cr_, rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
  }

  // The drawing's clip rectangle: the outer edges of its pixels.
  void clip() {
    const graphics::Clip& c = d_.clip;
    const double top = pl_.rows(c.top), bottom = pl_.rows(c.bottom + 1.0);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, c.left * pl_.sx, top, (c.right + 1 - c.left) * pl_.sx, bottom - top);
    cairo_clip(cr_);
  }

  void primitive(const graphics::Primitive& p, const double* pts) {
    colour(p.colour);
    cairo_set_line_width(cr_, pl_.width * (p.thick ? 3 : 1));
    switch (p.shape) {
      case graphics::Shape::Line: line(p, pts[0], pts[1], pts[2], pts[3]); break;
      case graphics::Shape::Polyline: polyline(p, pts, false); break;
      case graphics::Shape::Polygon:
        fill(pts, p.count);
        polyline(p, pts, true);
        break;
      case graphics::Shape::Circle: ellipse(pts, 0, false); break;
      case graphics::Shape::Ellipse: ellipse(pts, 0.5, true); break;
      case graphics::Shape::Text: break;  // paint() shows it where it was placed
    }
  }

  void line(const graphics::Primitive& p, double x1, double y1, double x2, double y2) {
    if (p.pattern == 0) return;
    const Point a = middle(pl_, x1, y1), b = middle(pl_, x2, y2);
    set_dashes(cr_, p.pattern, steps(x1, y1, x2, y2), std::hypot(b.x - a.x, b.y - a.y));
    cairo_move_to(cr_, a.x, a.y);
    cairo_line_to(cr_, b.x, b.y);
    cairo_stroke(cr_);
  }

  // One path, whose pattern runs on along it as the raster's does: a bit is
  // its length over its pixel steps.
  void polyline(const graphics::Primitive& p, const double* pts, bool close) {
    const int n = static_cast<int>(p.count);
    if (p.pattern == 0 || n < 1) return;
    std::vector<double> v(pts, pts + 2 * n);
    if (close && (v[0] != v[v.size() - 2] || v[1] != v.back())) v.insert(v.end(), {v[0], v[1]});
    long steps = 0;
    double len = 0;
    Point a = middle(pl_, v[0], v[1]);
    cairo_new_path(cr_);
    cairo_move_to(cr_, a.x, a.y);
    for (size_t i = 2; i < v.size(); i += 2) {
      const Point b = middle(pl_, v[i], v[i + 1]);
      steps += graphics::steps(v[i - 2], v[i - 1], v[i], v[i + 1]);
      len += std::hypot(b.x - a.x, b.y - a.y);
      cairo_line_to(cr_, b.x, b.y);
      a = b;
    }
    set_dashes(cr_, p.pattern, steps, len);
    cairo_stroke(cr_);
  }

  void fill(const double* pts, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      const Point q = middle(pl_, pts[2 * i], pts[2 * i + 1]);
      if (i == 0)
        cairo_move_to(cr_, q.x, q.y);
      else
        cairo_line_to(cr_, q.x, q.y);
    }
    cairo_close_path(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr_);
  }

  // A circle's ring through the pixel middles at its radius, or a filled
  // ellipse out to the outer edges of its border pixels.
  void ellipse(const double* pts, double grow, bool filled) {
    const Point c = middle(pl_, pts[0], pts[1]);
    const double rx = (pts[2] + grow) * pl_.sx;
    const double ry = (pl_.rows(pts[1] + 0.5 + pts[3] + grow) - pl_.rows(pts[1] + 0.5 - pts[3] - grow)) / 2;
    if (rx <= 0 || ry <= 0) return;
    cairo_new_path(cr_);  // no line from where the last text ended
    cairo_save(cr_);
    cairo_translate(cr_, c.x, c.y);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
    if (filled)
      cairo_fill(cr_);
    else
      cairo_stroke(cr_);
  }

  // Each text at its place, then moved as textplace.h says where it would
  // cover another. A text that starts on the drawing but would run off its
  // right edge in a font wider than the screen's is first moved left, to end
  // there or where the screen's font ends.
  void place_texts() {
    const std::vector<graphics::Text> texts = d_.texts();
    std::vector<graphics::textplace::Box> boxes(texts.size(), graphics::textplace::Box{0, 0, 0, 0, 0});
    for (size_t i = 0; i < texts.size(); ++i) spots_.push_back(spot(texts[i], boxes[i]));
    graphics::textplace::Placer placer(pl_.height);
    for (const std::vector<size_t>& group : graphics::textplace::order(texts)) {
      std::vector<size_t> members;
      std::vector<graphics::textplace::Box> group_boxes;
      for (size_t i : group) {
        if (boxes[i].height <= 0) continue;
        members.push_back(i);
        group_boxes.push_back(boxes[i]);
      }
      const std::vector<std::optional<double>> shifts = placer.place(group_boxes);
      for (size_t k = 0; k < members.size(); ++k)
        if (shifts[k]) spots_[members[k]].baseline += *shifts[k];
    }
  }

  // The spot of a text and the box of its non-blank part; no box (a height
  // of 0) for a blank text or one off the drawing.
  Spot spot(const graphics::Text& t, graphics::textplace::Box& box) const {
    Spot sp{graphics::trace::printable(t.text), t.x * pl_.sx, 0};
    const double per = pl_.advance;
    const bool on = t.x >= 0 && t.x < d_.width;
    // Moved back by no more than the wider font adds, so a text that the
    // screen cuts at the edge is cut there too and covers nothing new.
    const double cells = static_cast<double>(base::utf8::count(sp.shown));
    const double back = std::max(d_.width * pl_.sx - per * cells, sp.left - cells * (per - 8 * pl_.sx));
    if (on) sp.left = std::max(0.0, std::min(sp.left, back));
    const double middle = pl_.rows(graphics::text_middle(t.y));
    sp.baseline = middle + pl_.baseline;
    const size_t first = sp.shown.find_first_not_of(' '), last = sp.shown.find_last_not_of(' ');
    if (!on || first == std::string::npos || graphics::text_middle(t.y) < 0 || graphics::text_middle(t.y) >= d_.height)
      return sp;
    // Without the air: two lines whose airs touch do not collide.
    box = {middle - pl_.box.up + pl_.air, pl_.box.up + pl_.box.down - 2 * pl_.air,
           sp.left + per * static_cast<double>(base::utf8::count(sp.shown.substr(0, first))),
           sp.left + per * static_cast<double>(base::utf8::count(sp.shown.substr(0, last + 1))),
           graphics::text_middle(t.y)};
    return sp;
  }

  // Each character in the middle of its cell, as the screen font sits.
  void text(const Spot& sp) {
    double left = sp.left;
    for (size_t i = 0; i < sp.shown.size(); left += pl_.advance) {
      char32_t cp = 0;
      const std::string one = sp.shown.substr(i, base::utf8::decode(sp.shown, i, cp));
      i += one.size();
      cairo_text_extents_t e;
      cairo_text_extents(cr_, one.c_str(), &e);
      cairo_move_to(cr_, left + (pl_.advance - e.x_advance) / 2, sp.baseline);
      cairo_show_text(cr_, one.c_str());
    }
  }
};

// Cairo and fontconfig keep their font caches for the life of the process;
// they are given back at exit, so that a leak checker sees only real leaks.
void release_fonts_at_exit() {
  static const bool registered = [] {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

// The drawing on an image surface, shapes smoothed or not, texts smoothed,
// their glyphs and advances hinted to whole pixels or not; false when cairo
// could not make the surface. The surface is given back.
bool draw(cairo_surface_t* surface, const graphics::Drawing& d, const graphics::Palette& palette, double min_advance,
          bool smooth) {
  release_fonts_at_exit();
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, smooth ? CAIRO_HINT_STYLE_NONE : CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options, smooth ? CAIRO_HINT_METRICS_OFF : CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_select_font_face(cr, FONT, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  const Metrics m = measure(cr);
  const Place pl = place(d, m, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                         min_advance, !smooth);
  Painter(cr, d, palette, pl).paint();
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return true;
}

// The drawing in cairo's pixels, drawn into the image's own: smoothed for a
// picture, or with its shapes on whole pixels and fully hinted glyphs, which
// read best at a terminal's sizes; none when cairo cannot draw at that size.
graphics::Image painted(const graphics::Drawing& d, const graphics::Palette& palette, int width, int height,
                        double min_advance, bool smooth) {
  graphics::Image out;
  if (width <= 0 || height <= 0 || d.width <= 0 || d.height <= 0 ||
      cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width) != 4 * width)
    return out;
  out.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(out.pixels.data()),
                                                                 CAIRO_FORMAT_RGB24, width, height, 4 * width);
  if (!draw(surface, d, palette, min_advance, smooth)) return {};
  out.width = width;
  out.height = height;
  return out;
}

// The palette index nearest to an RGB colour.
uint8_t nearest(uint32_t rgb) {
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = static_cast<long>((rgb >> 16) & 255U) - graphics::PALETTE[i][0];
    const long dg = static_cast<long>((rgb >> 8) & 255U) - graphics::PALETTE[i][1];
    const long db = static_cast<long>(rgb & 255U) - graphics::PALETTE[i][2];
    const long dist = dr * dr + dg * dg + db * db;
    if (best_d < 0 || dist < best_d) {
      best_d = dist;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

graphics::Canvas render(const graphics::Drawing& d, int width, int height, int min_advance) {
  graphics::Canvas out;
  const graphics::Image image = painted(d, graphics::PALETTE, width, height, min_advance, false);
  if (image.pixels.empty()) return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(image.pixels.size());
  uint32_t last_rgb = 0;
  uint8_t last_index = 0;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint32_t rgb = image.pixels[i] & 0xFFFFFFU;
    if (rgb != last_rgb) {
      last_rgb = rgb;
      last_index = nearest(rgb);
    }
    out.pixels[i] = last_index;
  }
  return out;
}

graphics::Image render_smooth(const graphics::Drawing& d, const graphics::Palette& palette, int width, int height) {
  graphics::Image out = painted(d, palette, width, height, 0, true);
  for (uint32_t& px : out.pixels) px &= 0xFFFFFFU;
  return out;
}

}  // namespace graphics
