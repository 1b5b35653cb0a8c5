// The monospaced font that PDF documents embed, DejaVu Sans Mono, cut down to
// the glyphs a document uses by HarfBuzz's subsetter. libharfbuzz-subset is
// opened when the first document needs it, so that other runs never map it;
// without it, or without the font file, there is no font and the documents
// fall back to a font every PDF reader has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphics::fontsubset {

class Font {
 public:
  virtual ~Font() = default;
  // Font units per em, and the ascender and descender (negative) in them.
  virtual int units() const = 0;
  virtual int ascender() const = 0;
  virtual int descender() const = 0;
  // The glyph of a character, 0 (.notdef) where the font has none.
  virtual uint32_t glyph(char32_t c) const = 0;
  virtual int advance(uint32_t glyph) const = 0;
  // A TrueType font file of the given glyphs (and .notdef), each under its
  // number in the whole font; empty when the subsetter fails.
  virtual std::string subset(const std::vector<uint32_t>& glyphs) const = 0;
};

// The font, opened on first use and kept; null when it cannot be had.
const Font* documents_font();

}  // namespace graphics::fontsubset
