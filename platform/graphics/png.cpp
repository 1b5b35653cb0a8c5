// PNG output of the canvas: a palette image of the standard colours the
// canvas uses, at the fewest bits per pixel that hold them (a plot in white
// on black takes one bit), unfiltered and quickly compressed, in memory or as
// an output file.
#include "platform/graphics/png.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "platform/base/outfile.h"

namespace png {
namespace {

void append(png_structp png, png_bytep data, size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

void flush(png_structp) {}

// The palette of an image and where each colour index goes in it.
struct Palette {
  png_color colours[16];
  int count = 0, depth = 1;
  uint8_t slot[16] = {};
};

Palette palette_of(const gfx::Canvas& c, size_t count, const gfx::Palette& colours) {
  bool used[16] = {};
  for (size_t i = 0; i < count; ++i) used[c.pixels[i] & 15] = true;
  Palette p;
  for (int i = 0; i < 16; ++i) {
    if (!used[i]) continue;
    p.slot[i] = static_cast<uint8_t>(p.count);
    p.colours[p.count++] = {colours[i][0], colours[i][1], colours[i][2]};
  }
  while ((1 << p.depth) < p.count) p.depth *= 2;
  return p;
}

// Writes the image with libpng, which leaves this frame by longjmp on an
// error: nothing here has a destructor, and the row buffer and the output
// belong to the caller. False on an error.
bool write_image(png_structp png, png_infop info, const gfx::Canvas& c, const Palette& p, uint8_t* row,
                 std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, append, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(c.width), static_cast<png_uint_32>(c.height), p.depth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, p.colours, p.count);
  // A plot is mostly black: filtering gains nothing, and the fastest
  // compression is hardly larger.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const size_t bytes = (static_cast<size_t>(c.width) * static_cast<size_t>(p.depth) + 7) / 8;
  const int per_byte = 8 / p.depth;
  for (int y = 0; y < c.height; ++y) {
    const uint8_t* src = &c.pixels[static_cast<size_t>(y) * static_cast<size_t>(c.width)];
    for (size_t b = 0; b < bytes; ++b) {
      unsigned v = 0;
      for (int k = 0; k < per_byte; ++k) {
        const size_t x = b * static_cast<size_t>(per_byte) + static_cast<size_t>(k);
        v = (v << p.depth) | (x < static_cast<size_t>(c.width) ? p.slot[src[x] & 15] : 0U);
      }
      row[b] = static_cast<uint8_t>(v);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string encode(const gfx::Canvas& canvas, const gfx::Palette& colours) {
  const size_t count = static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height);
  if (canvas.width <= 0 || canvas.height <= 0 || canvas.pixels.size() < count) return {};
  const Palette palette = palette_of(canvas, count, colours);
  std::vector<uint8_t> row(static_cast<size_t>(canvas.width));
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = info && write_image(png, info, canvas, palette, row.data(), &out);
  png_destroy_write_struct(&png, &info);
  return ok ? out : std::string();
}

bool write(const std::string& path, const gfx::Canvas& canvas) {
  const std::string bytes = encode(canvas);
  return !bytes.empty() && outfile::write(path, bytes);
}

}  // namespace png
