// Golden files: outputs committed under tests/golden/ that tests compare
// their output with. With XY_UPDATE_GOLDEN=1 (exactly 1) a test writes its
// output there instead and fails, saying the golden was rewritten, so that a
// run that rewrites goldens never passes as a test run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace golden {

// Compares the bytes with the golden file; on a difference names the first
// differing CR LF line of each, control bytes shown as \xNN.
void expect_file(const std::string& file, const std::string& actual);

// Compares the graphics canvas with tests/golden/<name>.png pixel for pixel.
// On a mismatch the actual image and a diff (differing pixels red, agreeing
// lit pixels grey) are written to the build directory.
void expect_canvas(const std::string& name);

// A decoded PNG: rows of width pixels, 3 bytes (RGB) or 1 (grey) each.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};
// Decodes PNG bytes as 8-bit RGB, or grey; false when they are no PNG.
bool decode_png(const std::string& bytes, Image& image, bool grey = false);

}  // namespace golden
