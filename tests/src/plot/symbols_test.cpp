// The screen symbols as drawn on the canvas: shape, extent and centring.
#include "src/plot/symbols.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/graphics.h"
#include "support/canvas.h"

namespace {

// The centre lies far enough inside the canvas that the window of around(), 94 to 106 both ways,
// is never cut. Row 6 and column 6 of a picture, counted from 0, are the centre pixel.
constexpr int CX = 100, CY = 100;

// The canvas around (CX, CY), from -6 to +6 in x and y, one text row per
// pixel row: '#' lit, '.' dark.
std::string around() { return canvas::picture(CX - 6, CY - 6, 13, 13); }

// initgraph takes both arguments by pointer and may write the driver and mode it chose, hence the
// locals. It also clears the canvas, which is what the tests call it for between two symbols.
void fresh() {
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
}

// Each test gets a newly opened canvas and closes it again, so neither pixels nor a line style set
// by one test reach the next.
class Symbols : public ::testing::Test {
 protected:
  // Detection is reset before the canvas is opened, since fresh() asks for DETECT. If graphics do
  // not come up, the fatal assertion keeps the test body from running, while TearDown still runs.
  void SetUp() override {
    graphics::reset_detection();
    fresh();
    ASSERT_TRUE(graphics::active());
  }
  void TearDown() override { closegraph(); }
};

// The picture has the form that around() returns: 13 rows of 13 characters, each row ended by a
// newline, the last one too. A missing newline makes the comparison fail.
struct Shape {
  int code;
  const char* picture;
};

// Offsets from the centre can be read off the pictures. The square fills columns 3 to 9, so -3 to
// +3. The triangle reaches 5 to each side and 4 up and down. The pentagon is not centred in
// height: rows 1 to 10 are -5 to +4. Codes 6 to 9 fill the outlines of 1 to 4, but 10 is not 5
// filled in: it narrows sooner, to 5 pixels at the base instead of 7.
const Shape kShapes[] = {
    {1,  // hollow square, 7 x 7
     ".............\n"
     ".............\n"
     ".............\n"
     "...#######...\n"
     "...#.....#...\n"
     "...#.....#...\n"
     "...#.....#...\n"
     "...#.....#...\n"
     "...#.....#...\n"
     "...#######...\n"
     ".............\n"
     ".............\n"
     ".............\n"},
    {2,  // hollow circle, radius 4
     ".............\n"
     ".............\n"
     ".....###.....\n"
     "...##...##...\n"
     "...#.....#...\n"
     "..#.......#..\n"
     "..#.......#..\n"
     "..#.......#..\n"
     "...#.....#...\n"
     "...##...##...\n"
     ".....###.....\n"
     ".............\n"
     ".............\n"},
    {3,  // hollow diamond, 9 x 9
     ".............\n"
     ".............\n"
     "......#......\n"
     ".....#.#.....\n"
     "....#...#....\n"
     "...#.....#...\n"
     "..#.......#..\n"
     "...#.....#...\n"
     "....#...#....\n"
     ".....#.#.....\n"
     "......#......\n"
     ".............\n"
     ".............\n"},
    {4,  // hollow triangle, 11 wide, 9 high
     ".............\n"
     ".............\n"
     "......#......\n"
     ".....#.#.....\n"
     ".....#.#.....\n"
     "....#...#....\n"
     "...#.....#...\n"
     "...#.....#...\n"
     "..#.......#..\n"
     "..#.......#..\n"
     ".###########.\n"
     ".............\n"
     ".............\n"},
    {5,  // hollow pentagon, 9 wide, 7 at the base, 10 high
     ".............\n"
     "......#......\n"
     ".....#.#.....\n"
     "....#...#....\n"
     "...#.....#...\n"
     "..#.......#..\n"
     "..#.......#..\n"
     "..#.......#..\n"
     "...#.....#...\n"
     "...#.....#...\n"
     "...#######...\n"
     ".............\n"
     ".............\n"},
    {6,  // filled square
     ".............\n"
     ".............\n"
     ".............\n"
     "...#######...\n"
     "...#######...\n"
     "...#######...\n"
     "...#######...\n"
     "...#######...\n"
     "...#######...\n"
     "...#######...\n"
     ".............\n"
     ".............\n"
     ".............\n"},
    {7,  // filled circle
     ".............\n"
     ".............\n"
     ".....###.....\n"
     "...#######...\n"
     "...#######...\n"
     "..#########..\n"
     "..#########..\n"
     "..#########..\n"
     "...#######...\n"
     "...#######...\n"
     ".....###.....\n"
     ".............\n"
     ".............\n"},
    {8,  // filled diamond
     ".............\n"
     ".............\n"
     "......#......\n"
     ".....###.....\n"
     "....#####....\n"
     "...#######...\n"
     "..#########..\n"
     "...#######...\n"
     "....#####....\n"
     ".....###.....\n"
     "......#......\n"
     ".............\n"
     ".............\n"},
    {9,  // filled triangle
     ".............\n"
     ".............\n"
     "......#......\n"
     ".....###.....\n"
     ".....###.....\n"
     "....#####....\n"
     "...#######...\n"
     "...#######...\n"
     "..#########..\n"
     "..#########..\n"
     ".###########.\n"
     ".............\n"
     ".............\n"},
    {10,  // filled pentagon, 5 at the base
     ".............\n"
     "......#......\n"
     ".....###.....\n"
     "....#####....\n"
     "...#######...\n"
     "..#########..\n"
     "..#########..\n"
     "...#######...\n"
     "...#######...\n"
     "....#####....\n"
     "....#####....\n"
     ".............\n"
     ".............\n"},
};

TEST_F(Symbols, EveryCodeHasItsShapeAndExtent) {
  for (const Shape& s : kShapes) {
    // Without a new canvas the previous symbol would stay under this one, and a hollow shape could
    // not be told from leftovers.
    fresh();
    screensym(CX, CY, s.code);
    EXPECT_EQ(around(), s.picture) << "code " << s.code;
  }
}

// 0 and 11 are the nearest codes on either side of the valid range. The canvas is not cleared
// between codes and the whole of it is counted, so a pixel lit anywhere fails this code and those
// after it.
TEST_F(Symbols, CodesOutsideOneToTenDrawNothing) {
  for (int code : {0, -1, 11, 255, -32768}) {
    screensym(CX, CY, code);
    EXPECT_EQ(canvas::lit_count(), 0) << "code " << code;
  }
}

TEST_F(Symbols, OutlinesTakeTheCurrentLineStyle) {
  // The outline is one polyline, so the dots run on around the corners.
  setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
  // Followed clockwise from the top left corner, the 24 pixels of the outline run two lit, two
  // dark. The top side ends on a dark corner, the right side goes on with one more dark pixel and
  // then two lit. Had the pattern started afresh at that corner, the corner would be lit. As 24 is
  // a multiple of 4, the pattern also closes without a break.
  screensym(CX, CY, 1);
  EXPECT_EQ(around(),
            ".............\n"
            ".............\n"
            ".............\n"
            "...##..##....\n"
            ".............\n"
            ".........#...\n"
            "...#.....#...\n"
            "...#.........\n"
            ".............\n"
            "....##..##...\n"
            ".............\n"
            ".............\n"
            ".............\n");
}

TEST_F(Symbols, SymbolsAtTheCanvasEdgeAreCut) {
  screensym(0, 0, 7);       // only the lower right quarter shows
  screensym(639, 479, 10);  // only the upper left part shows
  // This square reaches only 3 pixels from its centre, so it lies wholly off the canvas on both
  // axes.
  screensym(-100, 30000, 6);
  EXPECT_EQ(graphics::canvas().at(0, 0), 15);
  // The filled circle reaches 4 to the right on its centre row, so (4, 0) is its outermost pixel
  // there.
  EXPECT_EQ(graphics::canvas().at(4, 0), 15);
  // The tip of the pentagon is 5 above its centre: 479 - 5 = 474, in the last column.
  EXPECT_EQ(graphics::canvas().at(639, 474), 15);
  EXPECT_GT(canvas::lit_count(), 0);
}

}  // namespace
