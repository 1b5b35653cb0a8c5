// What trace.h makes of each primitive, as SVG elements. The outer group sets
// the font; each run of one colour is a group whose fill and stroke are that
// colour, written out (viewers of SVG 1.1 take an inherited currentColor as
// black), and each element turns off what it does not paint. Consecutive
// solid strokes of one width share a path; dashes have butt caps.
#include "platform/graphics/svg.h"

#include <cstdio>
#include <optional>
#include <unordered_map>

#include "platform/graphics/page.h"
#include "platform/graphics/trace.h"

namespace graphics::svg {
namespace {

// The character data or attribute value of a text, escaped.
void escaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

// The font of the texts, as the outer group below sets it.
constexpr graphics::Font FONT{10, 0.6, 0.76, 0.24};

std::string colour(const uint8_t rgb[3]) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return hex;
}

class Writer : public graphics::trace::Sink {
 public:
  // base: the width of the outer group, which elements of that width inherit.
  Writer(std::string& out, double base) : out_(out), width_(base), base_(base) {}

  void set_width(double width) {
    if (width != width_) flush();
    width_ = width;
  }

  // Ends the path that strokes are being gathered into.
  void flush() {
    flush_fill();
    if (path_.empty()) return;
    out_ += open_ ? "<path fill=\"none\" stroke-linecap=\"square\"" : "<path fill=\"none\"";
    width_attribute();
    out_ += " d=\"";
    out_ += path_;
    out_ += "\"/>\n";
    path_.clear();
    open_ = false;
  }

  void stroke(const std::vector<graphics::trace::Pt>& pts, bool closed) override {
    if (fill_ && closed && same(*fill_, pts)) {
      out_ += "<path fill-rule=\"evenodd\"";
      width_attribute();
      out_ += " d=\"";
      moves(out_, pts, true);
      out_ += "\"/>\n";
      fill_.reset();
      return;
    }
    flush_fill();
    const bool go_on = !path_.empty() && !closed_ && pts.front().x == end_.x && pts.front().y == end_.y;
    moves(path_, pts, closed, go_on);
    open_ = open_ || !closed;
    closed_ = closed;
    end_ = pts.back();
  }

  void dashed(const std::vector<graphics::trace::Pt>& pts, const std::vector<double>& dashes) override {
    flush();
    out_ += "<path fill=\"none\"";
    width_attribute();
    out_ += " stroke-dasharray=\"";
    for (size_t i = 0; i < dashes.size(); ++i) {
      if (i) out_ += ' ';
      graphics::trace::number(out_, dashes[i], 2);
    }
    out_ += "\" d=\"";
    moves(out_, pts, false);
    out_ += "\"/>\n";
  }

  void fill(const std::vector<graphics::trace::Pt>& pts) override {
    flush();
    fill_ = pts;
  }

  void ring(graphics::trace::Pt c, double r) override {
    flush();
    out_ += "<circle fill=\"none\"";
    centre(c);
    attribute("r", r);
    out_ += "/>\n";
  }

  void disc(graphics::trace::Pt c, double rx, double ry) override {
    flush();
    out_ += rx == ry ? "<circle" : "<ellipse";
    centre(c);
    if (rx == ry) {
      attribute("r", rx);
    } else {
      attribute("rx", rx);
      attribute("ry", ry);
    }
    out_ += " stroke=\"none\"/>\n";
  }

  void text(graphics::trace::Pt cell, const std::string& text) override {
    flush();
    // Blanks kept on the element itself: some viewers ignore xml:space on a group.
    out_ += "<text xml:space=\"preserve\"";
    attribute("x", cell.x + 0.5);
    attribute("y", cell.y);
    out_ += " stroke=\"none\">";
    escaped(out_, text);
    out_ += "</text>\n";
  }

