// PNG, SVG and PDF output: the screen plot's drawing, in a style, handed to
// the exact raster or to a document writer.
#include "src/plot/plotfile.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/pdf.h"
#include "platform/graphics/png.h"
#include "platform/graphics/svg.h"
#include "platform/graphics/vector.h"
#include "src/files/textfile.h"
#include "src/plot/screenplot.h"

const char* savefile(const char* fname, const std::string& bytes) {
  // Empty bytes are refused before savetext is called, so an encoder that produced nothing cannot
  // replace an earlier file.
  return bytes.empty() ? WRITE_FAILED : savetext(fname, bytes);
}

std::optional<DocFormat> docformat(const char* fname) {
  const size_t n = std::strlen(fname);
  // Keeps fname + n - 4 from pointing before the start of a short name; a bare ".svg" still counts
  // as an ending.
  if (n < 4) return std::nullopt;
  if (strcasecmp(fname + n - 4, ".svg") == 0) return DocFormat::Svg;
  if (strcasecmp(fname + n - 4, ".pdf") == 0) return DocFormat::Pdf;
  return std::nullopt;
}

const char* plotdocument(const char* fname, DocFormat format, graphics::Style style, const graphics::Page& page) {
  // This comes first because it fills the drawing read below; a refused plot returns its message
  // before the file is touched.
  if (const char* why = drawplot()) return why;
  const graphics::Drawing d = graphics::styled(graphics::drawing(), style);
  const graphics::Palette& colours = graphics::palette(style);
  return savefile(fname, format == DocFormat::Svg ? graphics::svg::write(d, colours, page)
                                                  : graphics::pdf::write(d, colours, page));
}

const char* plotimage(const char* fname, graphics::Style style, int width, int height) {
  if (const char* why = drawplot()) return why;
  // Both sizes must be positive: 800 by 0 falls through to the fixed-size raster, as the default
  // zeros do.
  if (width > 0 && height > 0)
    return savefile(fname, graphics::png::encode(graphics::render_smooth(graphics::styled(graphics::drawing(), style),
                                                                         graphics::palette(style), width, height)));
  // The screen style takes the canvas as drawplot left it and needs no palette; another style is
  // applied to the recorded drawing, which is then rasterized anew and encoded with that style's
  // palette.
  if (style == graphics::Style::Screen) return savefile(fname, graphics::png::encode(graphics::canvas()));
  return savefile(fname, graphics::png::encode(graphics::rasterize(graphics::styled(graphics::drawing(), style)),
                                               graphics::palette(style)));
}
