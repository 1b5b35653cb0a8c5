// The vector renderer: lines and their patterns land on the exact raster's
// pixels (at its size and doubled), texts are a real font at least as wide
// as asked, and the documents are SVG and PDF.
#include "platform/graphics/vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/graphics/graphics.h"

namespace {

void start() {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
}

// Horizontal and vertical lines in each direction and style, and a filled
// square: the shapes whose pixels cairo and the raster agree on exactly.
const graphics::Drawing& straight_lines() {
  static const graphics::Drawing drawing = [] {
    start();
    const unsigned patterns[] = {0xFFFF, 0xFFF0, 0xFF88, 0xFF9C, 0xFCCC, 0x0F0F, 0x8001};
    int y = 20;
    for (unsigned pattern : patterns) {
      setlinestyle(USERBIT_LINE, pattern, NORM_WIDTH);
      line(10, y, 300, y);
      line(600, y + 10, 310, y + 10);
      line(20 + y, 300, 20 + y, 460);
      line(25 + y, 460, 25 + y, 300);
      y += 30;
    }
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    line(400, 300, 600, 300);
    setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
    line(400, 320, 600, 320);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    const int square[] = {503, 403, 497, 403, 497, 397, 503, 397, 503, 403};
    fillpoly(5, square);
    closegraph();
    return graphics::drawing();
  }();
  return drawing;
}

TEST(Vector, StraightLinesAndPatternsLandOnTheExactPixels) {
  const graphics::Drawing& d = straight_lines();
  const graphics::Canvas exact = graphics::rasterize(d);
  for (int times : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << times);
    const graphics::Canvas out = graphics::render(d, 640 * times, 480 * times);
    ASSERT_EQ(out.width, 640 * times);
    int wrong = 0;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        if ((out.at(x, y) != 0) != (exact.at(x / times, y / times) != 0) && wrong++ < 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << int{out.at(x, y)};
    EXPECT_EQ(wrong, 0);
  }
}

// The columns that hold lit pixels in rows y0..y1.
std::pair<int, int> lit_columns(const graphics::Canvas& c, int y0, int y1) {
  int first = c.width, last = -1;
  for (int y = y0; y <= y1; ++y)
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y)) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

TEST(Vector, TextsAreSmoothedAndAtLeastTheWidthAsked) {
  start();
  outtextxy(80, 200, "MMMMMMMMMM");
  outtextxy(600, 300, "0123456789");  // runs off the right edge: moved back
  closegraph();
  struct Case {
    int width, height, min_advance;
  };
  for (const Case& c : {Case{480, 312, 6}, Case{480, 312, 0}, Case{1280, 960, 0}, Case{640, 384, 8}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.min_advance);
    const graphics::Canvas out = graphics::render(graphics::drawing(), c.width, c.height, c.min_advance);
    const double sx = c.width / 640.0;
    const auto [first, last] = lit_columns(out, 0, out.height * 280 / 480);
    const int wide = last - first + 1;
    if (c.min_advance > 0) {
      EXPECT_GE(wide, 10 * c.min_advance - c.min_advance / 2);
    }
    EXPECT_LE(wide, 80 * sx + 1) << "never wider than the drawing's 8 x 8 cells";
    EXPECT_NEAR(first, 81 * sx, 2) << "where the screen font's first column is";
    const auto [first2, last2] = lit_columns(out, out.height * 290 / 480, out.height - 1);
    EXPECT_LT(last2, c.width);
    EXPECT_GT(last2, c.width - 8 * sx) << "moved back to end at the right edge";
    EXPECT_GT(first2, 0);
    const long grey =
        std::count(out.pixels.begin(), out.pixels.end(), 7) + std::count(out.pixels.begin(), out.pixels.end(), 8);
    EXPECT_GT(grey, 0) << "smoothed";
    EXPECT_TRUE(std::all_of(out.pixels.begin(), out.pixels.end(), [](uint8_t v) {
      return v == 0 || v == 7 || v == 8 || v == 15;
    })) << "white on black leaves only greys";
  }
}

// Ten texts 12 rows apart, in a font taller than that on the target: each
// still stands in rows of its own, in order, none over the next.
TEST(Vector, TextsTooCloseForTheFontMoveApart) {
  start();
  line(0, 0, 639, 0);
  for (int k = 0; k < 10; ++k) outtextxy(300, 100 + 12 * k, "MMMMMMMM");
  closegraph();
  const graphics::Canvas out = graphics::render(graphics::drawing(), 480, 312, 6);
  int bands = 0;
  bool inside = false;
  for (int y = 1; y < out.height; ++y) {
    bool any = false;
    for (int x = 225; x < 225 + 48; ++x) any = any || out.at(x, y) != 0;
    bands += any && !inside;
    inside = any;
  }
  EXPECT_EQ(bands, 10);
}

TEST(Vector, NothingOfNoSize) { EXPECT_EQ(graphics::render(graphics::Drawing{}, 10, 10).width, 0); }

}  // namespace
