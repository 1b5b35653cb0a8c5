// The plot as an SVG or PDF document.
#pragma once

#include <optional>

enum class DocFormat { Svg, Pdf };

// The document format a file name asks for by its ending (".svg" or ".pdf",
// in any case), or none.
std::optional<DocFormat> docformat(const char* fname);

// Draws the plot of the workspace without showing it and writes it to fname
// under the one write policy (outfile.h). Returns the console message of a
// failure (the plot's own refusal, "file open failed" or "file write failed";
// an earlier file of that name is then left as it was), else nullptr.
const char* plotdocument(const char* fname, DocFormat format);
