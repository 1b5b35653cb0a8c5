// The plot as a file without showing it: a PNG image, an SVG or a PDF
// document.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics/page.h"
#include "platform/graphics/style.h"

enum class DocFormat { Svg, Pdf };

// The document format a file name asks for by its ending (".svg" or ".pdf",
// in any case), or none.
std::optional<DocFormat> docformat(const char* fname);

// Draws the plot of the workspace without showing it and writes it to fname
// under the one write policy (outfile.h): a document in the given style (the
// print style unless asked otherwise) on a page of the drawing's size or the
// one asked, or the 640 x 480 raster as PNG (the screen's pixels; in the print
// style dark on white with a colour per pen), or with a width and height the
// smoothed picture of that many pixels.
// Returns the console message of a failure (the plot's own refusal, "file
// open failed" or "file write failed"; an earlier file of that name is then
// left as it was), else nullptr.
const char* plotdocument(const char* fname, DocFormat format, graphics::Style style = graphics::Style::Print,
                         const graphics::Page& page = {});
const char* plotimage(const char* fname, graphics::Style style, int width = 0, int height = 0);

// Writes bytes as the file fname under the same policy; the console message
// of a failure ("file open failed", "file write failed", also for no bytes at
// all), else nullptr.
const char* savefile(const char* fname, const std::string& bytes);
