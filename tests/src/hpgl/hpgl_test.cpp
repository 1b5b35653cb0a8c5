// The HP-GL plot file: its commands byte for byte, tick counts and positions,
// labels, legend, the data-set blocks of every mode, a committed golden file,
// rendering by an independent HP-GL reader (hp2xx), and failures that must
// neither claim success nor destroy an earlier file.
#include "src/hpgl/hpgl.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "src/plot/axis.h"
#include "src/plot/screenplot.h"
#include "src/workspace.h"
#include "support/child.h"
#include "support/files.h"
#include "support/golden.h"
#include "support/harness.h"
#include "support/tools.h"
#include "tests/support/points.h"

namespace {

#define ETX "\x03"

using files::crlf;
using files::entries;
using files::slurp;
using files::spit;

// The default workspace, as after start-up.
void defaults() {
  harness::start("");
  initialize();
}

// The plot file of the workspace as it stands.
std::string plot() {
  std::string path = harness::temp_dir() + "/plot.hpgl";
  EXPECT_TRUE(writehpgl(path.c_str()));
  return slurp(path);
}

std::vector<std::string> plotlines() { return files::pieces(plot()); }

// Lines that start with the prefix.
std::vector<std::string> starting(const std::vector<std::string>& all, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : all)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

const char* const WINDOW = "sc;iw1700,1900,8900,6600;";

// The lines of the data-set blocks: after the title's label, before the end;
// without the lines that clip the points to the frame (the input window
// P1-P2, user units back on, and the window's end), which ClippedToTheFrame
// tests.
std::vector<std::string> blocks(const std::vector<std::string>& all) {
  auto title = std::find(all.begin(), all.end(), std::string("lb") + ws.title + ETX);
  if (title == all.end() || all.back() != "pu;sp;") return {"no title or no end"};
  std::vector<std::string> out;
  for (auto l = title + 1; l != all.end() - 1; ++l) {
    if (*l == WINDOW) {
      ++l;
      continue;
    }
    if (*l != "iw;") out.push_back(*l);
  }
  return out;
}

void points(int d, std::vector<std::pair<float, float>> pts) { support::setpoints(ws, d, pts); }

void style(int d, int pen, int linetype, int mode, char symbol, const char* label) {
  ws.pf[d][1] = static_cast<int16_t>(pen);
  ws.pf[d][2] = static_cast<int16_t>(linetype);
  ws.pf[d][3] = static_cast<int16_t>(mode);
  ws.ps[d] = symbol;
  std::strcpy(ws.plbl[d], label);
}

const char* const DEFAULT_PLOT =
    "in;sp1;ps4;ip1700,1900,8900,6600;\n"
    "sc 0, 100, 0, 100;\n"
    "pu 0, 0;\n"
    "pd 100, 0, 100, 100, 0, 100, 0, 0;\n"
    "pu;\n"
    "si.2,.3; tl .5,0;\n"
    "pa 0.000000, 0; xt;\ncp-1,-1; lb0" ETX
    "\n"
    "pa 20.000000, 0; xt;\ncp-1,-1; lb20" ETX
    "\n"
    "pa 40.000000, 0; xt;\ncp-1,-1; lb40" ETX
    "\n"
    "pa 60.000000, 0; xt;\ncp-1,-1; lb60" ETX
    "\n"
    "pa 80.000000, 0; xt;\ncp-1,-1; lb80" ETX
    "\n"
    "pa 100.000000, 0; xt;\ncp-1,-1; lb100" ETX
    "\n"
    "pa 50,0;\ncp,-3,-2.5;\nlbxlabel" ETX
    "\npa0,0;\n"
    "pa0,0.000000;yt;\ncp-6,-.25;lb0" ETX
    "\ntl-.5,0;pa100,0.000000;yt;tl.5,0;\n"
    "pa0,20.000000;yt;\ncp-6,-.25;lb20" ETX
    "\ntl-.5,0;pa100,20.000000;yt;tl.5,0;\n"
    "pa0,40.000000;yt;\ncp-6,-.25;lb40" ETX
    "\ntl-.5,0;pa100,40.000000;yt;tl.5,0;\n"
    "pa0,60.000000;yt;\ncp-6,-.25;lb60" ETX
    "\ntl-.5,0;pa100,60.000000;yt;tl.5,0;\n"
    "pa0,80.000000;yt;\ncp-6,-.25;lb80" ETX
    "\ntl-.5,0;pa100,80.000000;yt;tl.5,0;\n"
    "pa0,100.000000;yt;\ncp-6,-.25;lb100" ETX
    "\ntl-.5,0;pa100,100.000000;yt;tl.5,0;\n"
    "pa0,100;\ncp-3,1;\nlbylabel" ETX
    "\n"
    "pa50,0;\ncp,-5,-4;\nlbempty title" ETX
    "\n"
    "pu;sp;";

// The defaults: six ticks per axis at 0, 20 ... 100; data sets
// without points write nothing, not even a pen.
TEST(Hpgl, DefaultWorkspaceGivesTheFrameTicksAndLabelsOnly) {
  defaults();
  ws.clear(3);
  EXPECT_EQ(plot(), crlf(DEFAULT_PLOT));
  EXPECT_EQ(ws.nds, 10);
}

struct TickCase {
  int lo, hi;
  double interval;
  size_t count;
  const char* last;  // %f of the last position, "" without ticks
};

// Both axes share the tick rule of the screen plot (the multiples of the
// interval from the lower limit to the upper, both included), so each case
// is set on both at once.
TEST(Hpgl, TickCountsAndPositions) {
  const TickCase cases[] = {
      {0, 100, 20, 6, "100.000000"},
      {0, 100, 30, 4, "90.000000"},  // the last multiple below the limit
      {0, 1, 0.1, 11, "1.000000"},   // multiplied, not added up: 1 is reached
      {0, 7, 0.7, 11, "7.000000"},   // 10 x 0.7 lies above 7 by rounding only
      {3, 17, 5, 3, "15.000000"},    // multiples, not steps from the limit
      {-50, 50, 25, 5, "50.000000"},
      {-101, 0, 0.5, 203, "0.000000"},
      {-32768, 32767, 10000, 7, "30000.000000"},
      {0, 10, 20, 1, "0.000000"},  // interval beyond the range: the limit alone
      {0, 0, 1, 1, "0.000000"},    // no range
      {0, 100, -20, 0, ""},        // negative interval
      {100, 0, 20, 0, ""},         // upper limit below the lower
      {0, 100, 0, 0, ""},          // zero interval: no division
      {0, 100, 0.1, 0, ""},        // 1001 ticks: more than could be told apart
      {0, 100, 1e-6, 0, ""},
      {-32768, 32767, 2, 0, ""},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi) + " every " + std::to_string(c.interval));
    defaults();
    ws.xmin = ws.ymin = static_cast<int16_t>(c.lo);
    ws.xmax = ws.ymax = static_cast<int16_t>(c.hi);
    ws.xint = ws.yint = c.interval;
    std::vector<std::string> all = plotlines();
    std::vector<std::string> xt = starting(all, "pa ");
    xt.pop_back();  // the x-axis label's position
    std::vector<std::string> yt = starting(all, "tl-.5,0;pa");
    ASSERT_EQ(xt.size(), c.count);
    ASSERT_EQ(yt.size(), c.count);
    ASSERT_EQ(starting(all, "cp-6,-.25;lb").size(), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(xt.back(), "pa " + std::string(c.last) + ", " + std::to_string(c.lo) + "; xt;");
    EXPECT_EQ(yt.back(), "tl-.5,0;pa" + std::to_string(c.hi) + "," + c.last + ";yt;tl.5,0;");
  }
}

