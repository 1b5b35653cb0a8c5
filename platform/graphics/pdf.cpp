// The page's content stream is compressed with zlib at its fastest level
// (path operators compress well even so); the file has the objects a page
// with one font needs and a cross-reference table of their offsets. The
// page's y axis points up, so every y is turned over here.
//
// Texts are in DejaVu Sans Mono, embedded as the subset of the characters the
// page shows: a CID font whose CIDs number those characters in the order of
// their first use, mapped to the font's glyphs and, for text extraction, back
// to the characters. Without the font (or its subsetter) texts fall back to
// Courier, which holds Latin-1 only.
#include "platform/graphics/pdf.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/graphics/characters.h"
#include "platform/graphics/fontsubset.h"
#include "platform/graphics/page.h"
#include "platform/graphics/trace.h"

namespace graphics::pdf {
namespace {

// Courier's advance is 0.6 em: 12 points give 7.2, and 0.8 between
// characters makes the 8-pixel cell.
constexpr graphics::Font COURIER_FONT{12, 0.6, 0.63, 0.16};
// The embedded font at 10 points, as the SVG's: its capitals are about the
// 7 rows of the screen font's; the space between characters fills the cell.
constexpr double EMBEDDED_SIZE = 10;

// The font of the texts as the layout measures it.
graphics::Font measured(const graphics::fontsubset::Font* font) {
  if (!font) return COURIER_FONT;
  const double units = font->units();
  return {EMBEDDED_SIZE, font->advance(font->glyph('0')) / units, font->ascender() / units, -font->descender() / units};
}

// The characters of the page's texts, numbered from 1 by first use.
struct Characters {
  std::vector<char32_t> list;
  std::unordered_map<char32_t, uint16_t> cid;

  uint16_t of(char32_t c) {
    const auto [at, added] = cid.emplace(c, static_cast<uint16_t>(list.size() + 1));
    if (added) list.push_back(c);
    return at->second;
  }
};

// A Bezier arc of a quarter circle: its control points lie this fraction of
// the radius out along the tangents.
constexpr double KAPPA = 0.5522847498;

class Content : public graphics::trace::Sink {
 public:
  // The texts in the font (Courier without one) at size, spacing apart.
  Content(double height, const graphics::fontsubset::Font* font, double size, double spacing)
      : height_(height), font_(font), size_(size), spacing_(spacing) {}

  std::string ops;
  Characters chars;  // of the embedded font's texts

