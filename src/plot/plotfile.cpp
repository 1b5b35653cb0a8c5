// PNG, SVG and PDF output: the screen plot's drawing, in a style, handed to
// the exact raster or to a document writer.
#include "src/plot/plotfile.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "platform/base/outfile.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/pdf.h"
#include "platform/graphics/png.h"
#include "platform/graphics/svg.h"
#include "src/files/textfile.h"
#include "src/plot/screenplot.h"

namespace {

const char* save(const char* fname, const std::string& bytes) {
  if (bytes.empty()) return WRITE_FAILED;
  switch (outfile::save(fname, bytes)) {
    case outfile::Result::Written: return nullptr;
    case outfile::Result::OpenFailed: return OPEN_FAILED;
    case outfile::Result::WriteFailed: break;
  }
  return WRITE_FAILED;
}

}  // namespace

std::optional<DocFormat> docformat(const char* fname) {
  const size_t n = std::strlen(fname);
  if (n < 4) return std::nullopt;
  if (strcasecmp(fname + n - 4, ".svg") == 0) return DocFormat::Svg;
  if (strcasecmp(fname + n - 4, ".pdf") == 0) return DocFormat::Pdf;
  return std::nullopt;
}

const char* plotdocument(const char* fname, DocFormat format, gfx::Style style) {
  if (const char* why = drawplot()) return why;
  const gfx::Drawing d = gfx::styled(gfx::drawing(), style);
  const gfx::Palette& colours = gfx::palette(style);
  return save(fname, format == DocFormat::Svg ? svg::write(d, colours) : pdf::write(d, colours));
}

const char* plotimage(const char* fname, gfx::Style style) {
  if (const char* why = drawplot()) return why;
  if (style == gfx::Style::Screen) return save(fname, png::encode(gfx::canvas()));
  return save(fname, png::encode(gfx::rasterize(gfx::styled(gfx::drawing(), style)), gfx::palette(style)));
}