// A number of the x axis that would lie over its neighbour is left out, by
// the screen's rule (the last kept, a blank cell between two): epoch seconds
// wrote "17000002001700000400..." in one run. Its tick stays.
TEST(Hpgl, XNumbersThatWouldMeetAreLeftOut) {
  struct Case {
    double lo, hi, interval;
    std::vector<std::string> numbers;
  };
  const Case cases[] = {
      {0, 60, 10, {"0", "10", "20", "30", "40", "50", "60"}},
      {1.7e9, 1.7e9 + 1200, 200, {"1.7e+09", "1700000200", "1700000600", "1700001200"}},
      {-1.02e6, -1e6, 2500, {"-1.02e+06", "-1.015e+06", "-1.01e+06", "-1.005e+06", "-1e+06"}},
      {0, 1000000, 100000, {"0", "100000", "300000", "500000", "700000", "1e+06"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    defaults();
    ws.xmin = c.lo;
    ws.xmax = c.hi;
    ws.xint = c.interval;
    const std::vector<std::string> all = plotlines();
    std::vector<std::string> numbers;
    for (const std::string& l : all)
      if (l.rfind("cp-1,-1; lb", 0) == 0 || l.rfind("cp-2,-1;lb", 0) == 0)
        numbers.push_back(l.substr(l.find("lb") + 2, l.size() - l.find("lb") - 3));
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(starting(all, "pa ").size() - 1, axis::ticks(xaxis_of(0, 1), c.interval).size());
  }
}

// A time axis is numbered with the screen's dates and times at the screen's
// ticks, not in seconds since 1970 ("lb1709251200").
TEST(Hpgl, TimeAxesAreNumberedWithDates) {
  defaults();
  ws.xtime = ws.ytime = true;
  ws.xmin = 1709251200;  // 2024-03-01
  ws.xmax = ws.xmin + 5 * 86400;
  ws.xint = 86400;
  ws.ymin = 1709251200;
  ws.ymax = ws.ymin + 6 * 3600;
  ws.yint = 3600;
  const std::vector<std::string> all = plotlines();
  std::vector<std::string> x, y;
  for (const std::string& l : all) {
    if (l.rfind("cp-1,-1; lb", 0) == 0) x.push_back(l.substr(11, l.size() - 12));
    if (l.rfind("cp-6,-.25;lb", 0) == 0) y.push_back(l.substr(12, l.size() - 13));
  }
  EXPECT_EQ(x, (std::vector<std::string>{"2024-03-01", "2024-03-02", "2024-03-03", "2024-03-04", "2024-03-05",
                                         "2024-03-06"}));
  std::vector<double> at;
  std::vector<std::string> screen;
  ASSERT_TRUE(axis_ticks(yaxis_of(0, 1), ws.yint, true, 7, at, screen));
  EXPECT_EQ(y, screen);
  EXPECT_EQ(y.front(), "00:00");
}

// Negative positions get one more character of shift for the sign; zero
// counts as positive. The y numbers have one format for all.
TEST(Hpgl, NegativeTickNumbersShiftFurtherLeft) {
  defaults();
  ws.xmin = ws.ymin = -50;
  ws.xmax = ws.ymax = 50;
  ws.xint = ws.yint = 25.0f;
  std::vector<std::string> all = plotlines();
  EXPECT_EQ(starting(all, "cp-"),
            (std::vector<std::string>{"cp-2,-1;lb-50" ETX, "cp-2,-1;lb-25" ETX, "cp-1,-1; lb0" ETX, "cp-1,-1; lb25" ETX,
                                      "cp-1,-1; lb50" ETX, "cp-6,-.25;lb-50" ETX, "cp-6,-.25;lb-25" ETX,
                                      "cp-6,-.25;lb0" ETX, "cp-6,-.25;lb25" ETX, "cp-6,-.25;lb50" ETX, "cp-3,1;"}));
  defaults();
  ws.xmin = 0;
  ws.xmax = 1;
  ws.xint = 0.1f;
  EXPECT_EQ(starting(plotlines(), "cp-1,-1; lb")[9], "cp-1,-1; lb0.9" ETX);  // %g of 9 x 0.1f
}

// Each data set's points, and only they, are written inside the input
// window P1-P2 in plotter units, so that the plotter cuts them at the frame;
// the legend entry follows once the window is back to the whole page.
TEST(Hpgl, PointsAreClippedToTheFrame) {
  defaults();
  style(0, 1, 1, 4, 's', "squares");
  points(0, {{50, 50}, {150, 50}});
  style(1, 2, 1, 5, 's', "line");
  points(1, {{-20, 0}, {50, 120}});
  const std::vector<std::string> all = plotlines();
  std::vector<size_t> opens, closes, legends;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] == WINDOW) opens.push_back(i);
    if (all[i] == "iw;") closes.push_back(i);
    if (all[i].rfind("pu;pa", 0) == 0) legends.push_back(i);
  }
  ASSERT_EQ(opens.size(), 2u);
  ASSERT_EQ(closes.size(), 2u);
  ASSERT_EQ(legends.size(), 2u);
  for (size_t d = 0; d < 2; ++d) {
    EXPECT_EQ(all[opens[d] + 1], "sc0,100,0,100;");  // user units again for the points
    EXPECT_LT(opens[d], closes[d]);
    EXPECT_LT(closes[d], legends[d]);
  }
  EXPECT_EQ(all[opens[0] + 2], "pu50.000000,50.000000;");
  EXPECT_EQ(all[closes[1] - 1], "pd50.000000,120.000000;");
  EXPECT_LT(legends[0], opens[1]);
}

