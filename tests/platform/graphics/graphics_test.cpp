// The graphics library: start and detection, line styles, the rasterizer's
// shapes and clipping, and text in the 8 x 8 font, read back from the canvas.
#include "platform/graphics/graphics.h"
#include "support/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/font8x8.h"

namespace {

// Gives each test an open, blank canvas. The canvas, the simulated adapter and the registration
// switch belong to the library and not to the fixture object, so they would outlast a test;
// TearDown puts the last two back, or a simulated failure would spoil the start of the next test.
class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override {
    closegraph();
    graphics::reset_detection();
    graphics::simulate_register_failure(false);
  }
  // Tests also call this midway to get a blank canvas, without closing first. Reading graphresult
  // resets it, so no old code is left for the test to find. The assertion returns from this
  // function alone: in SetUp a failure keeps the test body from running, but a test that calls it
  // midway goes on.
  static void start() {
    int driver = DETECT, mode = 1;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), grOk);
  }
};

TEST_F(Graphics, StartsBlackWithWhiteDrawingAndKeepsThePictureAfterClose) {
  const graphics::Canvas& c = graphics::canvas();
  EXPECT_TRUE(graphics::active());
  EXPECT_EQ(c.width, 640);
  EXPECT_EQ(c.height, 480);
  EXPECT_EQ(canvas::lit_count(), 0);
  // A line whose two ends coincide still lights its one pixel, which makes it a handy way to set a
  // single point.
  line(3, 4, 3, 4);
  EXPECT_EQ(c.at(3, 4), 15);
  closegraph();
  EXPECT_FALSE(graphics::active());
  EXPECT_EQ(c.at(3, 4), 15);
  line(5, 5, 6, 6);  // not active: ignored
  EXPECT_EQ(canvas::lit_count(), 1);
  // The ignored line has left its error code behind; the first read returns it and the second
  // finds it cleared.
  EXPECT_EQ(graphresult(), grNoInitGraph);
  EXPECT_EQ(graphresult(), grOk);  // reading resets it
}

TEST_F(Graphics, DetectionReportsEachAdapterAndMode) {
  struct Case {
    int driver, mode, width, height;
  };
  // The size depends on adapter and mode together: mode 0 is 320 x 200 on CGA, 640 x 200 on EGA
  // and 720 x 348 on HERCMONO.
  const Case cases[] = {
      {VGA, 2, 640, 480},     {MCGA, 5, 640, 480},     {CGA, 0, 320, 200},     {CGA, 3, 320, 200},
      {MCGA, 0, 320, 200},    {MCGA, 3, 320, 200},     {CGA, 4, 640, 200},     {MCGA, 4, 640, 200},
      {EGA, 0, 640, 200},     {EGA64, 0, 640, 200},    {EGAMONO, 0, 640, 200}, {VGA, 0, 640, 200},
      {EGA, 1, 640, 350},     {EGA64, 1, 640, 350},    {EGAMONO, 1, 640, 350}, {VGA, 1, 640, 350},
      {EGAMONO, 3, 640, 350}, {HERCMONO, 0, 720, 348}, {IBM8514, 0, 640, 480}, {PC3270, 0, 720, 350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
    graphics::simulate_detection(c.driver, c.mode);
    // The mode of 1 going in must not survive: with DETECT, both variables are overwritten by what
    // was detected.
    int driver = DETECT, mode = 1;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_TRUE(graphics::active());
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(graphics::canvas().width, c.width);
    EXPECT_EQ(graphics::canvas().height, c.height);
    // The line overshoots both sides, so the count equals the width only if clipping keeps columns
    // 0 to width - 1 and the row height - 1 exists. On HERCMONO that is 720 pixels in row 347.
    line(-10, c.height - 1, 10000, c.height - 1);  // the last row is on the canvas
    EXPECT_EQ(canvas::lit_count(), c.width);
    closegraph();
  }
}

TEST_F(Graphics, FailedStartLeavesGraphicsInactive) {
  // SetUp has already started graphics, so it must be closed here; otherwise an inactive state
  // afterwards would not come from a start that never succeeded.
  closegraph();
  graphics::simulate_detection(0, 0, grNotDetected);
  int driver = DETECT, mode = 1;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grNotDetected);
  // A failed start is reported twice, through graphresult and by the error code written over the
  // caller's driver variable.
  EXPECT_EQ(driver, grNotDetected);
  EXPECT_FALSE(graphics::active());
  EXPECT_STREQ(grapherrormsg(grNotDetected), "Graphics hardware not detected");
  EXPECT_STREQ(grapherrormsg(grFileNotFound), "Device driver file not found");
  EXPECT_STREQ(grapherrormsg(-999), "Unknown graphics error");
}

