// The row map: even scaling while the texts fit, lines of their own for the
// texts above and below the shapes when they do not, in their order.
#include "platform/graphics/rowmap.h"

#include <gtest/gtest.h>

#include "support/canvas.h"

namespace {

// The plot's frame with a y label above it and three text lines below.
const graphics::Drawing& framed() {
  static const graphics::Drawing drawing = [] {
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    canvas::draw_frame();
    outtextxy(0, 0, "y label");
    outtextxy(0, 12, " 100.00");  // reaches into the frame from above
    outtextxy(0, 226, " 50.00");
    outtextxy(149, 449, " 20.00");
    outtextxy(347, 460, "x label");
    outtextxy(345, 470, "title");
    closegraph();
    return graphics::drawing();
  }();
  return drawing;
}

TEST(RowMap, ScalesEvenlyWhileTheTextsFit) {
  struct Case {
    double height, up, down;
  };
  // The plot at its own size with texts as tall as its 8 x 8 cells, and twice
  // that; a drawing without texts outside its shapes at any size.
  for (const Case& c : {Case{480, 3.8, 5.8}, Case{960, 7.6, 11.6}}) {
    const graphics::RowMap map(framed(), c.height, {c.up, c.down});
    for (double y : {0.0, 4.0, 15.5, 230.0, 445.5, 453.0, 474.0, 480.0})
      EXPECT_DOUBLE_EQ(map(y), y * c.height / 480) << y;
  }
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  line(0, 100, 639, 300);
  outtextxy(10, 200, "inside");
  closegraph();
  const graphics::RowMap map(graphics::drawing(), 100, {2, 2});
  EXPECT_DOUBLE_EQ(map(240), 50);
  EXPECT_DOUBLE_EQ(map(-48), -10) << "beyond the drawing at the same slope";
}

TEST(RowMap, TextLinesBeyondTheShapesGetRowsOfTheirOwnInOrder) {
  // 25 character rows of 4 dots, a text one row high.
  const graphics::RowMap map(framed(), 100, {2, 2});
  auto row = [&](double y) { return static_cast<int>(map(y)) / 4; };
  EXPECT_EQ(row(graphics::text_middle(0)), 0) << "y label";
  EXPECT_EQ(row(graphics::text_middle(12)), 1) << "top y number";
  EXPECT_EQ(row(15.5), 1) << "frame top, beside the number";
  EXPECT_EQ(row(445.5), 21) << "frame bottom, above the x numbers";
  EXPECT_EQ(row(graphics::text_middle(449)), 22);
  EXPECT_EQ(row(graphics::text_middle(460)), 23);
  EXPECT_EQ(row(graphics::text_middle(470)), 24) << "the title below the x label";
  double last = map(-10);
  for (double y = -9; y <= 490; y += 1) {
    EXPECT_GT(map(y), last) << y;
    last = map(y);
  }
}

}  // namespace