// The four lines of the x-axis label, which follow the x ticks, and the six
// of the y-axis label and the title, which end a file without data.
std::vector<std::string> label_lines(const std::vector<std::string>& all) {
  auto xlabel = std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.rfind("cp,-", 0) == 0; });
  if (xlabel == all.begin() || all.end() - xlabel < 10) return {"no x-axis label"};
  std::vector<std::string> out(xlabel - 1, xlabel + 3);
  out.insert(out.end(), all.end() - 7, all.end() - 1);
  return out;
}

struct LabelCase {
  int xmin, xmax;
  std::string xlabel, ylabel, title;
  std::vector<std::string> expected;  // x label, y label, title
};

// Labels are shifted left by half their length; the y label by 8 at most.
// The middle of the axis truncates toward zero and does not wrap.
TEST(Hpgl, LabelsAreShiftedByHalfTheirLength) {
  const LabelCase cases[] = {
      {0,
       100,
       "",
       "",
       "",
       {"pa 50,0;", "cp,-0,-2.5;", "lb" ETX, "pa0,0;", "pa0,100;", "cp-0,1;", "lb" ETX, "pa50,0;", "cp,-0,-4;",
        "lb" ETX}},
      {0,
       100,
       "abc",
       "0123456789abcde",
       "t",
       {"pa 50,0;", "cp,-1,-2.5;", "lbabc" ETX, "pa0,0;", "pa0,100;", "cp-7,1;", "lb0123456789abcde" ETX, "pa50,0;",
        "cp,-0,-4;", "lbt" ETX}},
      {-101,
       0,
       "x",
       "0123456789abcdefgh",
       "tt",
       {"pa -50,0;", "cp,-0,-2.5;", "lbx" ETX, "pa-101,0;", "pa-101,100;", "cp-8,1;", "lb0123456789abcdefgh" ETX,
        "pa-50,0;", "cp,-1,-4;", "lbtt" ETX}},
      {32767,
       32767,
       "x",
       std::string(49, 'y'),
       "ttt",
       {"pa 32767,0;", "cp,-0,-2.5;", "lbx" ETX, "pa32767,0;", "pa32767,100;", "cp-8,1;",
        "lb" + std::string(49, 'y') + ETX, "pa32767,0;", "cp,-1,-4;", "lbttt" ETX}},
      // Control characters are written as blanks, so that no label ends
      // early and what follows an ETX never runs as commands.
      {0,
       100,
       "a" ETX "pd;",
       "tab\there\x7f",
       "two\r\nlines",
       {"pa 50,0;", "cp,-2,-2.5;", "lba pd;" ETX, "pa0,0;", "pa0,100;", "cp-4,1;", "lbtab here " ETX, "pa50,0;",
        "cp,-5,-4;", "lbtwo  lines" ETX}},
      // Centred by the characters the plotter draws, not by UTF-8 bytes.
      {0,
       100,
       "L\xc3\xb6sung",
       "\xce\xbb in nm",
       "5 \xe2\x82\xac",
       {"pa 50,0;", "cp,-3,-2.5;", "lbL\xcesung" ETX, "pa0,0;", "pa0,100;", "cp-3,1;", "lb? in nm" ETX, "pa50,0;",
        "cp,-1,-4;", "lb5 ?" ETX}},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.ylabel);
    defaults();
    ws.xmin = static_cast<int16_t>(c.xmin);
    ws.xmax = static_cast<int16_t>(c.xmax);
    std::strcpy(ws.xlabel, c.xlabel.c_str());
    std::strcpy(ws.ylabel, c.ylabel.c_str());
    std::strcpy(ws.title, c.title.c_str());
    EXPECT_EQ(label_lines(plotlines()), c.expected);
  }
}

// Labels go out in HP Roman-8, one byte a character: ASCII as it is, the
// accented letters and signs of the set as their bytes (a letter and its
// combining accent as one), Latin-1 bytes that are no UTF-8 as the letters
// they stand for, anything else as "?". The bytes are those of Python's
// hp_roman8 codec.
TEST(Hpgl, LabelsAreWrittenInRoman8) {
  defaults();
  std::strcpy(ws.title, "L\u00f6sung \u2014 \u03bb in nm at 5 \u20ac \u0394\u03c3");
  std::strcpy(ws.xlabel, "e\u0301t\u00e9 \u00b0C \u00b1 \u00b5m");
  std::strcpy(ws.ylabel, "\xe9t\xe9");
  const std::vector<std::string> all = plotlines();
  EXPECT_EQ(starting(all, "lb"),
            (std::vector<std::string>{"lb\xc5t\xc5 \xb3"
                                      "C \xfe \xf3m" ETX,
                                      "lb\xc5t\xc5" ETX, "lbL\xcesung \xf6 ? in nm at 5 ? ??" ETX}));
}

struct AnchorCase {
  float x, y;
  const char* entry;
};