// The result is a number at or above zero on success and a negative one on failure. The switch
// stays on until TearDown turns it off.
TEST_F(Graphics, RegistrationSucceedsUnlessSwitchedToFail) {
  EXPECT_GE(registerbgidriver(EGAVGA_driver), 0);
  EXPECT_GE(registerbgidriver(CGA_driver), 0);
  graphics::simulate_register_failure(true);
  EXPECT_LT(registerbgidriver(EGAVGA_driver), 0);
  EXPECT_LT(registerbgidriver(CGA_driver), 0);
}

TEST_F(Graphics, LineStylesLightThePatternBitsMostSignificantFirst) {
  struct Case {
    int style;
    unsigned pattern;
    const char* pixels;  // 32 pixels of line (0, y) - (31, y)
  };
  // Pixel k of a line takes bit 15 - k % 16, so 32 pixels show the pattern twice: 0x0001 lights
  // pixels 15 and 31. The built-in styles ignore the pattern argument, as the zeros beside them
  // show; it counts for USERBIT_LINE.
  const Case cases[] = {
      {SOLID_LINE, 0x0000, "################################"},
      {DOTTED_LINE, 0x0000, "##..##..##..##..##..##..##..##.."},
      {CENTER_LINE, 0x0000, "########...##...########...##..."},
      {DASHED_LINE, 0x0000, "#####...#####...#####...#####..."},
      {USERBIT_LINE, 0xFFF0, "############....############...."},
      {USERBIT_LINE, 0xFF88, "#########...#...#########...#..."},
      {USERBIT_LINE, 0xFF9C, "#########..###..#########..###.."},
      {USERBIT_LINE, 0xFCCC, "######..##..##..######..##..##.."},
      {USERBIT_LINE, 0x0001, "...............#...............#"},
      {USERBIT_LINE, 0x0000, "................................"},
  };
  int y = 0;
  for (const Case& c : cases) {
    setlinestyle(c.style, c.pattern, NORM_WIDTH);
    line(0, y, 31, y);
    std::string row = canvas::picture(0, y, 32, 1);
    // The picture ends each row with a newline, which the expected strings do not have.
    row.pop_back();
    EXPECT_EQ(row, c.pixels) << "style " << c.style << " pattern " << std::hex << c.pattern;
    y += 2;
  }
}

// Along a polyline the pattern runs on: the corner pixel is bit 5, so the
// second line's dash comes after its first three pixels.
TEST_F(Graphics, PatternRestartsAtEveryLineAndRunsOnAlongAPolyline) {
  // With 0xF000 the first four pixels of a line are lit. The second line begins at column 6 and
  // lights 6 to 9; had the pattern run on from the first line, its opening pixels would be dark.
  setlinestyle(USERBIT_LINE, 0xF000, NORM_WIDTH);
  line(0, 0, 5, 0);
  line(6, 0, 11, 0);
  line(20, 5, 20, 0);  // vertical, drawn upwards: the pattern starts at y = 5
  // Bits 0 to 3 and 8 to 11 are lit. The corner at y = 8 is the dark bit 5, so going down, bits 6
  // and 7 are dark too and bits 8 to 10 light y = 11 to 13, where the line ends.
  setlinestyle(USERBIT_LINE, 0xF0F0, NORM_WIDTH);
  int poly[] = {0, 8, 5, 8, 5, 13};
  drawpoly(3, poly);
  EXPECT_EQ(canvas::picture(0, 0, 21, 14),
            "####..####...........\n"
            ".....................\n"
            "....................#\n"
            "....................#\n"
            "....................#\n"
            "....................#\n"
            ".....................\n"
            ".....................\n"
            "####.................\n"
            ".....................\n"
            ".....................\n"
            ".....#...............\n"
            ".....#...............\n"
            ".....#...............\n");
}

