// PNG output of the canvas through libpng's simplified API: an 8-bit palette
// image with the 16 standard colours, in memory or as an output file.
#include "platform/png.h"

#include <png.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/outfile.h"

namespace png {

std::string encode(const gfx::Canvas& canvas) {
  const size_t count = static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height);
  if (canvas.width <= 0 || canvas.height <= 0 || canvas.pixels.size() < count) return {};
  // The palette has 16 entries: higher indices are cut to them, in a copy
  // made only when there are any.
  const auto end = canvas.pixels.begin() + static_cast<long>(count);
  std::vector<uint8_t> cut;
  if (std::any_of(canvas.pixels.begin(), end, [](uint8_t v) { return v > 15; })) {
    cut.assign(canvas.pixels.begin(), end);
    for (uint8_t& v : cut) v &= 15;
  }
  const uint8_t* indices = cut.empty() ? canvas.pixels.data() : cut.data();

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width);
  image.height = static_cast<png_uint_32>(canvas.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  // Unfiltered and quickly compressed: a plot is mostly black, so the file is
  // hardly larger and is made in half the time.
  image.flags |= PNG_IMAGE_FLAG_FAST;
  // One pass into a buffer of the largest size the image can take, left
  // uninitialised so that only the part written is ever touched.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  const std::unique_ptr<char[]> buffer(new char[size]);
  if (!png_image_write_to_memory(&image, buffer.get(), &size, 0, indices, 0, gfx::PALETTE)) {
    png_image_free(&image);
    return {};
  }
  return std::string(buffer.get(), size);
}

bool write(const std::string& path, const gfx::Canvas& canvas) {
  const std::string bytes = encode(canvas);
  return !bytes.empty() && outfile::write(path, bytes);
}

}  // namespace png