// The legend position is used when it lies in the axes box, edges included;
// otherwise 80 per cent along x and 95 per cent up y.
TEST(Hpgl, LegendAnchor) {
  const AnchorCase cases[] = {
      {30.0f, 20.0f, "pu;pa30.000000,20.000000;"},   {-20.0f, 10.0f, "pu;pa-20.000000,10.000000;"},
      {80.0f, 30.0f, "pu;pa80.000000,30.000000;"},   {-20.0f, 30.0f, "pu;pa-20.000000,30.000000;"},
      {80.001f, 20.0f, "pu;pa60.000000,29.000000;"}, {-20.001f, 20.0f, "pu;pa60.000000,29.000000;"},
      {0.0f, 30.001f, "pu;pa60.000000,29.000000;"},  {0.0f, 9.999f, "pu;pa60.000000,29.000000;"},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    defaults();
    ws.xmin = -20;
    ws.xmax = 80;
    ws.ymin = 10;
    ws.ymax = 30;
    ws.legpos[0] = c.x;
    ws.legpos[1] = c.y;
    points(0, {{1, 2}});
    EXPECT_EQ(starting(plotlines(), "pu;pa"), std::vector<std::string>{c.entry});
  }
}

struct BlockCase {
  const char* what;
  int pen, linetype, mode;
  char symbol;
  const char* label;
  std::vector<std::pair<float, float>> pts;
  std::vector<std::string> expected;
};