 private:
  std::string& out_;
  std::string path_;     // strokes gathered so far
  bool open_ = false;    // one of them has ends, which get square caps
  bool closed_ = false;  // the last one
  graphics::trace::Pt end_{0, 0};
  double width_, base_;
  std::optional<std::vector<graphics::trace::Pt>> fill_;  // a fill that its outline may join

  static bool same(const std::vector<graphics::trace::Pt>& a, const std::vector<graphics::trace::Pt>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
  }

  void flush_fill() {
    if (!fill_) return;
    out_ += "<path stroke=\"none\" fill-rule=\"evenodd\" d=\"";
    moves(out_, *fill_, true);
    out_ += "\"/>\n";
    fill_.reset();
  }

  void width_attribute() {
    if (width_ != base_) attribute("stroke-width", width_);
  }

  void attribute(const char* name, double v) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    graphics::trace::number(out_, v, 2);
    out_ += '"';
  }

  void centre(graphics::trace::Pt c) {
    attribute("cx", c.x);
    attribute("cy", c.y);
  }

  // A number in path data: a letter or a minus sign separates it from what
  // comes before, else a blank.
  static void coordinate(std::string& d, double v) {
    const size_t at = d.size();
    graphics::trace::number(d, v, 2);
    const char before = at == 0 ? 'M' : d[at - 1];
    const bool letter = (before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z');
    if (!letter && d[at] != '-') d.insert(at, 1, ' ');
  }

  // Path data through the points: an absolute move (unless it goes on from
  // where the path ends), then relative steps, horizontal and vertical ones
  // by h and v.
  static void moves(std::string& d, const std::vector<graphics::trace::Pt>& pts, bool closed, bool go_on = false) {
    if (!go_on) {
      d += 'M';
      coordinate(d, pts[0].x);
      coordinate(d, pts[0].y);
    }
    char last = go_on ? '\0' : 'M';
    for (size_t i = 1; i < pts.size(); ++i) {
      const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
      const char cmd = dy == 0 ? 'h' : dx == 0 ? 'v' : 'l';
      if (cmd != last) d += cmd;
      last = cmd;
      if (cmd != 'v') coordinate(d, dx);
      if (cmd != 'h') coordinate(d, dy);
    }
    if (closed) d += 'z';
  }
};

// A shape that recurs and where its definition lies: its points relative to
// the first one.
std::string shape_key(const graphics::Drawing& d, const graphics::Primitive& p) {
  if (p.shape == graphics::Shape::Line || p.shape == graphics::Shape::Text) return {};
  std::string key{static_cast<char>(p.shape), static_cast<char>(p.thick)};
  key += std::to_string(p.pattern);
  const double* pts = d.points(p);
  const bool round = p.shape == graphics::Shape::Circle || p.shape == graphics::Shape::Ellipse;
  for (uint32_t i = round ? 1 : 0; i < p.count; ++i) {
    key += ',';
    graphics::trace::number(key, round ? pts[2 * i] : pts[2 * i] - pts[0], 2);
    key += ',';
    graphics::trace::number(key, round ? pts[2 * i + 1] : pts[2 * i + 1] - pts[1], 2);
  }
  return key;
}

std::string name(size_t n) {
  std::string id;
  do {
    id += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n > 0);
  return id;
}

struct Definitions {
  std::unordered_map<std::string, size_t> ids;  // of shapes drawn more than once
  std::string text;
};

Definitions definitions(const graphics::Drawing& d, double line) {
  std::unordered_map<std::string, int> seen;
  for (const graphics::Primitive& p : d.items)
    if (std::string key = shape_key(d, p); !key.empty()) ++seen[key];
  Definitions defs;
  Writer writer(defs.text, line);
  for (const graphics::Primitive& p : d.items) {
    std::string key = shape_key(d, p);
    if (key.empty() || seen[key] < 2 || defs.ids.count(key)) continue;
    const size_t id = defs.ids.size();
    defs.ids.emplace(std::move(key), id);
    defs.text += "<g id=\"" + name(id) + "\">\n";
    writer.set_width(graphics::trace::line_width(p) * line);
    graphics::trace::trace(d, p, {-1.0 * d.points(p)[0], -1.0 * d.points(p)[1]}, writer);
    writer.flush();
    defs.text += "</g>\n";
  }
  return defs;
}

// The clip path of the drawing's clip rectangle, the outer edges of its
// pixels, where any primitive is clipped.
std::string clip_path(const graphics::Drawing& d) {
  bool used = false;
  for (const graphics::Primitive& p : d.items) used = used || p.clipped;
  if (!used) return {};
  const graphics::Clip& c = d.clip;
  return "<clipPath id=\"frame\"><rect x=\"" + std::to_string(c.left) + "\" y=\"" + std::to_string(c.top) +
         "\" width=\"" + std::to_string(c.right + 1 - c.left) + "\" height=\"" + std::to_string(c.bottom + 1 - c.top) +
         "\"/></clipPath>\n";
}

}  // namespace

