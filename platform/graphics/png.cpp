// PNG output of the canvas: a palette image of the standard colours the
// canvas uses, at the fewest bits per pixel that hold them (a plot in white
// on black takes one bit), unfiltered and quickly compressed, in memory or as
// an output file. The file is put together here, with zlib for the image
// data and its checksums: a palette image needs four chunks, and the program
// then starts without loading an image library.
#include "platform/graphics/png.h"

#include <zlib.h>

#include <bit>
#include <climits>
#include <cstring>

#include "platform/base/outfile.h"

namespace graphics::png {
namespace {

// The palette of an image and where each colour index goes in it.
struct Palette {
  uint8_t colours[16][3];
  int count = 0, depth = 1;
  uint8_t slot[16] = {};
  bool zero = false;  // colour 0 is used, and so is slot 0
};

constexpr uint64_t EVERY_BYTE = 0x0101010101010101ULL, LOW_SEVEN = 0x7F * EVERY_BYTE;

// The top bit of every byte of w that is not 0, exactly byte by byte.
uint64_t nonzero_bytes(uint64_t w) { return (((w & LOW_SEVEN) + LOW_SEVEN) | w) & ~LOW_SEVEN; }

Palette palette_of(const graphics::Canvas& c, size_t count, const graphics::Palette& colours) {
  // Bit v: colour v is used; a pixel value stands for the colour of its low
  // four bits. Most of a plot is background and one colour: a word of eight
  // pixels that are 0 or the value met last (in every byte of last) is
  // passed at once.
  unsigned used = 0;
  uint64_t last = 0;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t w;
    std::memcpy(&w, &c.pixels[i], 8);
    const uint64_t lit = nonzero_bytes(w);
    if ((lit & nonzero_bytes(w ^ last)) == 0) {
      if (lit != ~LOW_SEVEN) used |= 1;
      continue;
    }
    for (size_t k = 0; k < 8; ++k) {
      const uint8_t v = c.pixels[i + k];
      used |= 1U << (v & 15);
      if (v != 0) last = v * EVERY_BYTE;
    }
  }
  for (; i < count; ++i) used |= 1U << (c.pixels[i] & 15);
  Palette p;
  p.zero = used & 1;
  for (int v = 0; v < 16; ++v) {
    if (!(used >> v & 1)) continue;
    p.slot[v] = static_cast<uint8_t>(p.count);
    std::memcpy(p.colours[p.count++], colours[v], 3);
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

void put32(std::string& out, uint32_t v) {
  const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                         static_cast<char>(v)};
  out.append(bytes, 4);
}

// Appends a chunk: the length of its data, its type, the data, and the CRC of
// type and data. size is below 2^31, as a chunk requires.
void chunk(std::string& out, const char* type, const void* data, size_t size) {
  put32(out, static_cast<uint32_t>(size));
  const size_t from = out.size();
  out.append(type, 4);
  out.append(static_cast<const char*>(data), size);
  put32(out, static_cast<uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(out.data() + from), static_cast<uInt>(size + 4))));
}

// The image data deflated in one pass. A plot is mostly runs of the
// background with thin lines across: zlib looks for runs only, at its
// fastest level. False on a failure of zlib.
bool deflated(const std::string& raw, std::string& out) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
  out.resize(deflateBound(&z, static_cast<uLong>(raw.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(z.total_out);
  deflateEnd(&z);
  return done;
}

// The rows as the image data holds them: each after its filter type, 0 (none:
// a filter would only spread a one-pixel line over its neighbours).
std::string rows_of(const graphics::Canvas& c, const Palette& p, size_t stride) {
  const size_t width = static_cast<size_t>(c.width), height = static_cast<size_t>(c.height);
  std::string raw((stride + 1) * height, '\0');
  const Packer packed = packer(p);
  for (size_t y = 0; y < height; ++y)
    packed(&c.pixels[y * width], width, p.slot, reinterpret_cast<uint8_t*>(&raw[y * (stride + 1) + 1]));
  return raw;
}

}  // namespace

std::string encode(const graphics::Canvas& canvas, const graphics::Palette& colours) {
  const size_t count = static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height);
  if (canvas.width <= 0 || canvas.height <= 0 || canvas.pixels.size() < count) return {};
  const Palette palette = palette_of(canvas, count, colours);
  const size_t stride = (static_cast<size_t>(canvas.width) * static_cast<size_t>(palette.depth) + 7) / 8;
  // The data of a chunk, like zlib's count of bytes in one pass, stays below 2^31.
  if (stride + 1 > (INT_MAX / 2) / static_cast<size_t>(canvas.height)) return {};
  std::string data;
  if (!deflated(rows_of(canvas, palette, stride), data) || data.size() > INT_MAX) return {};
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put32(header, static_cast<uint32_t>(canvas.width));
  put32(header, static_cast<uint32_t>(canvas.height));
  header += static_cast<char>(palette.depth);
  header += '\3';          // colour type: palette
  header.append(3, '\0');  // deflate, rows filtered one by one, no interlacing
  chunk(out, "IHDR", header.data(), header.size());
  chunk(out, "PLTE", palette.colours, static_cast<size_t>(palette.count) * 3);
  chunk(out, "IDAT", data.data(), data.size());
  chunk(out, "IEND", "", 0);
  return out;
}

bool write(const std::string& path, const graphics::Canvas& canvas) {
  const std::string bytes = encode(canvas);
  return !bytes.empty() && base::outfile::write(path, bytes);
}

}  // namespace graphics::png
