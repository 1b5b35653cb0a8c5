// PNG output of the canvas through libpng's simplified API: an 8-bit palette
// image with the 16 standard colours, in memory or as an output file.
#include "platform/png.h"

#include <png.h>

#include <vector>

#include "platform/outfile.h"

namespace png {

std::string encode(const gfx::Canvas& canvas) {
  const size_t count = static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height);
  if (canvas.width <= 0 || canvas.height <= 0 || canvas.pixels.size() < count) return {};
  std::vector<uint8_t> indices(canvas.pixels.begin(), canvas.pixels.begin() + static_cast<long>(count));
  for (uint8_t& v : indices) v &= 15;  // the palette has 16 entries

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width);
  image.height = static_cast<png_uint_32>(canvas.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  // Unfiltered and quickly compressed: a plot is mostly black, so the file is
  // hardly larger and is made in half the time.
  image.flags |= PNG_IMAGE_FLAG_FAST;
  // One pass into a buffer of the largest size the image can take.
  std::string out(PNG_IMAGE_PNG_SIZE_MAX(image), '\0');
  png_alloc_size_t size = out.size();
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), 0, gfx::PALETTE)) {
    png_image_free(&image);
    return {};
  }
  out.resize(size);
  return out;
}

bool write(const std::string& path, const gfx::Canvas& canvas) {
  const std::string bytes = encode(canvas);
  return !bytes.empty() && outfile::write(path, bytes);
}

}  // namespace png