std::string write(const graphics::Drawing& drawing, const graphics::Palette& palette, const graphics::Page& page) {
  if (drawing.width <= 0 || drawing.height <= 0) return {};
  // A unit is a CSS pixel, 0.75 points, unless the page is sized.
  const graphics::Placed placed(drawing, page, 0.75, FONT);
  const graphics::Layout& l = placed.layout;
  const graphics::Drawing& d = placed.drawing();
  const std::string w = std::to_string(d.width), h = std::to_string(d.height);
  const bool sized = page.width > 0;
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
      (sized ? graphics::decimal(l.width) + "pt" : w) + "\" height=\"" +
      (sized ? graphics::decimal(l.height) + "pt" : h) + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
  out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + colour(palette[0]) + "\"/>\n";
  const Definitions defs = definitions(d, l.line);
  const std::string clip = clip_path(d);
  if (!defs.text.empty() || !clip.empty()) out += "<defs>\n" + clip + defs.text + "</defs>\n";
  // A monospaced font of 0.6 em advance at 10 pixels, 2 pixels apart: the
  // screen font's 8-pixel cells, with capitals about its 7 rows high; at
  // other sizes as far apart as keeps the cells.
  // Dashes have butt caps; a path with open ends says it wants square ones.
  out += "<g";
  if (l.line != 1) out += " stroke-width=\"" + graphics::decimal(l.line) + "\"";
  out += " font-family=\"DejaVu Sans Mono,Liberation Mono,Courier New,monospace\" font-size=\"" +
         graphics::decimal(l.font) + "\" letter-spacing=\"" + graphics::decimal(l.spacing) + "\">\n";
  Writer writer(out, l.line);
  int current = -1;
  bool clipping = false;  // inside a group clipped to the drawing's clip rectangle
  for (const graphics::Primitive& p : d.items) {
    if (p.colour != current || p.clipped != clipping) {
      writer.flush();
      if (clipping) out += "</g>\n";
      clipping = false;
    }
    if (p.colour != current) {
      if (current >= 0) out += "</g>\n";
      current = p.colour;
      const std::string c = colour(palette[current & 15]);
      out += "<g fill=\"" + c + "\" stroke=\"" + c + "\">\n";
    }
    if (p.clipped != clipping) {
      clipping = true;
      out += "<g clip-path=\"url(#frame)\">\n";
    }
    writer.set_width(graphics::trace::line_width(p) * l.line);
    const auto def = defs.ids.find(shape_key(d, p));
    if (def == defs.ids.end()) {
      graphics::trace::trace(d, p, {0, 0}, writer);
      continue;
    }
    writer.flush();
    out += "<use xlink:href=\"#" + name(def->second) + "\" x=\"";
    graphics::trace::number(out, d.points(p)[0], 2);
    out += "\" y=\"";
    graphics::trace::number(out, d.points(p)[1], 2);
    out += "\"/>\n";
  }
  writer.flush();
  if (clipping) out += "</g>\n";
  if (current >= 0) out += "</g>\n";
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace graphics::svg
