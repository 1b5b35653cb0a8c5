// The renderers draw what the exact raster draws: the cairo renderer of the
// terminal preview at 640 x 480, on a plot of all ten symbols and every line
// type (tests/fixtures/documents/shapes.dat, which tests/e2e/documents.sh
// also renders as SVG and PDF), puts no stroke more than two pixels from the
// raster's, misses none of the raster's, and keeps each text in the screen
// font's 8-pixel cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/vector.h"
#include "src/files/datafile.h"
#include "src/plot/screenplot.h"
#include "src/workspace.h"

namespace {

constexpr int TOLERANCE = 2;

struct Mask {
  int width = 0, height = 0;
  std::vector<bool> on;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<size_t>(y * width + x)];
  }
  bool near(int x, int y, int r) const {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (at(x + dx, y + dy)) return true;
    return false;
  }
};

// Lit pixels outside the texts' cells (a pixel around them, two below for a
// descender deeper than the screen font's); text pixels are left to the
// text check.
Mask shapes(const graphics::Canvas& c, const std::vector<graphics::Text>& texts) {
  Mask m{c.width, c.height, std::vector<bool>(c.pixels.size())};
  for (size_t i = 0; i < c.pixels.size(); ++i) m.on[i] = c.pixels[i] == 15;
  for (const graphics::Text& t : texts)
    for (int y = t.y - 1; y <= t.y + 9; ++y)
      for (int x = t.x - 1; x < t.x + 8 * static_cast<int>(t.text.size()) + 1; ++x)
        if (x >= 0 && y >= 0 && x < c.width && y < c.height) m.on[static_cast<size_t>(y * c.width + x)] = false;
  return m;
}

// The first few pixels of a that have none of b within r.
std::string apart(const Mask& a, const Mask& b, int r, int& count) {
  std::string where;
  count = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, y) && !b.near(x, y, r) && count++ < 8)
        where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
  return where;
}

class Renderers : public testing::Test {
 protected:
  void SetUp() override {
    initialize();
    ASSERT_EQ(loadfile((std::string(XY_SOURCE_DIR) + "/tests/fixtures/documents/shapes.dat").c_str()), nullptr);
    ASSERT_EQ(drawplot(), nullptr);
  }
};

TEST_F(Renderers, CairoDrawsTheRastersStrokes) {
  const graphics::Drawing& d = graphics::drawing();
  const std::vector<graphics::Text> texts = d.texts();
  const graphics::Canvas raster = graphics::rasterize(d), cairo = graphics::render(d, 640, 480);
  // A stroke's pixel outside the texts is looked for among all pixels of the
  // other, so that a line passing just by a text is found on either side.
  const Mask exact = shapes(raster, texts), exact_all = shapes(raster, {});
  const Mask drawn = shapes(cairo, texts), drawn_all = shapes(cairo, {});
  int stray = 0, lost = 0;
  const std::string stray_at = apart(drawn, exact_all, TOLERANCE, stray);
  const std::string lost_at = apart(exact, drawn_all, TOLERANCE, lost);
  EXPECT_EQ(stray, 0) << "drawn where the raster has nothing:" << stray_at;
  EXPECT_EQ(lost, 0) << "not drawn where the raster draws:" << lost_at;
}

// A text's ink lies in its cells: from its first cell's left edge to its last
// cell's right edge, rows y to y + 8 (descenders), give or take a pixel.
TEST_F(Renderers, CairoTextsKeepTheScreenFontsCells) {
  graphics::Drawing one_text = graphics::drawing();
  one_text.items.erase(std::remove_if(one_text.items.begin(), one_text.items.end(),
                                      [](const graphics::Primitive& p) {
                                        return p.shape != graphics::Shape::Text ||
                                               p.text != "Symbols & line types <all ten>";
                                      }),
                       one_text.items.end());
  ASSERT_EQ(one_text.items.size(), 1u);
  const graphics::Text t = one_text.texts()[0];
  const graphics::Canvas drawn = graphics::render(one_text, 640, 480);
  int left = 640, right = -1, top = 480, bottom = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (drawn.at(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  const int cells = static_cast<int>(t.text.size());
  EXPECT_GE(left, t.x - 1);
  EXPECT_LE(left, t.x + 2) << "the first character starts in its cell";
  EXPECT_LE(right, t.x + 8 * cells);
  EXPECT_GE(right, t.x + 8 * cells - 4) << "the last character ends in its cell: an 8-pixel advance";
  EXPECT_GE(top, t.y - 1);
  EXPECT_LE(bottom, t.y + 9);
}

}  // namespace