// One data set at a time on the default axes (legend at 85, 95).
TEST(Hpgl, DataSetBlocksOfEveryMode) {
  const std::string S = "sc0,100,0,100;";
  const BlockCase cases[] = {
      {"characters",
       2,
       1,
       1,
       '*',
       "a",
       {{1, 2}, {3, 4}},
       {"si.13,.2;", "sp2;", "lt;", "sm*;", "pa1.000000,2.000000;", "pu3.000000,4.000000;", "sm;",
        "pu;pa85.000000,95.000000;", "cp0,-0;", "sm*;", "cp 0.6,-.25;", "lb a" ETX ";", "pu;sm;"}},
      {"characters with line",
       3,
       2,
       2,
       '+',
       "b",
       {{1, 2}, {3, 4}, {5, 6}},
       {"si.13,.2;", "sp3;", "lt0;", "sm+;", "pa1.000000,2.000000;", "pd3.000000,4.000000;", "pd5.000000,6.000000;",
        "sm;", "pu;pa85.000000,95.000000;", "cp0,-0;", "sm+;", "cp 0.6,-.25;", "lb b" ETX ";", "pu;sm;"}},
      {"mode 0 like mode 2, one point",
       1,
       3,
       0,
       'o',
       "",
       {{-1.5f, 0.25f}},
       {"si.13,.2;", "sp1;", "lt1;", "smo;", "pa-1.500000,0.250000;", "sm;", "pu;sm;"}},
      {"mode 0 joins",
       1,
       3,
       0,
       'o',
       "",
       {{1, 2}, {3, 4}},
       {"si.13,.2;", "sp1;", "lt1;", "smo;", "pa1.000000,2.000000;", "pd3.000000,4.000000;", "sm;", "pu;sm;"}},
      {"symbols",
       4,
       4,
       3,
       's',
       "c",
       {{1, 2}, {3, 4}},
       {"si.13,.2;", "sp4;", "lt2;", "pu1.000000,2.000000;", "sc;", "ew 40,45,360,90;", S, "pu3.000000,4.000000;",
        "sc;", "ew 40,45,360,90;", S, "pu;pa85.000000,95.000000;", "cp0,-0;", "sc;", "ew 40,45,360,90;", S,
        "cp.6,-.25;", "lb c" ETX ";", "pu;sm;"}},
      {"symbols with line",
       5,
       8,
       4,
       'q',
       "d",
       {{1, 2}, {3, 4}},
       {"si.13,.2;", "sp5;", "lt6;", "pu1.000000,2.000000;", "sc;", "pt.3; ft1; wg 40,45,360,90;", S,
        "pd3.000000,4.000000;", "sc;", "pt.3; ft1; wg 40,45,360,90;", S, "pu;pa85.000000,95.000000;", "cp0,-0;", "sc;",
        "pt.3; ft1; wg 40,45,360,90;", S, "cp.6,-.25;", "lb d" ETX ";", "pu;sm;"}},
      {"one symbol, other letter",
       6,
       1,
       4,
       '*',
       "",
       {{7, 8}},
       {"si.13,.2;", "sp6;", "lt;", "pu7.000000,8.000000;", "sc;", "ew40,45,360,90;", S, "pu;sm;"}},
      {"line alone",
       1,
       5,
       5,
       'x',
       "e",
       {{1, 2}, {3, 4}},
       {"si.13,.2;", "sp1;", "lt3;", "pa1.000000,2.000000;", "pd3.000000,4.000000;", "pu;pa85.000000,95.000000;",
        "cp0,-0;", "pu;pr-4,0;", "pd;pr4,0;pu;pa;", "cp 0.6,-.25;", "lb e" ETX ";", "pu;sm;"}},
      {"line alone, one point",
       1,
       1,
       5,
       'x',
       "",
       {{1, 2}},
       {"si.13,.2;", "sp1;", "lt;", "pa1.000000,2.000000;", "pu;sm;"}},
      {"mode above 5: label only",
       9,
       1,
       6,
       's',
       "f",
       {{1, 2}, {3, 4}},
       {"si.13,.2;", "sp9;", "lt;", "lb f" ETX ";", "pu;sm;"}},
      {"codes out of range", 0, -3, 32767, 's', "", {{1, 2}}, {"si.13,.2;", "sp0;", "lt;", "pu;sm;"}},
      {"a control character in a data-set label",
       1,
       1,
       6,
       's',
       "e" ETX "sp9;",
       {{1, 2}},
       {"si.13,.2;", "sp1;", "lt;", "lb e sp9;" ETX ";", "pu;sm;"}},
      // Points that are not finite are skipped, and the next one is reached
      // with the pen up: no line leads to or from them, as in the preview.
      {"characters with line, a gap",
       3,
       2,
       2,
       '+',
       "",
       {{1, 2}, {INFINITY, 4}, {5, 6}, {7, 8}},
       {"si.13,.2;", "sp3;", "lt0;", "sm+;", "pa1.000000,2.000000;", "pu5.000000,6.000000;", "pd7.000000,8.000000;",
        "sm;", "pu;sm;"}},
      {"symbols with line, the first not finite",
       5,
       8,
       4,
       'q',
       "",
       {{NAN, 2}, {3, 4}, {5, 6}},
       {"si.13,.2;", "sp5;", "lt6;", "pu3.000000,4.000000;", "sc;", "pt.3; ft1; wg 40,45,360,90;", S,
        "pd5.000000,6.000000;", "sc;", "pt.3; ft1; wg 40,45,360,90;", S, "pu;sm;"}},
      {"line alone, a point of 1e39",
       1,
       5,
       5,
       'x',
       "",
       {{1, 2}, {3, static_cast<float>(1e39)}, {5, 6}},
       {"si.13,.2;", "sp1;", "lt3;", "pa1.000000,2.000000;", "pu5.000000,6.000000;", "pu;sm;"}},
      {"line alone, nothing finite",
       1,
       1,
       5,
       'x',
       "g",
       {{-INFINITY, 2}, {3, NAN}},
       {"si.13,.2;", "sp1;", "lt;", "pu;pa85.000000,95.000000;", "cp0,-0;", "pu;pr-4,0;", "pd;pr4,0;pu;pa;",
        "cp 0.6,-.25;", "lb g" ETX ";", "pu;sm;"}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    defaults();
    style(4, c.pen, c.linetype, c.mode, c.symbol, c.label);
    points(4, c.pts);
    EXPECT_EQ(blocks(plotlines()), c.expected);
  }
}

// The coordinates of the points carry six decimals exactly as printf's "%f"
// gives them (the reference here), for the extremes of a float as well:
// signed zero, the smallest subnormal, halfway cases, the largest value.
TEST(Hpgl, PointCoordinatesAsPrintfFormatsThem) {
  const float values[] = {0.0f,     -0.0f,   1e-7f,       -4e-7f,    5e-7f,       0.0000015f,     2.5e-6f,
                          0.125f,   -1.5f,   3.14159265f, 123456.7f, 16777216.0f, 1e30f,          -1e30f,
                          1.4e-45f, FLT_MIN, FLT_MAX,     -FLT_MAX,  0.1f,        999999.999999f, -12345.678f};
  defaults();
  style(4, 1, 1, 5, 's', "");
  std::vector<std::pair<float, float>> pts;
  for (size_t i = 0; i < std::size(values); ++i) pts.emplace_back(values[i], values[std::size(values) - 1 - i]);
  points(4, pts);
  std::vector<std::string> expected = {"si.13,.2;", "sp1;", "lt;"};
  for (size_t i = 0; i < pts.size(); ++i) {
    char line[200];
    std::snprintf(line, sizeof line, "%s%f,%f;", i == 0 ? "pa" : "pd", static_cast<double>(pts[i].first),
                  static_cast<double>(pts[i].second));
    expected.push_back(line);
  }
  expected.push_back("pu;sm;");
  EXPECT_EQ(blocks(plotlines()), expected);
}

// Axes that SC cannot take in data units, or whose plotter units lie below
// the coordinates' six decimals, are written in plotter units, as a log axis
// is: a current in microamperes gave "sc 0, 1, 0, 2.5e-05" (refused by
// hp2xx, an exponent is no HP-GL number) and every y as 0.000001; epoch
// seconds lie beyond HP-GL/2's 2^30. Limits it takes stay in data units.
TEST(Hpgl, LimitsBeyondTheNumbersOfSCAreWrittenInPlotterUnits) {
  struct Case {
    double xmin, xmax, ymin, ymax;
    const char* scale;
  };
  const Case cases[] = {
      {0, 1, 0, 2.5e-5, "sc 1700, 8900, 1900, 6600;"},
      {0, 0.002, 0, 0.0004, "sc 1700, 8900, 1900, 6600;"},        // no exponent, but below the decimals
      {1e-5, 1, 0, 100, "sc 1700, 8900, 1900, 6600;"},            // an exponent
      {1.7e9, 1.7e9 + 1200, 0, 1, "sc 1700, 8900, 1900, 6600;"},  // beyond 2^30
      {0, 1e-300, -1e-300, 0, "sc 1700, 8900, 1900, 6600;"},
      {0, 60, 20, 100, "sc 0, 60, 20, 100;"},
      {-1020000, -1000000, -5.02, -5, "sc -1020000, -1000000, -5.02, -5;"},
      {0, 0.01, 0, 0.005, "sc 0, 0.01, 0, 0.005;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    defaults();
    ws.xmin = c.xmin;
    ws.xmax = c.xmax;
    ws.ymin = c.ymin;
    ws.ymax = c.ymax;
    ws.xint = (c.xmax - c.xmin) / 4;
    ws.yint = (c.ymax - c.ymin) / 4;
    style(0, 1, 1, 5, 's', "");
    const double x = c.xmin + (c.xmax - c.xmin) * 0.3, y = c.ymin + (c.ymax - c.ymin) * 0.7;
    support::setpoints(ws, 0, std::vector<std::pair<double, double>>{{c.xmin, c.ymin}, {x, y}});
    const std::vector<std::string> all = plotlines();
    ASSERT_EQ(starting(all, "sc ").size(), 1u);
    EXPECT_EQ(starting(all, "sc ")[0], c.scale);
    const bool mapped = std::string(c.scale) == "sc 1700, 8900, 1900, 6600;";
    // The second point, 0.3 along x and 0.7 up y, where the frame puts it.
    const std::vector<std::string> drawn = starting(all, "pd");
    ASSERT_FALSE(drawn.empty());
    double px = 0, py = 0;
    ASSERT_EQ(std::sscanf(drawn.back().c_str(), "pd%lf,%lf;", &px, &py), 2) << drawn.back();
    if (mapped) {
      EXPECT_NEAR(px, 1700 + 0.3 * 7200, 1e-3);
      EXPECT_NEAR(py, 1900 + 0.7 * 4700, 1e-3);
    } else {
      EXPECT_NEAR(px, x, 1e-6);
      EXPECT_NEAR(py, y, 1e-6);
    }
    for (const std::string& l : all) {
      if (l.find("lb") == std::string::npos) {
        EXPECT_EQ(l.find("e-"), std::string::npos) << l;
      }
    }
  }
  // Equal limits on one axis map nothing: the file stays in data units, with
  // no position that is not a number, whatever the other axis needs.
  for (AxisScale yscale : {AxisScale::Linear, AxisScale::Log}) {
    defaults();
    ws.xmin = ws.xmax = 5;
    ws.ymin = 1e-6;
    ws.ymax = 2.5e-5;
    ws.yscale = yscale;
    support::setpoints(ws, 0, std::vector<std::pair<double, double>>{{5, 1e-5}});
    const std::string file = plot();
    EXPECT_EQ(file.find("nan"), std::string::npos) << file;
    EXPECT_NE(file.find("sc 5, 5, "), std::string::npos);
  }
}

// A plot character that is no printable ASCII character, or the terminator,
// reaches the file as a blank, at the points and in the legend.
TEST(Hpgl, APlotCharacterThatIsNoPrintableCharacterBecomesABlank) {
  for (char symbol : {'\0', '\x1b', '\x03', '\n', ';', '\x7f', '\x9b', '\xe9', ' '}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(symbol)));
    defaults();
    style(4, 1, 1, 1, symbol, "a");
    points(4, {{1, 2}});
    EXPECT_EQ(blocks(plotlines()), (std::vector<std::string>{"si.13,.2;", "sp1;", "lt;", "sm ;", "pa1.000000,2.000000;",
                                                             "sm;", "pu;pa85.000000,95.000000;", "cp0,-0;", "sm ;",
                                                             "cp 0.6,-.25;", "lb a" ETX ";", "pu;sm;"}));
  }
}

