// PNG output of the canvas: a palette image of the standard colours the
// canvas uses, at the fewest bits per pixel that hold them (a plot in white
// on black takes one bit), unfiltered and quickly compressed, in memory or as
// an output file.
#include "platform/graphics/png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/base/outfile.h"

namespace graphics::png {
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
  bool zero = false;  // colour 0 is used, and so is slot 0
};

Palette palette_of(const graphics::Canvas& c, size_t count, const graphics::Palette& colours) {
  bool used[256] = {};
  // Most of a plot is background: a word of eight 0 pixels is passed at once.
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t w;
    std::memcpy(&w, &c.pixels[i], 8);
    if (w == 0) {
      used[0] = true;
      continue;
    }
    for (size_t k = 0; k < 8; ++k) used[c.pixels[i + k]] = true;
  }
  for (; i < count; ++i) used[c.pixels[i]] = true;
  for (int v = 16; v < 256; ++v) used[v & 15] = used[v & 15] || used[v];
  Palette p;
  p.zero = used[0];
  for (int v = 0; v < 16; ++v) {
    if (!used[v]) continue;
    p.slot[v] = static_cast<uint8_t>(p.count);
    p.colours[p.count++] = {colours[v][0], colours[v][1], colours[v][2]};
  }
  while ((1 << p.depth) < p.count) p.depth *= 2;
  return p;
}

// One row of pixels as palette slots, 8 / DEPTH to a byte, first pixel in
// the high bits; the last byte is padded with slot 0.
template <int DEPTH>
void pack(const uint8_t* src, size_t width, const uint8_t* slot, uint8_t* row) {
  constexpr size_t PER_BYTE = 8 / DEPTH;
  size_t x = 0, b = 0;
  for (; x + PER_BYTE <= width; x += PER_BYTE, ++b) {
    unsigned v = 0;
    for (size_t k = 0; k < PER_BYTE; ++k) v = (v << DEPTH) | slot[src[x + k] & 15];
    row[b] = static_cast<uint8_t>(v);
  }
  if (x == width) return;
  unsigned v = 0;
  for (size_t k = 0; k < PER_BYTE; ++k) v = (v << DEPTH) | (x + k < width ? slot[src[x + k] & 15] : 0U);
  row[b] = static_cast<uint8_t>(v);
}

// The same for the usual plot, colour 0 and one other: a bit is set where
// the pixel is not 0, eight pixels read as one word (first pixel lowest).
void pack_lit(const uint8_t* src, size_t width, const uint8_t* slot, uint8_t* row) {
  size_t x = 0, b = 0;
  for (; x + 8 <= width; x += 8, ++b) {
    uint64_t w;
    std::memcpy(&w, src + x, 8);
    w &= 0x0F0F0F0F0F0F0F0FULL;
    w = (w | w >> 1 | w >> 2 | w >> 3) & 0x0101010101010101ULL;
    row[b] = static_cast<uint8_t>((w * 0x8040201008040201ULL) >> 56);
  }
  if (x < width) pack<1>(src + x, width - x, slot, row + b);
}

using Packer = void (*)(const uint8_t*, size_t, const uint8_t*, uint8_t*);

Packer packer(const Palette& p) {
  if (std::endian::native == std::endian::little && p.count == 2 && p.zero) return pack_lit;
  switch (p.depth) {
    case 1: return pack<1>;
    case 2: return pack<2>;
    case 4: return pack<4>;
    default: return pack<8>;
  }
}

// Writes the image with libpng, which leaves this frame by longjmp on an
// error: nothing here has a destructor, and the row buffer and the output
// belong to the caller. False on an error.
bool write_image(png_structp png, png_infop info, const graphics::Canvas& c, const Palette& p, uint8_t* row,
                 std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, append, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(c.width), static_cast<png_uint_32>(c.height), p.depth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, p.colours, p.count);
  // A plot is mostly runs of the background with thin lines across: rows
  // are not filtered (a filter only spreads a one-pixel line over its
  // neighbours), and zlib looks for runs only, at its fastest level.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  const Packer packed = packer(p);
  const size_t width = static_cast<size_t>(c.width);
  for (int y = 0; y < c.height; ++y) {
    packed(&c.pixels[static_cast<size_t>(y) * width], width, p.slot, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

// A picture of at most 256 colours as those colours and each pixel's index
// into them; false for more colours. Smoothed lines in a few pens blend into
// a few hundred colours at most, so a plot usually fits.
bool indexed(const graphics::Image& image, std::vector<png_color>& colours, std::vector<uint8_t>& index) {
  constexpr uint32_t EMPTY = 0xFFFFFFFFU, SLOTS = 1024;  // slots a power of two, well above 256
  uint32_t keys[SLOTS];
  uint8_t values[SLOTS];
  std::fill(std::begin(keys), std::end(keys), EMPTY);
  index.resize(image.pixels.size());
  uint32_t last = EMPTY;
  uint8_t last_index = 0;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint32_t rgb = image.pixels[i];
    if (rgb != last) {
      uint32_t slot = (rgb * 2654435761U) >> 22;
      while (keys[slot] != EMPTY && keys[slot] != rgb) slot = (slot + 1) & (SLOTS - 1);
      if (keys[slot] == EMPTY) {
        if (colours.size() == 256) return false;
        keys[slot] = rgb;
        values[slot] = static_cast<uint8_t>(colours.size());
        colours.push_back(
            {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)});
      }
      last = rgb;
      last_index = values[slot];
    }
    index[i] = last_index;
  }
  return true;
}

// A true-colour picture: 8-bit indices into its colours where it has at most
// 256, else RGB rows; unfiltered and quickly compressed as the canvas is
// (a filter made the smoothed plots larger, not smaller).
bool write_picture(png_structp png, png_infop info, const graphics::Image& image, std::string* out) {
  std::vector<png_color> colours;
  std::vector<uint8_t> index;
  const bool few = indexed(image, colours, index);
  std::vector<uint8_t> row(few ? 0 : 3 * static_cast<size_t>(image.width));
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, append, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               few ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (few) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  const size_t width = static_cast<size_t>(image.width);
  for (int y = 0; y < image.height; ++y) {
    const size_t at = static_cast<size_t>(y) * width;
    if (few) {
      png_write_row(png, &index[at]);
      continue;
    }
    for (size_t x = 0; x < width; ++x) {
      row[3 * x] = static_cast<uint8_t>(image.pixels[at + x] >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(image.pixels[at + x] >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(image.pixels[at + x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  return true;
}

// The bytes that write(png, info, &bytes) makes, or none when it fails.
template <class Write>
std::string encoded(Write write) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = info && write(png, info, &out);
  png_destroy_write_struct(&png, &info);
  return ok ? out : std::string();
}

}  // namespace

std::string encode(const graphics::Image& image) {
  const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() < count) return {};
  return encoded(
      [&](png_structp png, png_infop info, std::string* out) { return write_picture(png, info, image, out); });
}

std::string encode(const graphics::Canvas& canvas, const graphics::Palette& colours) {
  const size_t count = static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height);
  if (canvas.width <= 0 || canvas.height <= 0 || canvas.pixels.size() < count) return {};
  const Palette palette = palette_of(canvas, count, colours);
  std::vector<uint8_t> row(static_cast<size_t>(canvas.width));
  return encoded([&](png_structp png, png_infop info, std::string* out) {
    return write_image(png, info, canvas, palette, row.data(), out);
  });
}

bool write(const std::string& path, const graphics::Canvas& canvas) {
  const std::string bytes = encode(canvas);
  return !bytes.empty() && base::outfile::write(path, bytes);
}

}  // namespace graphics::png
