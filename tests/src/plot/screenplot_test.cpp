// The screen plot: layout arithmetic (ticks, labels, mapping, legend), modes,
// line styles, line type 2's dots, the reduced layouts, every detection
// branch, refusals, and whole plots compared with golden images.
#include "src/plot/screenplot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/png.h"
#include "src/workspace.h"
#include "support/canvas.h"
#include "support/golden.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

// Records what the user would see at each key read.
struct Capture : console::Presenter {
  std::vector<std::string> text_screens;    // the text screen, at text key reads
  std::vector<std::string> under_graphics;  // the text model, at graphics key reads
  void show_text(const console::Screen&) override { text_screens.push_back(console::screen_text()); }
  void show_graphics() override { under_graphics.push_back(console::screen_text()); }
};

// Every text written, one "x,y 'text'" line each, in the order of writing.
std::string texts() {
  std::string out;
  for (const graphics::Text& t : graphics::drawing().texts())
    out += std::to_string(t.x) + "," + std::to_string(t.y) + " '" + t.text + "'\n";
  return out;
}

int texts_at_y(int y) {
  int count = 0;
  for (const graphics::Text& t : graphics::drawing().texts()) count += t.y == y;
  return count;
}

// The text written at (x, y), as the drawing holds it.
const graphics::Primitive* text_at(int x, int y) {
  const graphics::Drawing& d = graphics::drawing();
  for (const graphics::Primitive& p : d.items)
    if (p.shape == graphics::Shape::Text && d.points(p)[0] == x && d.points(p)[1] == y) return &p;
  return nullptr;
}

// Columns of row y (x0..x1) that are lit.
std::vector<int> lit_columns(int y, int x0, int x1) {
  std::vector<int> out;
  for (int x = x0; x <= x1; ++x)
    if (canvas::lit(x, y)) out.push_back(x);
  return out;
}

std::vector<int> lit_rows(int x, int y0, int y1) {
  std::vector<int> out;
  for (int y = y0; y <= y1; ++y)
    if (canvas::lit(x, y)) out.push_back(y);
  return out;
}

// The column of x = v on the axis 0..12.
int axis_column(int v) { return static_cast<int>(std::floor(65 + 574.0 * v / 12 + 0.5)); }

void setpoints(int n, std::initializer_list<std::pair<float, float>> points) {
  int i = 0;
  for (const auto& [px, py] : points) {
    ++i;
    support::xat(ws, i, n) = px;
    support::yat(ws, i, n) = py;
  }
  support::setcount(ws, n, i);
}

void style(int n, int linetype, int mode, char ps) {
  ws.pf[n][2] = static_cast<int16_t>(linetype);
  ws.pf[n][3] = static_cast<int16_t>(mode);
  ws.ps[n] = ps;
}

class ScreenPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics::reset_detection();
    graphics::simulate_register_failure(false);
    harness::start("<Esc>");
    initialize();
  }
  void TearDown() override {
    graphics::reset_detection();
    graphics::simulate_register_failure(false);
    console::set_presenter(nullptr);
  }
  // Runs the plot and checks that it took its one key and left graphics mode.
  void plot() {
    screenplot();
    EXPECT_EQ(harness::keys_left(), 0u);
    EXPECT_FALSE(graphics::active());
  }
};

// ---- Layout of the default axes (0..100, intervals 20) -----------------------

// Both limits are ticks with labels; the label of 100 would cross the page's
// right edge and is moved inside; texts are centred on 350 by their cells.
TEST_F(ScreenPlot, DefaultAxesFrameTicksLabelsAndTexts) {
  plot();
  EXPECT_EQ(texts(),
            "35,449 ' 0.00'\n"
            "150,449 ' 20.00'\n"
            "265,449 ' 40.00'\n"
            "379,449 ' 60.00'\n"
            "494,449 ' 80.00'\n"
            "584,449 ' 100.00'\n"
            "0,440 ' 0.00'\n"
            "0,354 ' 20.00'\n"
            "0,268 ' 40.00'\n"
            "0,182 ' 60.00'\n"
            "0,96 ' 80.00'\n"
            "0,10 ' 100.00'\n"
            "0,0 'ylabel'\n"
            "326,460 'xlabel'\n"
            "306,470 'empty title'\n");
  // x ticks, 5 pixels up from the bottom edge and down from the top edge, at
  // the nearest pixels of 179.8, 294.6, 409.4 and 524.2; those of 0 and 100
  // lie on the frame's edges.
  const std::vector<int> xticks{180, 295, 409, 524};
  EXPECT_EQ(lit_columns(444, 66, 638), xticks);
  EXPECT_EQ(lit_columns(440, 66, 638), xticks);
  EXPECT_EQ(lit_columns(439, 66, 638), std::vector<int>{});
  EXPECT_EQ(lit_columns(16, 66, 638), xticks);
  EXPECT_EQ(lit_columns(20, 66, 638), xticks);
  EXPECT_EQ(lit_columns(21, 66, 638), std::vector<int>{});
  // y ticks at 359, 273, 187, 101 and 15 (on the top edge), in from both edges.
  const std::vector<int> yticks{101, 187, 273, 359};
  EXPECT_EQ(lit_rows(66, 16, 444), yticks);
  EXPECT_EQ(lit_rows(70, 16, 444), yticks);
  EXPECT_EQ(lit_rows(71, 16, 444), std::vector<int>{});
  EXPECT_EQ(lit_rows(638, 16, 444), yticks);
  EXPECT_EQ(lit_rows(634, 16, 444), yticks);
  EXPECT_EQ(lit_rows(633, 16, 444), std::vector<int>{});
  // The frame (65, 15)-(639, 445) and nothing else inside it.
  EXPECT_EQ(lit_rows(65, 15, 445).size(), 431u);
  EXPECT_EQ(lit_rows(639, 15, 445).size(), 431u);
  EXPECT_EQ(lit_columns(15, 65, 639).size(), 575u);
  EXPECT_EQ(lit_columns(445, 65, 639).size(), 575u);
  EXPECT_EQ(lit_columns(230, 71, 633), std::vector<int>{});
}