// The symbol command of modes 3 and 4 by letter; any other character gives
// the hollow square without the blank after "ew".
TEST(Hpgl, SymbolTable) {
  const std::pair<char, const char*> cases[] = {
      {'s', "ew 40,45,360,90;"},
      {'t', "ew 40,90,360,120;"},
      {'d', "ew 40,0,360,90;"},
      {'p', "ew 40,18,360,72;"},
      {'c', "ew 40,0,360,5;"},
      {'q', "pt.3; ft1; wg 40,45,360,90;"},
      {'r', "pt.3; ft1; wg 40,90,360,120;"},
      {'i', "pt.3; ft1; wg 40,0,360,90;"},
      {'e', "pt.3; ft1; wg 40,18,360,72;"},
      {'l', "pt.3; ft1; wg 40,0,360,5;"},
      {'S', "ew40,45,360,90;"},
      {'+', "ew40,45,360,90;"},
      {'\xdb', "ew40,45,360,90;"},
  };
  for (auto [letter, command] : cases) {
    defaults();
    style(0, 1, 1, 3, letter, "");
    points(0, {{1, 2}});
    EXPECT_EQ(blocks(plotlines())[5], command) << letter;
  }
}

// Legend entries go one line down each, for labelled data sets that are
// drawn; an empty label, a mode above 5 or a set without points takes none.
// The default label "empty" is a label like any other.
TEST(Hpgl, LegendEntriesInDataSetOrder) {
  defaults();
  for (int d = 0; d < 10; ++d) points(d, {{1, 2}});
  style(1, 1, 1, 3, 's', "");
  style(2, 1, 1, 7, 's', "late");
  style(3, 1, 1, 5, 's', "line");
  support::setcount(ws, 4, 0);
  style(5, 1, 1, 1, '#', "char");
  for (int d = 6; d < 10; ++d) support::setcount(ws, d, 0);
  std::vector<std::string> all = plotlines();
  EXPECT_EQ(starting(all, "cp0,-"), (std::vector<std::string>{"cp0,-0;", "cp0,-1;", "cp0,-2;"}));
  EXPECT_EQ(starting(all, "lb "),
            (std::vector<std::string>{"lb empty" ETX ";", "lb late" ETX ";", "lb line" ETX ";", "lb char" ETX ";"}));
  EXPECT_EQ(starting(all, "sp").size(), 5u);  // "sp1;" for each of 0, 1, 2, 3, 5
  EXPECT_EQ(ws.nds, 10);
}

// The mode-5 legend line is a 25th of the x range, whatever its sign.
TEST(Hpgl, LegendLineLength) {
  const std::pair<std::pair<int, int>, const char*> cases[] = {
      {{0, 100}, "pu;pr-4,0;"}, {{0, 24}, "pu;pr-0,0;"}, {{-32768, 32767}, "pu;pr-2621,0;"}, {{100, 0}, "pu;pr--4,0;"}};
  for (auto [limits, move] : cases) {
    defaults();
    ws.xmin = static_cast<int16_t>(limits.first);
    ws.xmax = static_cast<int16_t>(limits.second);
    style(0, 1, 1, 5, 's', "a");
    points(0, {{1, 2}});
    EXPECT_EQ(starting(plotlines(), "pu;pr-"), std::vector<std::string>{move}) << limits.first;
  }
}

// A workspace with every mode, a few symbols, a negative axis, an empty
// label, a fallback symbol, a one-point set and sets without points.
void golden_workspace() {
  defaults();
  std::strcpy(ws.title, "Golden plot");
  std::strcpy(ws.xlabel, "x (m)");
  std::strcpy(ws.ylabel, "signal");
  ws.xmin = -10;
  ws.xmax = 10;
  ws.xint = 5.0f;
  ws.ymin = -4;
  ws.ymax = 4;
  ws.yint = 2.0f;
  ws.legpos[0] = -9.0f;
  ws.legpos[1] = 3.5f;
  style(0, 1, 1, 1, '*', "stars");
  points(0, {{-8, -3}, {-4, -1}, {0, 0}});
  style(1, 2, 2, 2, '+', "plus line");
  points(1, {{-6, 2}, {-2, 3}});
  style(2, 3, 3, 3, 's', "squares");
  points(2, {{2, 1}, {4, 1.5f}});
  style(3, 4, 4, 4, 'r', "");
  points(3, {{1, -2}, {3, -3}, {5, -2.5f}});
  style(4, 5, 5, 5, 'c', "line");
  points(4, {{-10, -4}, {0, 2.5f}, {10, 4}});
  style(5, 6, 8, 4, 'x', "fallback");
  points(5, {{6, 0.25f}});
  style(6, 1, 6, 3, 'l', "filled circle");
  points(6, {{8, -1}, {9, -0.5f}});
}

