/*
 * Checks test output against committed golden files, as raw bytes for text and as colours for the
 * canvas. Both checks first find the golden's path and then ask whether goldens are being updated;
 * if so, they write the file and stop in a deliberate failure. Otherwise they load the golden,
 * compare, and report the first difference together with the way to accept it. Text is split into
 * lines only after the bytes are known to differ, and the canvas check leaves two images behind
 * only on a mismatch.
 */
#include "support/golden.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>

#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "support/files.h"

namespace golden {
namespace {

bool updating() {
  const char* update = std::getenv("XY_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

// Writes the new golden and ends the test as failed, so that the rewrite shows.
void rewritten(const std::string& where, bool written) {
  // A failed assertion returns here, so a failed write is not also reported as a rewrite.
  ASSERT_TRUE(written) << "cannot rewrite the golden file " << where;
  ADD_FAILURE() << "XY_UPDATE_GOLDEN=1: rewrote the golden file " << where
                << "; review the change, commit it, and run the tests again without XY_UPDATE_GOLDEN";
}

std::string how(const std::string& where) {
  return "If the change is intended, rerun with XY_UPDATE_GOLDEN=1 to rewrite " + where;
}

std::string readable(const std::string& line) {
  std::string out;
  // Unsigned, so bytes from 128 up pass through unchanged instead of counting as negative control
  // codes; a lone CR shows as \x0d.
  for (unsigned char c : line) {
    if (c >= 32 || c == '\t') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

std::string build_dir() {
  std::string binary = XY_BINARY;
  return binary.substr(0, binary.find_last_of('/'));
}

// tests/golden/<file> in the source tree.
std::string path(const std::string& file) { return std::string(XY_SOURCE_DIR) + "/tests/golden/" + file; }

}  // namespace

void expect_file(const std::string& file, const std::string& actual) {
  const std::string where = path(file);
  if (updating()) {
    std::FILE* f = std::fopen(where.c_str(), "wb");
    bool written = f && std::fwrite(actual.data(), 1, actual.size(), f) == actual.size();
    // fclose stands first so that the file is closed even after a short write, and its own
    // failure, such as a failed flush, counts too.
    if (f) written = std::fclose(f) == 0 && written;
    return rewritten(where, written);
  }
  const std::string expected = files::slurp(where);
  // slurp returns empty text for an unreadable file, so an empty golden also counts as missing.
  ASSERT_FALSE(expected.empty()) << "missing " << where << ". " << how(where);
  if (actual == expected) return;
  std::vector<std::string> want = files::pieces(expected), got = files::pieces(actual);
  size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  ADD_FAILURE() << file << " differs from " << where << " at line " << i + 1
                << "\n  expected: " << (i < want.size() ? readable(want[i]) : "<end of file>")
                << "\n  actual:   " << (i < got.size() ? readable(got[i]) : "<end of file>") << "\n"
                << how(where);
}

void expect_canvas(const std::string& name) {
  const graphics::Canvas& actual = graphics::canvas();
  const std::string where = path(name + ".png");
  if (updating()) return rewritten(where, graphics::png::write(where, actual));
  Image expected;
  ASSERT_TRUE(decode_png(files::slurp(where), expected)) << "cannot read " << where << ". " << how(where);
  ASSERT_EQ(expected.width, actual.width) << how(where);
  ASSERT_EQ(expected.height, actual.height) << how(where);

  graphics::Canvas diff = actual;
  int differing = 0, first_x = 0, first_y = 0;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      // With a width of 640, pixel (5, 2) is index 1285 in the canvas and starts at byte 3855 of
      // the RGB data.
      const size_t at = static_cast<size_t>(y) * actual.width + x;
      const uint8_t* want = &expected.pixels[at * 3];
      // Colours are compared, not palette indexes; the mask keeps the index within 0 to 15.
      const uint8_t* have = graphics::PALETTE[actual.at(x, y) & 15];
      bool same = want[0] == have[0] && want[1] == have[1] && want[2] == have[2];
      diff.pixels[at] = same ? (actual.at(x, y) ? 8 : 0) : 12;
      // The counter goes up only for a differing pixel, and its old value 0 marks the first one in
      // row order.
      if (!same && differing++ == 0) {
        first_x = x;
        first_y = y;
      }
    }
  }
  if (differing == 0) return;
  const std::string actual_path = build_dir() + "/" + name + "_actual.png";
  const std::string diff_path = build_dir() + "/" + name + "_diff.png";
  graphics::png::write(actual_path, actual);
  graphics::png::write(diff_path, diff);
  ADD_FAILURE() << name << ": " << differing << " pixels differ from " << where << ", the first at (" << first_x << ", "
                << first_y << ").\nActual: " << actual_path << "\nDiff:   " << diff_path << "\n"
                << how(where);
}

bool decode_png(const std::string& bytes, Image& image, bool grey) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
  // The format must be set between the two read calls, because both the buffer size and the
  // conversion depend on it.
  png.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
  image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  const bool ok = png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

}  // namespace golden