// By length: a polyline of a diagonal and a straight line, 4 + 4 steps of
// 5.66 + 4 pixels, has bits of 1.21 pixels. The diagonal's pixels take bits
// 0, 1, 2, 4, 5 (by steps the fourth would be bit 3, which is lit), the
// straight line's 5, 6, 6, 7, 8.
TEST_F(Graphics, APolylinesPatternRunsByLength) {
  setlinestyle(USERBIT_LINE, 0xF580, NORM_WIDTH);  // bits 0 to 3, 5, 7 and 8 lit
  int poly[] = {0, 0, 4, 4, 8, 4};
  drawpoly(3, poly);
  // The last row follows from length over 1.21, rounded: the corner at 5.66 gives 4.69, bit 5,
  // lit; the next two pixels give 5.5 and 6.3, both the dark bit 6; the last two give bits 7 and
  // 8, lit.
  EXPECT_EQ(canvas::picture(0, 0, 9, 5),
            "#........\n"
            ".#.......\n"
            "..#......\n"
            ".........\n"
            "....#..##\n");
}

TEST_F(Graphics, LinesFollowBresenhamInEveryDirection) {
  line(0, 0, 9, 3);
  line(9, 5, 0, 8);
  line(12, 0, 14, 8);
  // The first line climbs one row in three columns, so its runs are 2, 3, 3 and 2 pixels long, and
  // the second, drawn from right to left, is its mirror image. The steep third line has one pixel
  // per row; at y = 2 and y = 6 it lies midway between two columns and takes the one further
  // along.
  EXPECT_EQ(canvas::picture(0, 0, 15, 9),
            "##..........#..\n"
            "..###.......#..\n"
            ".....###.....#.\n"
            "........##...#.\n"
            ".............#.\n"
            "........##...#.\n"
            ".....###......#\n"
            "..###.........#\n"
            "##............#\n");
}

// The width is added across the line and not along it: the horizontal one grows to rows 0 to 2 but
// still spans columns 1 to 6, the vertical one grows to columns 8 to 10.
TEST_F(Graphics, ThickLinesAreThreePixelsAcross) {
  setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
  line(1, 1, 6, 1);
  line(9, 0, 9, 2);
  EXPECT_EQ(canvas::picture(0, 0, 11, 3),
            ".######.###\n"
            ".######.###\n"
            ".######.###\n");
}