// Every symbol letter, alternately without and with lines.
void symbol_workspace() {
  defaults();
  std::strcpy(ws.title, "Ten symbols");
  const char letters[] = "stdpcqriel";
  for (int d = 0; d < 10; ++d) {
    std::string label = std::string("symbol ") + letters[d];
    style(d, 1 + d % 6, 1 + d % 8, 3 + d % 2, letters[d], label.c_str());
    float y = 5.0f + 9.0f * static_cast<float>(d);
    points(d, {{10, y}, {30, y + 3}, {50, y}});
  }
  ws.legpos[0] = 60.0f;
  ws.legpos[1] = 95.0f;
}

// Modes 0 to 7 and every line type, on axes that cross zero.
void mode_workspace() {
  defaults();
  std::strcpy(ws.title, "Modes and line types");
  ws.xmin = -50;
  ws.xmax = 150;
  ws.xint = 25.0f;
  ws.ymin = -20;
  ws.ymax = 80;
  ws.yint = 10.0f;
  for (int d = 0; d < 8; ++d) {
    std::string label = "mode " + std::to_string(d) + ", line type " + std::to_string(d + 1);
    style(d, 1 + d % 6, d + 1, d, "ox*#stqe"[d], label.c_str());
    float y = -15.0f + 10.0f * static_cast<float>(d);
    points(d, {{-40, y}, {0, y + 4}, {40, y}, {80, y + 4}});
  }
}

// One solid line across the middle of the default axes.
void solid_workspace() {
  defaults();
  style(0, 1, 1, 5, 's', "");
  points(0, {{10, 50}, {90, 50}});
}

// The whole file, byte for byte, against the committed one.
TEST(Hpgl, GoldenFile) {
  golden_workspace();
  golden::expect_file("hpgl_workspace.hpgl", plot());
}

// --- The independent reader -----------------------------------------------

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> gray;
  bool ink(int x, int y) const { return gray[static_cast<size_t>(y * width + x)] < 128; }
};

bool readpng(const std::string& path, Picture& pic) {
  golden::Image image;
  if (!golden::decode_png(files::slurp(path), image, true)) return false;
  pic = {image.width, image.height, std::move(image.pixels)};
  return true;
}

// Rows (or columns) that hold an unbroken run of ink of at least half the
// picture's width (or height): the frame's edges.
std::vector<int> long_runs(const Picture& pic, bool rows) {
  std::vector<int> found;
  int outer = rows ? pic.height : pic.width, inner = rows ? pic.width : pic.height;
  for (int a = 0; a < outer; ++a) {
    int run = 0, best = 0;
    for (int b = 0; b < inner; ++b) {
      run = (rows ? pic.ink(b, a) : pic.ink(a, b)) ? run + 1 : 0;
      best = std::max(best, run);
    }
    if (2 * best >= inner) found.push_back(a);
  }
  return found;
}

struct Ink {
  int inside = 0, outside = 0;
};

// Ink strictly inside the frame (a few pixels in from it, past the ticks) and outside it.
Ink count_ink(const Picture& pic, int left, int right, int top, int bottom) {
  Ink ink;
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      if (!pic.ink(x, y)) continue;
      if (x > left + 4 && x < right - 4 && y > top + 4 && y < bottom - 4)
        ++ink.inside;
      else if (x < left - 1 || x > right + 1 || y < top - 1 || y > bottom + 1)
        ++ink.outside;
    }
  return ink;
}