TEST_F(ScreenPlot, PointsMapToPixelsAndCharactersCentreOnThem) {
  setpoints(0, {{0, 0}, {25, 25}, {75, 75}});
  style(0, 1, 1, 'x');
  plot();
  // Characters are written 4 pixels up and left of the point, at the
  // nearest pixel: (25, 25) lies at (208.5, 337.5), (75, 75) at (495.5, 122.5).
  EXPECT_NE(text_at(65 - 4, 445 - 4), nullptr);
  EXPECT_NE(text_at(209 - 4, 338 - 4), nullptr);
  EXPECT_NE(text_at(496 - 4, 123 - 4), nullptr);
  // Legend at (85, 95) in data units: pixel (552.9, 36.5); its text 20 further right.
  ASSERT_NE(text_at(553, 37), nullptr);
  EXPECT_EQ(text_at(553, 37)->text, "x");
  ASSERT_NE(text_at(573, 37), nullptr);
  EXPECT_EQ(text_at(573, 37)->text, "empty");
}

TEST_F(ScreenPlot, LegendPlacement) {
  struct Case {
    float lx, ly;
    int horiz, vert;
  };
  const Case cases[] = {
      {85, 95, 553, 37},    // inside
      {150, 50, 524, 37},   // outside: the default corner
      {100, 100, 580, 15},  // on the limits counts as inside; moved left so that the text ends on the page
      {0, 0, 65, 445},     {-0.01f, 50, 524, 37}, {50, 100.01f, 524, 37}, {std::nanf(""), 50, 524, 37},
  };
  for (const Case& c : cases) {
    harness::start("<Esc>");
    initialize();
    setpoints(0, {{50, 50}});
    style(0, 1, 1, 'x');
    strcpy(ws.plbl[0], "label");
    ws.legpos[0] = c.lx;
    ws.legpos[1] = c.ly;
    plot();
    const graphics::Primitive* label = text_at(c.horiz + 20, c.vert);
    ASSERT_NE(label, nullptr) << "legend at " << c.lx << "," << c.ly << "\n" << texts();
    EXPECT_EQ(label->text, "label");
  }
}

TEST_F(ScreenPlot, TitleAndAxisLabelsAreCentredOn350ByTheirCells) {
  struct Case {
    const char* title;
    const char* xlabel;
    int title_x, xlabel_x;
  };
  const Case cases[] = {
      {"0123456789", "x", 310, 346},
      {"", "", 350, 350},
      {"abc", "abcd", 338, 334},
      {"0123456789012345678901234567890123456789012345678", "y", 154, 346},  // 49 cells: 154 to 546
      {"温度 (°C)", "時間", 322, 342},                                       // characters, not bytes
  };
  for (const Case& c : cases) {
    harness::start("<Esc>");
    initialize();
    strcpy(ws.title, c.title);
    strcpy(ws.xlabel, c.xlabel);
    strcpy(ws.ylabel, "up");
    plot();
    ASSERT_NE(text_at(c.title_x, 470), nullptr) << c.title << "\n" << texts();
    EXPECT_EQ(text_at(c.title_x, 470)->text, c.title);
    ASSERT_NE(text_at(c.xlabel_x, 460), nullptr) << c.xlabel << "\n" << texts();
    EXPECT_EQ(text_at(c.xlabel_x, 460)->text, c.xlabel);
    ASSERT_NE(text_at(0, 0), nullptr);
    EXPECT_EQ(text_at(0, 0)->text, "up");
  }
}

TEST_F(ScreenPlot, ReversedLimitsMirrorTheDataAndDropTheTicks) {
  ws.xmin = 100;
  ws.xmax = 0;
  setpoints(0, {{25, 50}});
  style(0, 1, 1, 'x');
  plot();
  EXPECT_EQ(texts_at_y(449), 0);                  // no x labels
  EXPECT_EQ(texts_at_y(354), 1);                  // the y axis is unchanged
  EXPECT_NE(text_at(496 - 4, 230 - 4), nullptr);  // x = 25 lands where 75 would
  EXPECT_NE(text_at(524, 37), nullptr);           // the legend goes to its default place

  // With a negative interval the reversed axis has ticks again, counting down.
  harness::start("<Esc>");
  initialize();
  ws.ymin = 100;
  ws.ymax = 0;
  ws.yint = -20;
  setpoints(0, {{50, 25}});
  style(0, 1, 1, 'x');
  plot();
  EXPECT_NE(text_at(352 - 4, 123 - 4), nullptr);
  const char* labels[] = {" 100.00", " 80.00", " 60.00", " 40.00", " 20.00", " 0.00"};
  const int rows[] = {440, 354, 268, 182, 96, 10};
  for (int k = 0; k < 6; ++k) {
    ASSERT_NE(text_at(0, rows[k]), nullptr) << texts();
    EXPECT_EQ(text_at(0, rows[k])->text, labels[k]);
  }
  EXPECT_NE(text_at(524, 37), nullptr);
}

