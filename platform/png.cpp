// PNG output of the canvas through libpng's simplified API: an 8-bit palette
// image with the 16 standard colours, written to memory or, via a temporary
// file and a rename, to disk.
#include "platform/png.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace png {

std::string encode(const gfx::Canvas& canvas, bool fast) {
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
  if (fast) image.flags |= PNG_IMAGE_FLAG_FAST;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), 0, gfx::PALETTE)) {
    png_image_free(&image);
    return {};
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), 0, gfx::PALETTE)) {
    png_image_free(&image);
    return {};
  }
  out.resize(size);
  return out;
}

namespace {

bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool write(const std::string& path, const gfx::Canvas& canvas) {
  const std::string bytes = encode(canvas);
  if (bytes.empty() || path.empty()) return false;
  // The temporary sits beside the target so that the rename stays within one
  // file system and a reader never sees half a file.
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, bytes);
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace png
