// SVG and PDF output: the screen plot's drawing, handed to the vector writer.
#include "src/plot/plotfile.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/base/outfile.h"
#include "platform/graphics/vector.h"
#include "src/files/textfile.h"
#include "src/plot/screenplot.h"

std::optional<DocFormat> docformat(const char* fname) {
  const size_t n = std::strlen(fname);
  if (n < 4) return std::nullopt;
  if (strcasecmp(fname + n - 4, ".svg") == 0) return DocFormat::Svg;
  if (strcasecmp(fname + n - 4, ".pdf") == 0) return DocFormat::Pdf;
  return std::nullopt;
}

const char* plotdocument(const char* fname, DocFormat format) {
  if (const char* why = drawplot()) return why;
  const std::string bytes = format == DocFormat::Svg ? vec::svg(gfx::drawing()) : vec::pdf(gfx::drawing());
  if (bytes.empty()) return WRITE_FAILED;
  switch (outfile::save(fname, bytes)) {
    case outfile::Result::Written: return nullptr;
    case outfile::Result::OpenFailed: return OPEN_FAILED;
    case outfile::Result::WriteFailed: break;
  }
  return WRITE_FAILED;
}