  void style(double width, const uint8_t rgb[3]) {
    if (width != width_) {
      width_ = width;
      num(width, 2);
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
    num(size_, 2);
    ops += " Tf";
    num(spacing_, 3);
    ops += " Tc";
    point({cell.x, cell.y});
    if (font_) {
      ops += " Td <";
      cids(text);
      ops += "> Tj ET\n";
    } else {
      ops += " Td (";
      latin1(text);
      ops += ") Tj ET\n";
    }
  }

 private:
  double height_;
  const graphics::fontsubset::Font* font_;
  double size_, spacing_;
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

  void num(double v, int decimals = 2) {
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

  // The text as CIDs in hex, two bytes each; a letter and the accent that
  // follows it as the one character they compose to.
  void cids(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (char32_t c : graphics::characters(text, [&](char32_t c) { return font_->glyph(c) != 0; })) {
      const uint16_t cid = chars.of(c);
      for (int shift = 12; shift >= 0; shift -= 4) ops += HEX[(cid >> shift) & 15];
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

// A stream object of the data, compressed; extra goes into its dictionary.
bool stream(const std::string& data, std::string& object, const std::string& extra = {}) {
  std::string packed;
  if (!deflate_all(data, packed)) return false;
  object = "<< /Length " + std::to_string(packed.size()) + extra + " /Filter /FlateDecode >>\nstream\n" + packed +
           "\nendstream";
  return true;
}

std::string hex4(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", v & 0xFFFFU);
  return text;
}

// The CMap that maps each CID back to its character (UTF-16), in blocks of
// at most 100 as the format allows.
std::string to_unicode(const Characters& chars) {
  std::string out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  for (size_t from = 0; from < chars.list.size(); from += 100) {
    const size_t n = std::min<size_t>(100, chars.list.size() - from);
    out += std::to_string(n) + " beginbfchar\n";
    for (size_t i = from; i < from + n; ++i) {
      const char32_t c = chars.list[i];
      out += "<" + hex4(static_cast<unsigned>(i + 1)) + "> <";
      if (c > 0xFFFF)
        out += hex4(0xD800 + ((c - 0x10000) >> 10)) + hex4(0xDC00 + ((c - 0x10000) & 0x3FF));
      else
        out += hex4(c);
      out += ">\n";
    }
    out += "endbfchar\n";
  }
  return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The subset's name: six capitals from the characters it holds.
std::string subset_name(const Characters& chars) {
  uint32_t h = 2166136261U;
  for (char32_t c : chars.list) h = (h ^ c) * 16777619U;
  std::string tag;
  for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
  return tag + "+DejaVuSansMono";
}

// The objects of the embedded font, numbered from 6: the descendant CID
// font, its descriptor, the font file, the CMap back to the characters and
// the map from CIDs to glyphs. The Type0 font (object 4) goes into *type0.
bool embedded_font(const graphics::fontsubset::Font& font, const Characters& chars, std::string& type0,
                   std::vector<std::string>& objects) {
  std::vector<uint32_t> glyphs;
  std::string gids(2, '\0');  // CID 0: .notdef
  const double scale = 1000.0 / font.units();
  std::string widths = "[1 [";
  for (char32_t c : chars.list) {
    const uint32_t g = font.glyph(c);
    glyphs.push_back(g);
    gids += static_cast<char>((g >> 8) & 0xFF);
    gids += static_cast<char>(g & 0xFF);
    widths += std::to_string(static_cast<long>(std::lround(font.advance(g) * scale))) + ' ';
  }
  widths += "]]";
  const std::string file = font.subset(glyphs);
  if (file.empty()) return false;
  const std::string name = subset_name(chars);
  const long ascent = std::lround(font.ascender() * scale), descent = std::lround(font.descender() * scale);
  const long advance = std::lround(font.advance(font.glyph('0')) * scale);
  type0 = "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
          " /Encoding /Identity-H /DescendantFonts [6 0 R] /ToUnicode 9 0 R >>";
  objects.push_back("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                    " /FontDescriptor 7 0 R /DW " +
                    std::to_string(advance) + " /W " + widths + " /CIDToGIDMap 10 0 R >>");
  objects.push_back("<< /Type /FontDescriptor /FontName /" + name + " /Flags 5 /FontBBox [0 " +
                    std::to_string(descent) + " " + std::to_string(advance) + " " + std::to_string(ascent) +
                    "] /ItalicAngle 0 /Ascent " + std::to_string(ascent) + " /Descent " + std::to_string(descent) +
                    " /CapHeight " + std::to_string(ascent) + " /StemV 80 /FontFile2 8 0 R >>");
  objects.emplace_back();
  objects.emplace_back();
  objects.emplace_back();
  const size_t at = objects.size() - 3;
  return stream(file, objects[at], " /Length1 " + std::to_string(file.size())) &&
         stream(to_unicode(chars), objects[at + 1]) && stream(gids, objects[at + 2]);
}

constexpr const char* COURIER = "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>";

}  // namespace

std::string write(const graphics::Drawing& d, const graphics::Palette& palette, const graphics::Page& page) {
  return write(d, palette, graphics::fontsubset::documents_font(), page);
}

std::string write(const graphics::Drawing& drawing, const graphics::Palette& palette,
                  const graphics::fontsubset::Font* font, const graphics::Page& page) {
  if (drawing.width <= 0 || drawing.height <= 0) return {};
  const graphics::Placed placed(drawing, page, 1, measured(font));
  const graphics::Layout& l = placed.layout;
  const graphics::Drawing& d = placed.drawing();
  Content content(d.height, font, l.font, l.spacing);
  content.ops.reserve(64 * d.items.size() + 256);
  const std::string w = graphics::decimal(l.width), h = graphics::decimal(l.height);
  // The page in the background colour, then the drawing, mitred joins; a
  // sized page holds it scaled and centred.
  for (int k = 0; k < 3; ++k) {
    graphics::trace::number(content.ops, palette[0][k] / 255.0, 3);
    content.ops += ' ';
  }
  content.ops += "rg 0 0 " + w + " " + h + " re f 0 j 0 J 0 g 0 G\n";
  if (l.scale != 1) {
    char cm[96];
    std::snprintf(cm, sizeof cm, "%.6f 0 0 %.6f %.3f %.3f cm\n", l.scale, l.scale, l.left, l.top);
    content.ops += cm;
  }
  for (const graphics::Primitive& p : d.items) {
    content.clip(p.clipped, d.clip);
    content.style(graphics::trace::line_width(p) * l.line, palette[p.colour & 15]);
    graphics::trace::trace(d, p, {0, 0}, content);
  }
  content.clip(false, d.clip);
  std::string contents;
  if (!stream(content.ops, contents)) return {};

  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h +
          "] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
      COURIER,
      contents,
  };
  if (font && !content.chars.list.empty() && !embedded_font(*font, content.chars, objects[3], objects)) return {};
  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  const std::string count = std::to_string(objects.size() + 1);
  std::string xref = "xref\n0 " + count + "\n0000000000 65535 f \n";
  int number = 1;
  for (const std::string& object : objects) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", out.size());
    xref += entry;
    out += std::to_string(number++) + " 0 obj\n" + object + "\nendobj\n";
  }
  const size_t start = out.size();
  out += xref + "trailer\n<< /Size " + count + " /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
  return out;
}

}  // namespace graphics::pdf