// hp2xx reads the file with CR LF line ends as they are; -N makes it ignore
// the paper-size request "ps4", which it would otherwise take as a page many
// times the height of the plot. Its exit status is 0 even for commands it does
// not know, so its report on stderr is checked as well.
TEST(Hpgl, Hp2xxRendersThePlots) {
  if (tools::missing("hp2xx")) GTEST_SKIP() << "hp2xx is not installed";
  const std::pair<const char*, void (*)()> workspaces[] = {
      {"defaults", defaults}, {"golden", golden_workspace}, {"symbols", symbol_workspace}, {"modes", mode_workspace}};
  const std::string dir = harness::temp_dir();
  for (auto [name, build] : workspaces) {
    SCOPED_TRACE(name);
    build();
    const std::string base = dir + "/" + name;
    ASSERT_TRUE(writehpgl((base + ".hpgl").c_str()));
    const std::string cmd =
        "hp2xx -N -m png -f '" + base + ".png' '" + base + ".hpgl' >'" + base + ".out' 2>'" + base + ".err'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string report = slurp(base + ".err") + slurp(base + ".out");
    EXPECT_NE(report.find("HPGL command(s) ignored: 0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Unexpected event(s):  0\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("rror"), std::string::npos) << report;
    Picture pic;
    ASSERT_TRUE(readpng(base + ".png", pic));
    std::vector<int> rows = long_runs(pic, true), columns = long_runs(pic, false);
    ASSERT_GE(rows.size(), 2u);
    ASSERT_GE(columns.size(), 2u);
    Ink ink = count_ink(pic, columns.front(), columns.back(), rows.front(), rows.back());
    EXPECT_GT(ink.outside, 300) << "numbers, labels and title";
    if (std::string(name) == "defaults")
      EXPECT_LT(ink.inside, 50) << "no data";
    else
      EXPECT_GT(ink.inside, 300) << "data";
  }
}

// A solid data line comes out solid: one unbroken run of ink over most of
// the frame's width (a negative line type would be sparse dots in HP-GL/2).
TEST(Hpgl, Hp2xxDrawsSolidLinesSolid) {
  if (tools::missing("hp2xx")) GTEST_SKIP() << "hp2xx is not installed";
  solid_workspace();
  const std::string base = harness::temp_dir() + "/solid";
  ASSERT_TRUE(writehpgl((base + ".hpgl").c_str()));
  const std::string cmd = "hp2xx -N -m png -f '" + base + ".png' '" + base + ".hpgl' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Picture pic;
  ASSERT_TRUE(readpng(base + ".png", pic));
  const std::vector<int> rows = long_runs(pic, true), columns = long_runs(pic, false);
  ASSERT_GE(columns.size(), 2u);
  const int width = columns.back() - columns.front();
  bool solid = false;
  for (int y : rows) {
    if (y <= rows.front() + 4 || y >= rows.back() - 4) continue;  // the frame's edges
    int run = 0, best = 0;
    for (int x = columns.front() + 4; x < columns.back() - 4; ++x) {
      run = pic.ink(x, y) ? run + 1 : 0;
      best = std::max(best, run);
    }
    solid = solid || 10 * best >= 7 * width;
  }
  EXPECT_TRUE(solid) << "no unbroken line across 80 per cent of the frame";
}

// --- The command and its failures -----------------------------------------

// Every test of the command works in a fresh current directory, since typed
// names hold at most 21 characters.
class PlotterPlot : public files::InFreshDirectory {};

// The name is used as typed, an earlier file is replaced without a question,
// and success returns at once: no key is waited for.
TEST_F(PlotterPlot, WritesUnderTheTypedNameAndReturns) {
  spit("my.plot", std::string(5000, 'x'));
  harness::start("my.plot<Enter>");
  initialize();
  plotterplot();
  EXPECT_EQ(slurp("my.plot"), crlf(DEFAULT_PLOT));
  EXPECT_EQ(entries("."), std::set<std::string>{"my.plot"});
  EXPECT_EQ(harness::row(3), "plot file name?  my.plot");
  EXPECT_EQ(harness::keys_left(), 0u);
  EXPECT_EQ(ws.nds, 10);
}

// What the command shows and leaves after a failure.
std::string attempt(
    const std::string& keys, const std::function<void()>& setup = [] {}) {
  harness::start(keys);
  initialize();
  setup();
  plotterplot();
  std::string shown = "keys left " + std::to_string(harness::keys_left());
  for (int row = 3; row <= 7; ++row) shown += "\n" + harness::row(row);
  return shown;
}

// The same in a forked child, for limits that must not touch the test process.
std::string attempt_in_child(const std::string& keys, const std::function<void()>& setup) {
  return child::report([&] { return attempt(keys, setup); });
}

// The prompt stays whole; the message comes below it, the system's reason on
// the line under the message.
std::string failure(const std::string& name, const char* message, const char* reason) {
  std::string prompt = "plot file name?  " + name;
  prompt.erase(prompt.find_last_not_of(' ') + 1);
  return "keys left 0\n" + prompt + "\n\n\n" + message + "\n" + reason;
}

TEST_F(PlotterPlot, NamesThatCannotBeCreated) {
  ASSERT_EQ(mkdir("sub", 0755), 0);
  const std::pair<std::string, const char*> cases[] = {
      {"nodir/x.hpgl", "No such file or directory"},
      {"/proc/x.hpgl", "No such file or directory"},
      {"sub", "Is a directory"},
      {".", "Is a directory"},
  };
  for (const auto& [name, reason] : cases) {
    EXPECT_EQ(attempt(name + "<Enter>x"), failure(name, "file open failed", reason)) << name;
    EXPECT_EQ(entries("."), std::set<std::string>{"sub"}) << name;
    EXPECT_TRUE(entries("sub").empty()) << name;
  }
  // Ctrl-C gives an empty name and echoes nothing.
  EXPECT_EQ(attempt("<C-c>x"), failure("", "file open failed", "No such file or directory"));
  EXPECT_FALSE(writehpgl(""));
  EXPECT_FALSE(writehpgl("nodir/x.hpgl"));
}

// Root ignores permission bits, so the child gives up its privileges first.
// The earlier file is root's, so the child may write neither it nor the
// directory (a file of its own would be written in place).
TEST_F(PlotterPlot, ADirectoryWithoutWriteAccessKeepsTheEarlierFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to write as another user";
  ASSERT_EQ(mkdir("ro", 0755), 0);
  spit("ro/old.hpgl", "earlier plot");
  ASSERT_EQ(chmod("ro", 0555), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  std::string report = attempt_in_child("ro/old.hpgl<Enter>x", child::drop_root);
  EXPECT_EQ(report, failure("ro/old.hpgl", "file open failed", "Permission denied"));
  EXPECT_EQ(slurp("ro/old.hpgl"), "earlier plot");
  EXPECT_EQ(entries("ro"), std::set<std::string>{"old.hpgl"});
  chmod("ro", 0755);
}

// A file size limit makes the writing fail part-way: at the first buffer
// flush, or after several buffers have reached the disk.
TEST_F(PlotterPlot, AWriteThatFailsPartWayKeepsTheEarlierFile) {
  spit("old.hpgl", "earlier plot");
  for (rlim_t limit : {rlim_t{100}, rlim_t{20000}}) {
    std::string report = attempt_in_child("old.hpgl<Enter>x", [limit] {
      std::vector<std::pair<float, float>> many;
      for (int i = 1; i <= 100; ++i) many.emplace_back(1.0f / static_cast<float>(i), 2.0f);
      for (int d = 0; d < 10; ++d) points(d, many);
      child::limit_file_size(limit);
    });
    EXPECT_EQ(report, failure("old.hpgl", "file write failed", "File too large")) << "limit " << limit;
    EXPECT_EQ(slurp("old.hpgl"), "earlier plot") << "limit " << limit;
    EXPECT_EQ(entries("."), std::set<std::string>{"old.hpgl"}) << "limit " << limit;
  }
}

}  // namespace
