// Page sizes as typed, and the layout of a drawing on a page: proportions
// kept and centred, texts and lines scaled with the page but not below what
// reads in print, unless asked.
#include "platform/graphics/page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Page, SizesAsTyped) {
  const struct {
    const char* text;
    double width, height;  // 0: refused
    bool physical;
  } cases[] = {
      {"1920x1440", 1920, 1440, false},
      {"8.5cmx6.4cm", 8.5 * 72 / 2.54, 6.4 * 72 / 2.54, true},
      {"85mmx64mm", 85 * 72 / 25.4, 64 * 72 / 25.4, true},
      {"3.5inx2.5in", 252, 180, true},
      {"240ptx180pt", 240, 180, true},
      {"8.5cmx64mm", 8.5 * 72 / 2.54, 64 * 72 / 25.4, true},  // units may differ
      {"8.5cmx640", 0, 0, false},                             // one with a unit, one without
      {"1920", 0, 0, false},
      {"x1440", 0, 0, false},
      {"0x480", 0, 0, false},
      {"-640x480", 0, 0, false},
      {"640x480px", 0, 0, false},
      {"640 x 480", 0, 0, false},
      {"infx480", 0, 0, false},
      {"1e308inx1in", 0, 0, false},  // beyond a double in points
      // Pages PDF holds, and none that the documents would write as 0pt or
      // whose texts and lines would outgrow their numbers
      {"200inx0.01pt", 14400, 0.01, true},
      {"201inx1in", 0, 0, false},
      {"0.001ptx0.001pt", 0, 0, false},
      {"1e6cmx1e6cm", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<graphics::Size> s = graphics::parse_size(c.text);
    ASSERT_EQ(s.has_value(), c.width > 0);
    if (!s) continue;
    EXPECT_NEAR(s->width, c.width, 1e-9);
    EXPECT_NEAR(s->height, c.height, 1e-9);
    EXPECT_EQ(s->physical, c.physical);
  }
  EXPECT_EQ(graphics::parse_points("7.5"), 7.5);
  EXPECT_EQ(graphics::parse_points("14400"), 14400);
  // 1e300 wrote font-size="--92233720368547758.0" into the SVG
  for (const char* bad : {"0", "-1", "8pt", "", "nan", "1e300", "14401", "0.001"})
    EXPECT_FALSE(graphics::parse_points(bad)) << bad;
}

const graphics::Font COURIER{12, 0.6, 0.63, 0.16};

graphics::Drawing screen() {
  graphics::Drawing d;
  d.width = 640;
  d.height = 480;
  return d;
}

// Everything in points as a reader of the document meets it.
struct Seen {
  double font, line, advance;
};
Seen seen(const graphics::Layout& l, double em_advance) {
  return {l.font * l.scale, l.line * l.scale, (em_advance * l.font + l.spacing) * l.scale};
}

TEST(Page, TextsAndLinesScaleWithThePageButStayReadable) {
  const double cm = 72 / 2.54;
  const struct {
    const char* what;
    graphics::Page page;
    double font, line;  // in points
  } cases[] = {
      {"no size: as today", {}, 12, 1},
      {"twice the size", {1280, 960, 0, 0}, 24, 2},
      {"a journal's column", {8.5 * cm, 6.4 * cm, 0, 0}, 6, 0.5},
      {"asked for", {8.5 * cm, 6.4 * cm, 8, 0.3}, 8, 0.3},
      {"asked for on today's page", {0, 0, 9, 2}, 9, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const graphics::Layout l = graphics::layout(screen(), c.page, 1, COURIER);
    const Seen s = seen(l, 0.6);
    // Sizes are rounded up to what the writers write, two decimals of a unit.
    EXPECT_GE(s.font, c.font - 1e-9);
    EXPECT_LT(s.font, c.font + 0.01 * l.scale);
    EXPECT_GE(s.line, c.line - 1e-9);
    EXPECT_LT(s.line, c.line + 0.01 * l.scale);
    // Each character keeps the 8-pixel cell of the screen font.
    EXPECT_NEAR(s.advance, 8 * l.scale, 1e-9);
  }
  const graphics::Layout today = graphics::layout(screen(), {}, 1, COURIER);
  EXPECT_EQ(today.font, 12);
  EXPECT_EQ(today.line, 1);
}

TEST(Page, TheDrawingKeepsItsProportionsAndIsCentred) {
  const graphics::Layout wide = graphics::layout(screen(), {1000, 480, 0, 0}, 1, COURIER);
  EXPECT_EQ(wide.scale, 1);
  EXPECT_EQ(wide.left, 180);
  EXPECT_EQ(wide.top, 0);
  const graphics::Layout tall = graphics::layout(screen(), {320, 480, 0, 0}, 1, COURIER);
  EXPECT_EQ(tall.scale, 0.5);
  EXPECT_EQ(tall.left, 0);
  EXPECT_EQ(tall.top, 120);
  EXPECT_EQ(tall.width, 320);
  EXPECT_EQ(tall.height, 480);
}

}  // namespace

namespace {

// The screen's texts below the frame, 10 rows apart (tick numbers, the axis
// label, the title), drawn twice as tall: each gets a line of its own.
TEST(Page, TallerTextsGetLinesOfTheirOwn) {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  line(65, 15, 65, 445);
  line(65, 445, 639, 445);
  outtextxy(100, 449, "10.00");
  outtextxy(300, 460, "time (min)");
  outtextxy(300, 470, "Cooling of a cup of tea");
  closegraph();
  const graphics::Drawing& d = graphics::drawing();
  const double above = 14, below = 4;  // a text 18 rows tall instead of 8
  const graphics::Drawing out = graphics::fitted(d, above, below);
  std::vector<double> baselines, frame;
  for (const graphics::Primitive& p : out.items) {
    if (p.shape == graphics::Shape::Text) baselines.push_back(out.points(p)[1] + 7);
    if (p.shape == graphics::Shape::Line) frame.push_back(out.points(p)[3]);
  }
  ASSERT_EQ(baselines.size(), 3u);
  EXPECT_LE(baselines[2] + below, 480);
  for (size_t i = 1; i < 3; ++i) EXPECT_GE(baselines[i] - baselines[i - 1], above + below) << i;
  // The frame shrinks to make room, and ends above the first line's texts.
  EXPECT_LT(frame[1], 445);
  EXPECT_LE(frame[1], baselines[0] - above);
  EXPECT_NEAR(out.points(out.items[0])[1], 15, 0.5);
}

}  // namespace