TEST_F(ScreenPlot, IntervalsThatGiveNoTicks) {
  struct Case {
    float xint;
    int labels;
  };
  const Case cases[] = {
      {150, 1},  // larger than the span: the minimum alone
      {-20, 0},  // negative on an increasing axis
      {std::numeric_limits<float>::infinity(), 0},
      {std::nanf(""), 0},
      {100, 2},     // exactly the span: both limits
      {1e-30f, 0},  // far too many to tell apart: none
  };
  for (const Case& c : cases) {
    harness::start("<Esc>");
    initialize();
    ws.xint = c.xint;
    plot();
    EXPECT_EQ(texts_at_y(449), c.labels) << "interval " << c.xint;
    EXPECT_EQ(texts_at_y(354), 1) << "interval " << c.xint;
  }
}

// ---- Data sets: points, modes, legend -----------------------------------------

TEST_F(ScreenPlot, OnePointAndEmptyDataSets) {
  setpoints(0, {{50, 50}});  // marker and legend, no line
  style(0, 1, 4, 's');
  support::setcount(ws, 1, 0);  // nothing at all, its legend row stays free
  setpoints(2, {{10, 10}, {30, 10}});
  style(2, 1, 2, 'o');
  strcpy(ws.plbl[1], "not shown");
  plot();
  // Hollow square around (352, 230), solid, and no segment leaving it.
  EXPECT_EQ(canvas::row(227, 345, 359), "....#######....");
  EXPECT_EQ(canvas::row(230, 345, 359), "....#.....#....");
  // Legend rows 36 (set 0) and 60 (set 2); row 48 belongs to the empty set 1.
  EXPECT_NE(text_at(573, 37), nullptr);
  EXPECT_EQ(text_at(573, 49), nullptr);
  EXPECT_NE(text_at(573, 61), nullptr);
  EXPECT_EQ(text_at(553, 61)->text, "o");
  EXPECT_EQ(canvas::row(38, 552, 562), "..#######..");  // set 0's symbol at (557, 41)
}

