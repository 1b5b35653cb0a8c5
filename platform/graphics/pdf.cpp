// The page's content stream is compressed with zlib at its fastest level
// (path operators compress well even so); the file has the five
// objects a page with one font needs and a cross-reference table of their
// offsets. The page's y axis points up, so every y is turned over here.
#include "platform/graphics/pdf.h"

#include <zlib.h>

#include <cstdio>
#include <optional>

#include "platform/base/utf8.h"
#include "platform/graphics/trace.h"

namespace graphics::pdf {
namespace {

// Courier's advance is 0.6 em: 12 points give 7.2, and 0.8 between
// characters makes the 8-pixel cell.
constexpr double FONT_SIZE = 12, CHAR_SPACE = 0.8;

// A Bezier arc of a quarter circle: its control points lie this fraction of
// the radius out along the tangents.
constexpr double KAPPA = 0.5522847498;

class Content : public graphics::trace::Sink {
 public:
  Content(double height) : height_(height) {}

  std::string ops;

  void style(double width, const uint8_t rgb[3]) {
    if (width != width_) {
      width_ = width;
      num(width);
      ops += " w\n";
    }
    const uint32_t packed = static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
    if (packed == colour_) return;
    colour_ = packed;
    for (const char* op : {" RG", " rg\n"}) {
      for (int k = 0; k < 3; ++k) num(rgb[k] / 255.0, 3);
      ops += op;
    }
  }

  // Clipping to rect on (within a saved graphics state) or off again, which
  // brings back the state and so the settings that were in force before.
  void clip(bool on, const graphics::Clip& rect) {
    if (on == saved_.has_value()) return;
    if (!on) {
      ops += "Q\n";
      width_ = saved_->width;
      colour_ = saved_->colour;
      cap_ = saved_->cap;
      dashes_ = saved_->dashes;
      saved_.reset();
      return;
    }
    saved_ = Settings{width_, colour_, cap_, dashes_};
    ops += "q";
    point({1.0 * rect.left, rect.bottom + 1.0});
    num(rect.right + 1.0 - rect.left);
    num(rect.bottom + 1.0 - rect.top);
    ops += " re W n\n";
  }

  void stroke(const std::vector<graphics::trace::Pt>& pts, bool closed) override {
    caps(2);
    dash({});
    path(pts);
    ops += closed ? " s\n" : " S\n";
  }

  void dashed(const std::vector<graphics::trace::Pt>& pts, const std::vector<double>& dashes) override {
    caps(0);
    dash(dashes);
    path(pts);
    ops += " S\n";
  }

  void fill(const std::vector<graphics::trace::Pt>& pts) override {
    path(pts);
    ops += " f*\n";
  }

  void ring(graphics::trace::Pt c, double r) override {
    dash({});
    ellipse(c, r, r);
    ops += " S\n";
  }

  void disc(graphics::trace::Pt c, double rx, double ry) override {
    ellipse(c, rx, ry);
    ops += " f\n";
  }

  void text(graphics::trace::Pt cell, const std::string& text) override {
    ops += "BT /F1";
    num(FONT_SIZE);
    ops += " Tf";
    num(CHAR_SPACE);
    ops += " Tc";
    point({cell.x, cell.y});
    ops += " Td (";
    latin1(text);
    ops += ") Tj ET\n";
  }

 private:
  double height_;
  double width_ = 1;
  uint32_t colour_ = 0;  // black, as a page starts
  int cap_ = 0;
  std::vector<double> dashes_;  // none: solid
  struct Settings {
    double width;
    uint32_t colour;
    int cap;
    std::vector<double> dashes;
  };
  std::optional<Settings> saved_;  // those in force before the clipping began

  void caps(int cap) {
    if (cap == cap_) return;
    cap_ = cap;
    ops += std::to_string(cap) + " J\n";
  }

  void dash(const std::vector<double>& dashes) {
    if (dashes == dashes_) return;
    dashes_ = dashes;
    ops += '[';
    for (double v : dashes) num(v, 2);
    ops += " ] 0 d\n";
  }

  void num(double v, int decimals = 1) {
    ops += ' ';
    graphics::trace::number(ops, v, decimals);
  }

  void point(graphics::trace::Pt p) {
    num(p.x);
    num(height_ - p.y);
  }

  void path(const std::vector<graphics::trace::Pt>& pts) {
    for (size_t i = 0; i < pts.size(); ++i) {
      point(pts[i]);
      ops += i ? " l" : " m";
    }
  }

  void ellipse(graphics::trace::Pt c, double rx, double ry) {
    const double kx = KAPPA * rx, ky = KAPPA * ry;
    // Four quarters, counter-clockwise on the page from the rightmost point.
    const double q[4][6] = {
        {rx, ky, kx, ry, 0, ry}, {-kx, ry, -rx, ky, -rx, 0}, {-rx, -ky, -kx, -ry, 0, -ry}, {kx, -ry, rx, -ky, rx, 0}};
    num(c.x + rx, 2);
    num(height_ - c.y, 2);
    ops += " m";
    for (const auto& k : q) {
      for (int i = 0; i < 6; i += 2) {
        num(c.x + k[i], 2);
        num(height_ - c.y + k[i + 1], 2);
      }
      ops += " c";
    }
  }

  // Courier in the standard encoding of the PDF's fonts holds Latin-1; other
  // characters are shown as "?". Parentheses and backslashes are escaped.
  void latin1(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
      char32_t cp = 0;
      i += base::utf8::decode(text, i, cp);
      if (cp > 0xFF) cp = '?';
      if (cp == '(' || cp == ')' || cp == '\\') ops += '\\';
      if (cp < 128) {
        ops += static_cast<char>(cp);
      } else {
        ops += '\\';
        for (int shift = 6; shift >= 0; shift -= 3) ops += static_cast<char>('0' + ((cp >> shift) & 7U));
      }
    }
  }
};

bool deflate_all(const std::string& in, std::string& out) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  out.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                static_cast<uLong>(in.size()), Z_BEST_SPEED) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

}  // namespace

std::string write(const graphics::Drawing& d, const graphics::Palette& palette) {
  if (d.width <= 0 || d.height <= 0) return {};
  Content content(d.height);
  content.ops.reserve(64 * d.items.size() + 256);
  // The page in the background colour, then the drawing, mitred joins.
  for (int k = 0; k < 3; ++k) {
    graphics::trace::number(content.ops, palette[0][k] / 255.0, 3);
    content.ops += ' ';
  }
  content.ops += "rg 0 0 " + std::to_string(d.width) + " " + std::to_string(d.height) + " re f 0 j 0 J 0 g 0 G\n";
  for (const graphics::Primitive& p : d.items) {
    content.clip(p.clipped, d.clip);
    content.style(graphics::trace::line_width(p), palette[p.colour & 15]);
    graphics::trace::trace(d, p, {0, 0}, content);
  }
  content.clip(false, d.clip);
  std::string stream;
  if (!deflate_all(content.ops, stream)) return {};

  const std::string w = std::to_string(d.width), h = std::to_string(d.height);
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h +
          "] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>",
      "<< /Length " + std::to_string(stream.size()) + " /Filter /FlateDecode >>\nstream\n" + stream + "\nendstream",
  };
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::string xref = "xref\n0 6\n0000000000 65535 f \n";
  int number = 1;
  for (const std::string& object : objects) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", out.size());
    xref += entry;
    out += std::to_string(number++) + " 0 obj\n" + object + "\nendobj\n";
  }
  const size_t start = out.size();
  out += xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
  return out;
}

}  // namespace graphics::pdf