TEST_F(Graphics, FarOutsideCoordinatesAreClippedSafely) {
  struct Case {
    int x1, y1, x2, y2, lit;
  };
  // The distance from INT_MIN to INT_MAX does not fit in an int, so plain int differences would
  // overflow here. The lit counts follow from the canvas: a row has 640 pixels, a column 480, and
  // the diagonal x = y leaves at the bottom after 480.
  const Case cases[] = {
      {INT_MIN, 10, INT_MAX, 10, 640},            // the whole row
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 480},  // the diagonal x = y
      {-32767, -32767, 32767, 32767, 480},
      {-100000, -5, -1, -5, 0},
      {700, 0, 90000, 479, 0},
      {5, INT_MIN, 5, INT_MAX, 480},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    // The new start blanks the canvas, so each count belongs to one line alone.
    start();
    line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(canvas::lit_count(), c.lit) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
  start();
  circle(INT_MAX, INT_MIN, INT_MAX);
  // The centre is on the canvas, but the outline is so far out that no pixel of it shows. The
  // filled ellipse of the same centre and radius further down covers the whole canvas instead.
  circle(320, 240, INT_MAX);
  circle(INT_MIN, INT_MIN, 5);
  fillellipse(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  outtextxy(INT_MAX, INT_MIN, "far");
  outtextxy(INT_MIN, INT_MAX, "far");
  EXPECT_EQ(canvas::lit_count(), 0);
  fillellipse(320, 240, INT_MAX, INT_MAX);
  EXPECT_EQ(canvas::lit_count(), 640 * 480);
  start();
  const int huge[] = {INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MIN};
  fillpoly(5, huge);
  EXPECT_EQ(canvas::lit_count(), 640 * 480);
}

// What is drawn while clipping is on shows only inside the rectangle, both
// edges included, and the pattern keeps its phase through the cut; what is
// drawn after clip_off, or after a new start, is whole again.
TEST_F(Graphics, ClippedPrimitivesShowOnlyInsideTheRectangle) {
  // The rectangle is given by its corners and holds columns 10 to 30 and rows 20 to 40.
  graphics::clip_to(10, 20, 30, 40);
  setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
  line(0, 30, 50, 30);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  // The disc is centred on the lower right corner of the rectangle and the letter's cell, columns
  // 26 to 33 and rows 16 to 23, lies across the upper right one, so both are cut on two sides.
  fillellipse(30, 40, 4, 4);
  outtextxy(26, 16, "A");
  graphics::clip_off();
  line(0, 100, 50, 100);
  // Dashes are 5 lit and 3 dark pixels counted from x = 0. Column 10 is the third pixel of its
  // dash, so three lit ones remain at the cut; a pattern restarted at the edge would show five.
  EXPECT_EQ(canvas::row(30, 0, 40), std::string(10, '.') + "###...#####...#####.." + std::string(10, '.'));
  int outside = 0;
  // Row 100 is left out because its line was drawn after clipping had been turned off.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) outside += y != 100 && canvas::lit(x, y) && (x < 10 || x > 30 || y < 20 || y > 40);
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(canvas::lit(30, 40));  // the disc's quarter inside
  EXPECT_EQ(canvas::row(100, 0, 50), std::string(51, '#'));
  // Clipping is recorded with each item, so rasterizing the recording afresh, when clipping is
  // already off, must still give the pixels of the canvas.
  EXPECT_TRUE(graphics::drawing().items[0].clipped);
  EXPECT_FALSE(graphics::drawing().items.back().clipped);
  EXPECT_EQ(graphics::rasterize(graphics::drawing()).pixels, graphics::canvas().pixels);
  start();
  line(0, 30, 50, 30);
  EXPECT_EQ(canvas::row(30, 0, 50), std::string(51, '#'));
}

// A radius r spans 2r + 1 pixels: the circle of radius 4 about column 16 covers columns 12 to 20,
// and the ellipse with radii 2 and 4 is 5 wide and 9 high. The square stays hollow since drawpoly
// draws the outline alone.
TEST_F(Graphics, PolygonsCirclesAndEllipsesHaveTheirExtents) {
  const int square[] = {8, 8, 2, 8, 2, 2, 8, 2, 8, 8};
  drawpoly(5, square);
  circle(16, 5, 4);
  const int triangle[] = {28, 1, 23, 9, 33, 9, 28, 1};
  fillpoly(4, triangle);
  fillellipse(40, 5, 4, 4);
  fillellipse(50, 5, 2, 4);
  EXPECT_EQ(canvas::picture(0, 0, 54, 11),
            "......................................................\n"
            "...............###..........#..........###.......###..\n"
            "..#######....##...##.......###.......#######.....###..\n"
            "..#.....#....#.....#.......###.......#######....#####.\n"
            "..#.....#...#.......#.....#####.....#########...#####.\n"
            "..#.....#...#.......#....#######....#########...#####.\n"
            "..#.....#...#.......#....#######....#########...#####.\n"
            "..#.....#....#.....#....#########....#######....#####.\n"
            "..#######....##...##....#########....#######.....###..\n"
            "...............###.....###########.....###.......###..\n"
            "......................................................\n");
}

TEST_F(Graphics, FilledPolygonOutlineUsesTheLineStyle) {
  // A user pattern of zero lights nothing, which separates the fill from the outline. The fill
  // reaches the right edge, column 6, but stops at row 3; the bottom edge, row 4, appears once the
  // solid outline is drawn.
  setlinestyle(USERBIT_LINE, 0x0000, NORM_WIDTH);  // outline invisible: the fill alone
  const int box[] = {0, 0, 6, 0, 6, 4, 0, 4};
  fillpoly(4, box);  // closed by the library
  EXPECT_EQ(canvas::picture(0, 0, 8, 6),
            "#######.\n"
            "#######.\n"
            "#######.\n"
            "#######.\n"
            "........\n"
            "........\n");
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  fillpoly(4, box);
  EXPECT_EQ(canvas::picture(0, 4, 8, 1), "#######.\n");
}

TEST_F(Graphics, TextIsRecordedAndDrawnEightPixelsPerCharacter) {
  outtextxy(100, 50, "Hi!");
  // Starting at x = -3, the four characters end at column 28: the first one loses its three left
  // columns and the text is still recorded whole.
  outtextxy(-3, 470, "edge");
  ASSERT_EQ(graphics::drawing().texts().size(), 2u);
  EXPECT_EQ(graphics::drawing().texts()[0].x, 100);
  EXPECT_EQ(graphics::drawing().texts()[0].y, 50);
  EXPECT_EQ(graphics::drawing().texts()[0].text, "Hi!");
  EXPECT_EQ(graphics::drawing().texts()[1].text, "edge");
  for (int k = 0; k < 3; ++k) {
    const uint8_t* g = graphics::font8x8::glyph(static_cast<unsigned char>("Hi!"[k]));
    // A glyph is eight bytes, one per row from the top, and the highest bit is the leftmost pixel.
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        EXPECT_EQ(graphics::canvas().at(100 + 8 * k + c, 50 + r) != 0, ((g[r] >> (7 - c)) & 1) != 0);
  }
  int lit_in_cells = 0;
  for (int y = 50; y < 58; ++y)
    for (int x = 100; x < 124; ++x) lit_in_cells += graphics::canvas().at(x, y) != 0;
  int lit_edge = 0;
  for (int y = 470; y < 478; ++y)
    for (int x = 0; x < 29; ++x) lit_edge += graphics::canvas().at(x, y) != 0;
  // The sum of the two text areas equals the count of the whole canvas, so no pixel was lit
  // outside the cells.
  EXPECT_EQ(canvas::lit_count(), lit_in_cells + lit_edge);
  EXPECT_GT(lit_edge, 0);
  EXPECT_EQ(canvas::picture(100, 50, 24, 8),
            ".#...#.....#.......#....\n"
            ".#...#.............#....\n"
            ".#...#....##.......#....\n"
            ".#####.....#.......#....\n"
            ".#...#.....#.......#....\n"
            ".#...#.....#............\n"
            ".#...#....###......#....\n"
            "........................\n");
}

// The double forms record their fractions; the raster rounds each position
// once (halves upwards), so they light the pixels that the integer calls at
// the rounded positions light, and whole numbers draw just what those do.
TEST_F(Graphics, FractionalPositionsAreRecordedAndRoundedOnceByTheRaster) {
  // The lambdas capture nothing and so convert to plain function pointers. Each pair is expected
  // to light the same pixels.
  struct Case {
    const char* what;
    void (*fractional)();
    void (*whole)();
  };
  const Case cases[] = {
      {"line", [] { graphics::line(10.4, 20.6, 30.5, 20.5); }, [] { line(10, 21, 31, 21); }},
      {"negative halves", [] { graphics::line(-0.5, 3.5, 4.49, -2.5); }, [] { line(0, 4, 4, -2); }},
      {"polyline",
       [] {
         const double v[] = {1.2, 1.7, 9.5, 1.7, 9.5, 8.45};
         graphics::drawpoly(3, v);
       },
       [] {
         const int v[] = {1, 2, 10, 2, 10, 8};
         drawpoly(3, v);
       }},
      {"polygon",
       [] {
         const double v[] = {20.4, 20.4, 30.6, 20.4, 25.5, 28.2, 20.4, 20.4};
         graphics::fillpoly(4, v);
       },
       [] {
         const int v[] = {20, 20, 31, 20, 26, 28, 20, 20};
         fillpoly(4, v);
       }},
      {"circle", [] { graphics::circle(40.6, 40.4, 4.2); }, [] { circle(41, 40, 4); }},
      {"disc", [] { graphics::fillellipse(60.5, 40.5, 3.5, 2.4); }, [] { fillellipse(61, 41, 4, 2); }},
      {"text", [] { graphics::outtextxy(100.25, 50.75, "Hi"); }, [] { outtextxy(100, 51, "Hi"); }},
      {"whole numbers", [] { graphics::line(5.0, 5.0, 25.0, 12.0); }, [] { line(5, 5, 25, 12); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    // The integer form is drawn first and its picture kept, then the fractional form is drawn on a
    // blank canvas and compared with it.
    c.whole();
    const std::string whole = canvas::picture(0, 0, 120, 60);
    start();
    c.fractional();
    EXPECT_EQ(canvas::picture(0, 0, 120, 60), whole);
    EXPECT_EQ(graphics::rasterize(graphics::drawing()).pixels, graphics::canvas().pixels);
  }
  start();
  graphics::line(10.4, 20.6, 30.5, 20.5);
  graphics::outtextxy(100.25, 50.75, "Hi");
  // Far values are cut to the range -32767 to 32767 when they are recorded, so the recording does
  // not hold 1e9. This is the third item, hence index 2 below.
  graphics::line(1e9, -1e9, 0.5, 0.5);  // held to 16 bits
  const graphics::Drawing& d = graphics::drawing();
  // Coordinates lie in one flat list in drawing order: four numbers of the line, then two of the
  // text.
  EXPECT_EQ(std::vector<double>(d.coords.begin(), d.coords.begin() + 6),
            (std::vector<double>{10.4, 20.6, 30.5, 20.5, 100.25, 50.75}));
  EXPECT_EQ(d.points(d.items[2])[0], 32767.0);
  EXPECT_EQ(d.points(d.items[2])[1], -32767.0);
  // The texts are handed out at rounded positions, 100.25 as 100 and 50.75 as 51, although the
  // coordinate list keeps the fractions.
  EXPECT_EQ(d.texts()[0].x, 100);
  EXPECT_EQ(d.texts()[0].y, 51);
}

TEST(Font, EveryPrintableGlyphIsDistinctAndLeavesSpacing) {
  std::set<std::vector<uint8_t>> seen;
  for (int c = 32; c <= 126; ++c) {
    const uint8_t* g = graphics::font8x8::glyph(static_cast<unsigned char>(c));
    std::vector<uint8_t> rows(g, g + 8);
    // The second member of insert's result is false when the same eight rows are already in the
    // set.
    EXPECT_TRUE(seen.insert(rows).second) << "glyph of '" << static_cast<char>(c) << "' repeats another";
    uint8_t any = 0;
    for (uint8_t r : rows) any |= r;
    // 0x83 is binary 10000011, that is columns 0, 6 and 7 with the highest bit on the left. Glyphs
    // keep to columns 1 to 5, which leaves three blank columns between neighbours in a text.
    EXPECT_EQ(any & 0x83, 0) << "glyph of '" << static_cast<char>(c) << "' touches columns 0, 6 or 7";
    EXPECT_EQ(any != 0, c != ' ') << "glyph of '" << static_cast<char>(c) << "'";
  }
  // These are addresses: a character without a glyph gets the very same table entry as character
  // 7.
  EXPECT_EQ(graphics::font8x8::glyph(U'\x7f'), graphics::font8x8::glyph(7));  // no glyph: the box
}

// The code page's characters have glyphs of their own, none the box and no
// two alike; the Greek mu and the ohm sign share theirs with the micro sign
// and the capital omega; characters beyond the code page get the box.
TEST(Font, TheCodePagesCharactersHaveGlyphs) {
  const std::u32string page =
      U"\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb\u00e8\u00ef\u00ee\u00ec\u00c4"
      U"\u00c5\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5"
      U"\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00bf\u00bd\u00bc\u00a1\u00ab\u00bb\u2591\u2502\u2554"
      U"\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5"
      U"\u2261\u00b1\u2265\u2264\u00f7\u2248\u00b0\u221a\u00b2\u25a0";
  const uint8_t* box = graphics::font8x8::glyph(7);
  // Holds addresses, so it shows that no two characters of the page share an entry. The eight
  // bytes themselves are compared with the box further down, so a copy of the box at another
  // address would be caught too.
  std::set<const uint8_t*> seen;
  for (char32_t c : page) {
    const uint8_t* g = graphics::font8x8::glyph(c);
    EXPECT_NE(g, box) << static_cast<uint32_t>(c);
    EXPECT_TRUE(seen.insert(g).second) << static_cast<uint32_t>(c);
    EXPECT_NE(std::vector<uint8_t>(g, g + 8), std::vector<uint8_t>(box, box + 8)) << static_cast<uint32_t>(c);
  }
  EXPECT_EQ(graphics::font8x8::glyph(U'\u03bc'), graphics::font8x8::glyph(U'\u00b5'));
  EXPECT_EQ(graphics::font8x8::glyph(U'\u2126'), graphics::font8x8::glyph(U'\u03a9'));
  // Among these are a Greek letter and an accent whose relatives do have glyphs, so being near a
  // character of the page is not enough. A combining accent on its own, with no letter before it,
  // is the box as well.
  for (char32_t c : {U'\u03bb', U'\u20ac', U'\u2014', U'\u0394', U'\u6e29', U'\U0001F4C8', U'\u0301'})
    EXPECT_EQ(graphics::font8x8::glyph(c), box) << static_cast<uint32_t>(c);
}

// A text is UTF-8, one cell a character: "é" written as one character, as
// "e" and a combining accent, and as the Latin-1 byte all draw the glyph of
// é in one cell, so the text after it stays in its place; a character the
// font lacks is one box, whatever its length in bytes.
TEST_F(Graphics, TextIsOneCellPerCharacter) {
  // The spellings before the x take 2, 3 and 1 bytes, so a drawing that advanced by bytes would
  // put the x in three different places.
  const char* spellings[] = {"\xc3\xa9x", "e\xcc\x81x", "\xe9x"};
  for (int k = 0; k < 3; ++k) outtextxy(0, 10 * k, spellings[k]);
  outtextxy(0, 40, "\xce\xbbx");          // lambda
  outtextxy(0, 50, "\xf0\x9f\x93\x88x");  // a chart, four bytes
  const std::string e_acute =
      "....#...\n"
      "...#....\n"
      "..###...\n"
      ".#...#..\n"
      ".#####..\n"
      ".#......\n"
      "..###...\n"
      "........\n";
  // The x of the first spelling is the reference for the other rows, both the accented ones and
  // those with a box.
  const std::string x = canvas::picture(8, 0, 8, 8);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(canvas::picture(0, 10 * k, 8, 8), e_acute) << spellings[k];
    EXPECT_EQ(canvas::picture(8, 10 * k, 8, 8), x) << spellings[k];
  }
  const std::string box = canvas::picture(0, 40, 8, 8);
  // The lambda has two bytes and the chart four, yet the pictures must be equal, one box in one
  // cell.
  EXPECT_EQ(box, canvas::picture(0, 50, 8, 8));
  EXPECT_EQ(box,
            "........\n"
            ".#####..\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#####..\n"
            "........\n");
  EXPECT_EQ(canvas::picture(8, 40, 8, 8), x);
  EXPECT_EQ(canvas::picture(8, 50, 8, 8), x);
  std::string blank;
  for (int r = 0; r < 8; ++r) blank += "........\n";
  EXPECT_EQ(canvas::picture(16, 50, 8, 8), blank);  // nothing more: two characters, two cells
}

}  // namespace