// Two points (10, 50) and (90, 50): pixels (122, 230) and (582, 230).
TEST_F(ScreenPlot, EveryModeDrawsItsMarkersSegmentsAndLegend) {
  enum Marker { NONE, CHARACTER, SYMBOL };
  enum Legend { TEXT, LEGEND_SYMBOL, LEGEND_LINE };
  struct Case {
    int mode;
    Marker marker;
    bool segment;
    Legend legend;
    const char* legend_text;
  };
  const Case cases[] = {
      {1, CHARACTER, false, TEXT, "q"},           {2, CHARACTER, true, TEXT, "q"},
      {3, SYMBOL, false, LEGEND_SYMBOL, nullptr}, {4, SYMBOL, true, LEGEND_SYMBOL, nullptr},
      {5, NONE, true, LEGEND_LINE, nullptr},      {6, NONE, true, LEGEND_LINE, nullptr},
      {0, NONE, true, TEXT, " 100.00"},  // the last y tick label is what tickstr holds
      {-3, NONE, true, TEXT, " 100.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    harness::start("<Esc>");
    initialize();
    setpoints(0, {{10, 50}, {90, 50}});
    style(0, 1, c.mode, 'q');
    plot();
    bool chars = text_at(118, 226) && text_at(578, 226);
    EXPECT_EQ(chars, c.marker == CHARACTER);
    if (c.marker != CHARACTER) {
      EXPECT_EQ(canvas::lit(122, 233), c.marker == SYMBOL);  // bottom row of the filled square
      EXPECT_EQ(canvas::lit(582, 233), c.marker == SYMBOL);
    }
    EXPECT_EQ(canvas::lit(350, 230), c.segment);
    if (c.legend != TEXT) {
      EXPECT_EQ(canvas::lit(557, 44), c.legend == LEGEND_SYMBOL);
    }
    EXPECT_EQ(canvas::lit(550, 41), c.legend == LEGEND_LINE);
    const graphics::Primitive* legend = text_at(553, 37);
    EXPECT_EQ(legend != nullptr, c.legend == TEXT);
    if (legend && c.legend_text) {
      EXPECT_EQ(legend->text, c.legend_text);
    }
    EXPECT_NE(text_at(573, 37), nullptr);
  }
}

TEST_F(ScreenPlot, CharacterModesWriteAnyCharacter) {
  setpoints(0, {{10, 50}, {90, 50}});
  style(0, 1, 2, '*');
  setpoints(1, {{10, 10}});
  style(1, 1, 1, 's');  // a symbol letter is just a character in these modes
  plot();
  EXPECT_EQ(text_at(118, 226)->text, "*");
  EXPECT_EQ(text_at(553, 37)->text, "*");
  EXPECT_EQ(text_at(553, 49)->text, "s");
}

TEST_F(ScreenPlot, LetterOutsideTheSymbolTableKeepsThePreviousSymbol) {
  setpoints(0, {{10, 50}});
  style(0, 1, 3, 'z');  // nothing set yet: nothing drawn
  setpoints(1, {{50, 50}});
  style(1, 1, 3, 'q');
  setpoints(2, {{90, 50}});
  style(2, 1, 3, 'z');  // keeps the filled square of data set 1
  plot();
  EXPECT_EQ(canvas::row(230, 117, 127), "...........");
  EXPECT_EQ(canvas::row(230, 347, 357), "..#######..");
  EXPECT_EQ(canvas::row(230, 577, 587), "..#######..");
  EXPECT_EQ(canvas::row(41, 552, 562), "...........");  // legend of set 0
  EXPECT_EQ(canvas::row(65, 552, 562), "..#######..");  // legend of set 2
}

// ---- Line styles ----------------------------------------------------------------

TEST_F(ScreenPlot, LineTypesGiveTheirPatterns) {
  struct Case {
    int linetype;
    const char* pattern;  // the first 16 pixels of the segment, from its first point
  };
  const Case cases[] = {
      {1, "################"}, {3, "##..##..##..##.."},  // dotted
      {4, "#####...#####..."},                           // dashed
      {5, "############...."},                           // 0xFFF0
      {6, "#########...#..."},                           // 0xFF88
      {7, "#########..###.."},                           // 0xFF9C
      {8, "######..##..##.."},                           // 0xFCCC
      {0, "################"}, {9, "################"}, {-1, "################"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line type " + std::to_string(c.linetype));
    harness::start("<Esc>");
    initialize();
    setpoints(0, {{10, 50}, {90, 50}});
    style(0, c.linetype, 5, 's');
    plot();
    EXPECT_EQ(canvas::row(230, 122, 137), c.pattern);
    EXPECT_EQ(canvas::row(230, 138, 153), c.pattern);
    // The legend line (548..561, 41) is drawn in the same style.
    EXPECT_EQ(canvas::row(41, 548, 561), std::string(c.pattern).substr(0, 14));
  }
}

// Symbols are drawn solid whatever the data set's line, legend included;
// the line runs in one pattern under them, and the legend line of mode 5
// takes the data set's style.
TEST_F(ScreenPlot, SymbolsAreSolidOverTheDataSetsLine) {
  for (int mode : {3, 4}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    harness::start("<Esc>");
    initialize();
    setpoints(0, {{10, 50}, {50, 50}, {90, 50}});
    style(0, 3, mode, 's');
    plot();
    EXPECT_EQ(canvas::row(227, 119, 125), "#######");  // top edges of the hollow squares
    EXPECT_EQ(canvas::row(227, 349, 355), "#######");
    EXPECT_EQ(canvas::row(227, 579, 585), "#######");
    EXPECT_EQ(canvas::row(38, 554, 560), "#######");  // the legend's
  }
  // The dotted line (2 on, 2 off) from (122, 230) through (352, 230) to
  // (582, 230): its pattern goes on past the middle point, 230 steps on,
  // rather than starting again there.
  EXPECT_EQ(canvas::row(230, 126, 133), "##..##..");
  EXPECT_EQ(canvas::row(230, 356, 363), "..##..##");
}

// Line type 2 draws a "." at every point and no line, and leaves the data
// set's style as it was, so a later plot or file finds it unchanged.
TEST_F(ScreenPlot, LineTypeTwoDrawsDotsAndKeepsTheStyle) {
  setpoints(0, {{10, 50}, {90, 50}});
  style(0, 2, 4, 's');
  style(5, 2, 3, 'c');
  for (int view = 0; view < 2; ++view) {
    const auto kept = ws;
    harness::start("<Esc>");  // a key for this view; the workspace stays
    ws = kept;
    plot();
    EXPECT_EQ(text_at(118, 226)->text, ".");
    EXPECT_EQ(text_at(578, 226)->text, ".");
    EXPECT_EQ(text_at(553, 37)->text, ".");
    EXPECT_FALSE(canvas::lit(350, 230));  // no segments
    EXPECT_FALSE(canvas::lit(122, 233));  // no square
    EXPECT_EQ(ws.ps[0], 's');
    EXPECT_EQ(ws.pf[0][3], 4);
    EXPECT_EQ(ws.pf[0][2], 2);
    EXPECT_EQ(ws.ps[5], 'c');
    EXPECT_EQ(ws.pf[5][3], 3);
  }
  EXPECT_EQ(ws.nds, 10);
}

// ---- Points that cannot be placed ---------------------------------------------

TEST_F(ScreenPlot, NonFinitePointsAreSkipped) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  setpoints(0, {{10, 50}, {nan, 50}, {90, 50}, {50, -inf}});
  style(0, 1, 2, 'x');
  plot();
  EXPECT_EQ(canvas::row(230, 130, 570), std::string(441, '.'));  // no segment to or from them
  EXPECT_NE(text_at(118, 226), nullptr);
  EXPECT_NE(text_at(578, 226), nullptr);
  int markers = 0;
  for (const graphics::Text& t : graphics::drawing().texts()) markers += t.text == "x";
  EXPECT_EQ(markers, 3);  // two points and the legend
}

TEST_F(ScreenPlot, FarPointsAreHeldToTheSixteenBitRange) {
  setpoints(0, {{50, 50}, {3e38f, 50}, {3e38f, -3e38f}, {-3e38f, 3e38f}});
  style(0, 1, 4, 's');
  setpoints(1, {{40000, 50}});
  style(1, 1, 1, 'x');
  plot();
  EXPECT_EQ(canvas::row(230, 360, 639), std::string(280, '#'));  // towards x = 32767
  ASSERT_NE(text_at(32767 - 4, 230 - 4), nullptr);
  EXPECT_EQ(text_at(32767 - 4, 230 - 4)->text, "x");
}

// ---- Reduced layouts and detection ----------------------------------------------

TEST_F(ScreenPlot, DetectedModesChooseTheirFrame) {
  struct Case {
    int driver, mode;
    int width, height;
    int pxmin, pxmax, pymin, pymax;
    bool full;
  };
  const Case cases[] = {
      {VGA, 2, 640, 480, 65, 639, 15, 445, true},     {MCGA, 5, 640, 480, 65, 639, 15, 445, true},
      {CGA, 0, 320, 200, 2, 318, 2, 198, false},      {CGA, 3, 320, 200, 2, 318, 2, 198, false},
      {MCGA, 1, 320, 200, 2, 318, 2, 198, false},     {CGA, 4, 640, 200, 15, 639, 2, 198, false},
      {MCGA, 4, 640, 200, 15, 639, 2, 198, false},    {EGA, 0, 640, 200, 15, 639, 2, 198, false},
      {EGAMONO, 0, 640, 200, 15, 639, 2, 198, false}, {VGA, 0, 640, 200, 15, 639, 2, 198, false},
      {EGA, 1, 640, 350, 15, 639, 5, 345, false},     {EGA64, 1, 640, 350, 15, 639, 5, 345, false},
      {EGAMONO, 1, 640, 350, 15, 639, 5, 345, false}, {EGAMONO, 3, 640, 350, 15, 639, 5, 345, false},
      {VGA, 1, 640, 350, 15, 639, 5, 345, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("driver " + std::to_string(c.driver) + " mode " + std::to_string(c.mode));
    harness::start("<Esc>");
    initialize();
    graphics::simulate_detection(c.driver, c.mode);
    plot();
    EXPECT_EQ(graphics::canvas().width, c.width);
    EXPECT_EQ(graphics::canvas().height, c.height);
    EXPECT_TRUE(canvas::lit(c.pxmin, c.pymin));
    EXPECT_TRUE(canvas::lit(c.pxmax, c.pymax));
    EXPECT_TRUE(canvas::lit(c.pxmin, (c.pymin + c.pymax) / 2));
    EXPECT_TRUE(canvas::lit((c.pxmin + c.pxmax) / 2, c.pymin));
    EXPECT_FALSE(canvas::lit(c.pxmin - 1, c.pymin + 10));
    EXPECT_FALSE(canvas::lit(c.pxmin + 10, c.pymax + 1));
    EXPECT_EQ(graphics::drawing().texts().empty(), !c.full);
  }
}

// 640 x 350: only the frame (15, 5)-(639, 345) and solid polylines.
TEST_F(ScreenPlot, ReducedLayoutDrawsFrameAndPlainPolylines) {
  graphics::simulate_detection(EGA, 1);
  setpoints(0, {{0, 0}, {50, 50}, {100, 50}});
  style(0, 5, 4, 's');
  setpoints(1, {{50, 20}});
  style(1, 2, 1, 'x');
  plot();
  EXPECT_TRUE(graphics::drawing().texts().empty());
  // (0, 0) -> (15, 345), (50, 50) -> (327, 175), (100, 50) -> (639, 175).
  EXPECT_EQ(canvas::row(175, 327, 639), std::string(313, '#'));  // solid, no pattern
  EXPECT_EQ(canvas::row(172, 320, 340), std::string(21, '.'));   // no symbol
  int frame = 2 * (639 - 15 + 1) + 2 * (345 - 5 - 1);
  int first = 327 - 15 + 1;                                    // x-major: one pixel per column
  int second = 639 - 327;                                      // shares (327, 175) with the first
  EXPECT_EQ(canvas::lit_count(), frame + first + second - 2);  // the ends on the frame are shared
  // The workspace is not changed.
  EXPECT_EQ(ws.ps[1], 'x');
  EXPECT_EQ(ws.pf[0][3], 4);
  EXPECT_EQ(ws.nds, 10);
}

TEST_F(ScreenPlot, UnsupportedScreensShowAMessageAndDrawNothing) {
  struct Case {
    int driver, mode;
  };
  const Case cases[] = {{HERCMONO, 0}, {IBM8514, 0}, {ATT400, 5}, {PC3270, 0}, {VGA, 3}, {EGA, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("driver " + std::to_string(c.driver) + " mode " + std::to_string(c.mode));
    harness::start("<Esc>");
    initialize();
    setpoints(0, {{10, 10}, {90, 90}});
    Capture seen;
    console::set_presenter(&seen);
    graphics::simulate_detection(c.driver, c.mode);
    plot();
    // The message is shown on the text screen, not hidden behind an empty canvas.
    EXPECT_TRUE(seen.under_graphics.empty());
    ASSERT_EQ(seen.text_screens.size(), 1u);
    EXPECT_NE(seen.text_screens[0].find("The graphics drivers in the software won't work with this screen"),
              std::string::npos);
    EXPECT_EQ(canvas::lit_count(), 0);
    EXPECT_EQ(harness::row(25).substr(0, 7), " (V)IEW");
  }
}

TEST_F(ScreenPlot, FailedGraphicsStartReturnsToTheMenuWithTheWorkKept) {
  setpoints(0, {{10, 10}, {90, 90}});
  style(0, 2, 4, 's');
  Capture seen;
  console::set_presenter(&seen);
  graphics::simulate_detection(DETECT, 0, grNotDetected);
  plot();  // returns: the program is not ended
  EXPECT_TRUE(seen.under_graphics.empty());
  ASSERT_EQ(seen.text_screens.size(), 1u);
  EXPECT_NE(seen.text_screens[0].find("initgraph error : Graphics hardware not detected."), std::string::npos)
      << seen.text_screens[0];
  EXPECT_EQ(ws.nxy(0), 2);
  EXPECT_EQ(ws.ps[0], 's');  // the plot did not run
  EXPECT_EQ(ws.pf[0][3], 4);
  EXPECT_EQ(harness::row(25).substr(0, 7), " (V)IEW");
}

TEST_F(ScreenPlot, FailedRegistrationIsReportedAndThePlotGoesOn) {
  Capture seen;
  console::set_presenter(&seen);
  graphics::simulate_register_failure(true);
  plot();
  ASSERT_EQ(seen.under_graphics.size(), 1u);
  const std::string& s = seen.under_graphics[0];
  size_t first = s.find("register bgi error");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(s.find("register bgi error", first + 1), std::string::npos);
  EXPECT_TRUE(canvas::lit(65, 15));
}

TEST_F(ScreenPlot, DegenerateAxesAreRefusedBeforeGraphics) {
  struct Case {
    int16_t xmin, xmax, ymin, ymax;
    float xint, yint;
    const char* message;
  };
  const Case cases[] = {
      {50, 50, 0, 100, 20, 20, "x axis limits are equal: nothing to plot"},
      {0, 100, -7, -7, 20, 20, "y axis limits are equal: nothing to plot"},
      {0, 100, 0, 100, 0, 20, "x axis interval is 0: nothing to plot"},
      {0, 100, 0, 100, 20, -0.0f, "y axis interval is 0: nothing to plot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    harness::start("<Esc>");
    initialize();
    ws.xmin = c.xmin;
    ws.xmax = c.xmax;
    ws.ymin = c.ymin;
    ws.ymax = c.ymax;
    ws.xint = c.xint;
    ws.yint = c.yint;
    Capture seen;
    console::set_presenter(&seen);
    plot();
    EXPECT_TRUE(seen.under_graphics.empty());
    ASSERT_EQ(seen.text_screens.size(), 1u);
    EXPECT_NE(seen.text_screens[0].find(c.message), std::string::npos) << seen.text_screens[0];
    EXPECT_EQ(harness::row(25).substr(0, 7), " (V)IEW");
  }
}

TEST_F(ScreenPlot, EndsWithOneKeyAndTheMenuFrame) {
  harness::start("ab");
  initialize();
  screenplot();
  EXPECT_EQ(harness::keys_left(), 1u);
  EXPECT_EQ(harness::previews(), 1);
  EXPECT_FALSE(graphics::active());
  EXPECT_EQ(harness::row(1), "File is : no file given");
  EXPECT_EQ(harness::row(25).substr(0, 7), " (V)IEW");
  EXPECT_EQ(ws.nds, 10);
}

// ---- Ticks at their values, nothing cut, data clipped at the frame ----------

// x from 0 to 12 by 1: each tick on the column where a point of its value is
// drawn (the nearest pixel of 65 + 574 k / 12), the old summed whole-pixel
// step put x = 10 eight pixels left of its tick.
TEST_F(ScreenPlot, EveryTickLiesWhereTheDataOfItsValueIs) {
  ws.xmax = 12;
  ws.xint = 1;
  setpoints(0, {{1, 50}, {5, 50}, {10, 50}, {11, 50}});
  style(0, 1, 3, 'q');
  plot();
  for (int k = 1; k < 12; ++k) {
    const double exact = 65 + 574.0 * k / 12;
    const std::vector<int> tick = lit_columns(444, static_cast<int>(exact) - 2, static_cast<int>(exact) + 2);
    ASSERT_EQ(tick.size(), 1u) << k;
    EXPECT_LE(std::fabs(tick[0] - exact), 0.5) << k;
  }
  for (int k : {1, 5, 10, 11}) {
    const int column = axis_column(k);
    EXPECT_TRUE(canvas::lit(column, 444)) << k;                      // its tick
    EXPECT_EQ(canvas::row(230, column - 3, column + 3), "#######");  // the filled square around its point
  }
}

// 0 to 1 by 0.1 gives eleven ticks, labelled at both ends.
TEST_F(ScreenPlot, BothLimitsOfADecimalAxisAreLabelled) {
  ws.xmax = 1;
  ws.ymax = 1;
  ws.xint = 0.1f;
  ws.yint = 0.1f;
  plot();
  EXPECT_EQ(texts_at_y(449), 11);
  ASSERT_NE(text_at(35, 449), nullptr);
  EXPECT_EQ(text_at(35, 449)->text, " 0.00");
  ASSERT_NE(text_at(600, 449), nullptr);  // moved inside the page
  EXPECT_EQ(text_at(600, 449)->text, " 1.00");
  ASSERT_NE(text_at(0, 440), nullptr);
  EXPECT_EQ(text_at(0, 440)->text, " 0.00");
  ASSERT_NE(text_at(0, 10), nullptr);
  EXPECT_EQ(text_at(0, 10)->text, " 1.00");
}

// Tick labels at magnitudes the old two-decimal labels could not show:
// distinct, each reading as its tick's value.
TEST_F(ScreenPlot, TickLabelsShowTheirValuesAtEveryMagnitude) {
  struct Case {
    double lo, hi, interval;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {1e9, 1.5e9, 1e8, {" 1e+09", "1.1e+09", "1.2e+09", "1.3e+09", "1.4e+09", "1.5e+09"}},
      {0, 5e-4, 1e-4, {" 0.00", " 1e-04", " 2e-04", " 3e-04", " 4e-04", " 5e-04"}},
      {-1.2e6, -8e5, 1e5, {"-1.2e+06", "-1.1e+06", "-1e+06", "-9e+05", "-8e+05"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels[0]);
    harness::start("<Esc>");
    initialize();
    ws.xmin = ws.ymin = c.lo;
    ws.xmax = ws.ymax = c.hi;
    ws.xint = ws.yint = c.interval;
    plot();
    std::vector<std::string> x, y;
    for (const graphics::Text& t : graphics::drawing().texts()) {
      if (t.y == 449) x.push_back(t.text);
      if (t.x == 0 && t.y > 0) y.push_back(t.text);
    }
    EXPECT_EQ(x, c.labels);
    EXPECT_EQ(y, c.labels);
  }
}

// Wide x labels close together: from the left, a label that would come
// nearer than a blank cell to the one before it, or to the last, is left
// out; both limits keep theirs.
TEST_F(ScreenPlot, XLabelsStayABlankApart) {
  ws.xmin = 1e9;
  ws.xmax = 1.0005e9;
  ws.xint = 5e4;
  plot();
  std::vector<graphics::Text> row;
  for (const graphics::Text& t : graphics::drawing().texts())
    if (t.y == 449) row.push_back(t);
  ASSERT_GE(row.size(), 2u);
  EXPECT_EQ(row.front().text, " 1e+09");
  EXPECT_EQ(row.back().text, "1.0005e+09");
  EXPECT_LT(row.size(), 11u);  // eleven ticks, not all labelled
  for (size_t k = 1; k < row.size(); ++k) {
    const std::string& text = row[k].text;
    const int start = row[k].x + 8 * static_cast<int>(text.find_first_not_of(' '));
    EXPECT_GE(start - (row[k - 1].x + 8 * static_cast<int>(row[k - 1].text.size())), 8) << text;
  }
}

// Every text inside the page: long titles and labels, wide tick labels at
// both ends of the x axis, a legend of 49 cells at the right edge.
TEST_F(ScreenPlot, NoTextCrossesThePageEdge) {
  const char* long_text = "0123456789012345678901234567890123456789012345678";
  strcpy(ws.title, long_text);
  strcpy(ws.xlabel, long_text);
  strcpy(ws.ylabel, long_text);
  ws.xmin = -2000;
  ws.xmax = 32000;
  ws.xint = 8000;
  ws.legpos[0] = 32000;
  ws.legpos[1] = 100;
  setpoints(9, {{50, 50}});
  strcpy(ws.plbl[9], long_text);
  plot();
  for (const graphics::Text& t : graphics::drawing().texts()) {
    EXPECT_GE(t.x, 0) << t.text;
    EXPECT_LE(t.x + 8 * static_cast<int>(t.text.size()), 640) << t.text;
    EXPECT_GE(t.y, 0) << t.text;
    EXPECT_LE(t.y + 8, 480) << t.text;
  }
  EXPECT_NE(text_at(640 - 8 * 7, 449), nullptr);  // " 32000." moved inside
}

// A line and symbols running out of the axes stop at the frame.
TEST_F(ScreenPlot, DataIsClippedAtTheFrame) {
  setpoints(0, {{50, 50}, {150, 50}, {50, 200}, {-40, -40}});
  style(0, 1, 4, 'q');
  setpoints(1, {{100, 70}, {0, 100}});
  style(1, 1, 3, 'l');
  plot();
  EXPECT_EQ(canvas::row(230, 640 - 1, 639), "#");  // the frame itself
  for (int x = 0; x < 640; ++x) {
    for (int y = 0; y < 480; ++y) {
      const bool frame = x >= 65 && x <= 639 && y >= 15 && y <= 445;
      if (frame) continue;
      if (!canvas::lit(x, y)) continue;
      bool text = false;
      for (const graphics::Text& t : graphics::drawing().texts())
        text = text || (x >= t.x && x < t.x + 8 * static_cast<int>(t.text.size()) && y >= t.y && y < t.y + 8);
      EXPECT_TRUE(text) << "data drawn outside the frame at " << x << "," << y;
    }
  }
  EXPECT_EQ(lit_columns(230, 353, 638).size(), 286u);  // the line to x = 150 runs on to the frame
  EXPECT_TRUE(canvas::lit(639 - 2, 101));              // the disc at (100, 70), cut at the right edge
}

// ---- Whole plots against golden images ----------------------------------------

// x 0..12 by 1 and y 0..1 by 0.1: ticks at the points of their values, both
// limits labelled, a curve that leaves the frame cut at it, and a title of 49
// cells on the page.
TEST_F(ScreenPlot, GoldenTicksAtTheirValuesAndClipping) {
  strcpy(ws.title, "a title of forty-nine cells, all of it on the pag");
  strcpy(ws.xlabel, "x from 0 to 12");
  strcpy(ws.ylabel, "y from 0 to 1");
  ws.xmax = 12;
  ws.xint = 1;
  ws.ymax = 1;
  ws.yint = 0.1f;
  for (int i = 1; i <= 13; ++i) {
    support::xat(ws, i, 0) = static_cast<float>(i - 1);
    support::yat(ws, i, 0) = static_cast<float>(i - 1) * static_cast<float>(i - 1) / 100.0f;
  }
  support::setcount(ws, 0, 13);
  style(0, 1, 4, 'd');
  strcpy(ws.plbl[0], "x^2 / 100, beyond 1 from x = 10.5 on");
  plot();
  golden::expect_canvas("plot_ticks_clipping");
}

// A parabola of 11 points and a straight line of 100 through it, as a fit leaves them.
TEST_F(ScreenPlot, GoldenDefaultsWithData) {
  strcpy(ws.title, "parabola and line");
  strcpy(ws.xlabel, "time");
  strcpy(ws.ylabel, "distance");
  for (int i = 1; i <= 11; ++i) {
    float t = static_cast<float>(i - 1) * 10.0f;
    support::xat(ws, i, 0) = t;
    support::yat(ws, i, 0) = t * t / 100.0f;
  }
  support::setcount(ws, 0, 11);
  strcpy(ws.plbl[0], "measured");
  for (int i = 1; i <= 100; ++i) {
    support::xat(ws, i, 1) = static_cast<float>(i);
    support::yat(ws, i, 1) = static_cast<float>(i) * 0.9f + 3.0f;
  }
  support::setcount(ws, 1, 100);
  ws.pf[1][3] = 5;
  strcpy(ws.plbl[1], "fitted line");
  plot();
  golden::expect_canvas("plot_defaults");
}

// Ten data sets, one per row of the legend: modes 1 to 5 and line types 1 to 8.
TEST_F(ScreenPlot, GoldenModesAndLineTypes) {
  strcpy(ws.title, "modes and line types");
  ws.xmin = -10;
  ws.xmax = 10;
  ws.xint = 2.5f;
  ws.ymin = 0;
  ws.ymax = 90;
  ws.yint = 10;
  ws.legpos[0] = -9;
  ws.legpos[1] = 88;
  const int linetype[10] = {1, 3, 4, 5, 6, 7, 8, 2, 1, 4};
  const int mode[10] = {1, 2, 3, 4, 5, 5, 5, 4, 2, 4};
  for (int n = 0; n < 10; ++n) {
    for (int i = 1; i <= 9; ++i) {
      support::xat(ws, i, n) = static_cast<float>(i) * 2.0f - 11.0f;
      support::yat(ws, i, n) = static_cast<float>(n) * 4.5f + 3.0f + static_cast<float>((i * 7) % 5);
    }
    support::setcount(ws, n, 9);
    style(n, linetype[n], mode[n], "sxdp+rie*l"[n]);
    std::snprintf(ws.plbl[n], sizeof ws.plbl[n], "line type %d mode %d", linetype[n], mode[n]);
  }
  plot();
  golden::expect_canvas("plot_modes_linetypes");
}

// Every symbol letter, hollow and filled, in its own data set.
TEST_F(ScreenPlot, GoldenSymbols) {
  strcpy(ws.title, "symbols");
  ws.legpos[0] = 2;
  ws.legpos[1] = 98;
  const char letters[] = "sctpdqlrie";
  for (int n = 0; n < 10; ++n) {
    for (int i = 1; i <= 5; ++i) {
      support::xat(ws, i, n) = 20.0f + static_cast<float>(i) * 12.0f;
      support::yat(ws, i, n) = 90.0f - static_cast<float>(n) * 9.0f - static_cast<float>(i % 2) * 3.0f;
    }
    support::setcount(ws, n, 5);
    style(n, 1, n % 2 ? 3 : 4, letters[n]);
    std::snprintf(ws.plbl[n], sizeof ws.plbl[n], "symbol %c", letters[n]);
  }
  plot();
  golden::expect_canvas("plot_symbols");
}

}  // namespace

namespace {

// The labels written at row y, left to right.
std::vector<std::string> labels_at_y(int y) {
  std::vector<std::string> out;
  for (const graphics::Text& t : graphics::drawing().texts())
    if (t.y == y) out.push_back(t.text);
  return out;
}

// A time axis is ticked on whole days (or hours) and labelled with dates (or
// times of day), on x and on y alike.
TEST_F(ScreenPlot, ATimeAxisIsLabelledWithDates) {
  using L = std::vector<std::string>;
  constexpr double JAN1 = 1704067200, DAY = 86400;
  ws.xtime = true;
  ws.xmin = JAN1;
  ws.xmax = JAN1 + 31 * DAY;
  ws.ymin = 0;
  ws.ymax = 10;
  ws.yint = 5;
  setpoints(0, {{JAN1, 1}, {JAN1 + 30 * DAY, 9}});
  style(0, 1, 1, 'x');
  plot();
  EXPECT_EQ(labels_at_y(449), (L{"2024-01-01", "2024-01-08", "2024-01-15", "2024-01-22", "2024-02-01"})) << texts();

  harness::start("<Esc>");
  initialize();
  constexpr double MAR1 = 1709251200;
  ws.ytime = true;
  ws.ymin = MAR1;
  ws.ymax = MAR1 + DAY;
  setpoints(0, {{10, MAR1}, {90, MAR1 + DAY}});
  style(0, 1, 1, 'x');
  plot();
  std::vector<std::string> left;
  for (const graphics::Text& t : graphics::drawing().texts())
    if (t.x == 0 && t.y > 0 && t.y < 449) left.push_back(t.text);
  EXPECT_EQ(left, (L{"03-01", "06:00", "12:00", "18:00", "03-02"})) << texts();
}

// Time-axis limits beyond the years 0000 to 9999 get the ticks and labels of
// a number axis.
TEST_F(ScreenPlot, ATimeAxisBeyondTheCalendarIsNumbered) {
  ws.xtime = true;
  ws.xmin = 0;
  ws.xmax = 1e39;
  ws.xint = 2e38;
  setpoints(0, {{0, 1}, {1e39, 9}});
  style(0, 1, 1, 'x');
  plot();
  EXPECT_EQ(labels_at_y(449).back(), " 1e+39") << texts();
}

}  // namespace
