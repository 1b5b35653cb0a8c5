// The autoscale of a workspace: round limits around its points at any
// magnitude, and a legend inside the frame where it covers the fewest points.
#include "src/plot/autoscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src/plot/axis.h"
#include "src/plot/layout.h"
#include "src/plot/timeaxis.h"
#include "src/workspace.h"
#include "tests/support/points.h"

namespace {

void fill(Workspace& w, int n, const std::vector<std::pair<double, double>>& pts, const char* label) {
  Points& p = w.edit(n);
  p.x.clear();
  p.y.clear();
  for (const auto& [x, y] : pts) {
    p.x.push_back(x);
    p.y.push_back(y);
  }
  std::snprintf(w.plbl[n], sizeof w.plbl[n], "%s", label);
}

// The legend's box on the page of the full layout: from the marker of its
// first row to the end of its widest text.
struct Box {
  double left, top, right, bottom;
};

Box legendbox(const Workspace& w) {
  const axis::Axis x{w.xmin, w.xmax, layout::LEFT, layout::RIGHT, axis::Scale::Linear};
  const axis::Axis y{w.ymin, w.ymax, layout::BOTTOM, layout::TOP, axis::Scale::Linear};
  const layout::Legend size = layout::legend(w);
  const double left = x.at(w.legpos[0]), top = y.at(w.legpos[1]);
  return {left - layout::MARK, top, left + layout::TEXT + size.text, top + layout::ROW * size.rows};
}

TEST(Autoscale, LimitsHoldTheDataAtEveryMagnitude) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> pts;
    bool time = false;  // x holds times
  };
  const Case cases[] = {
      {"0..0.001", {{0, 0.0001}, {0.0005, 0.0009}, {0.001, 0.00037}}},
      {"times beyond the calendar", {{0, 1}, {1e39, 2}}, true},
      {"near 1e9", {{1700000000, 1e9}, {1700000060, 1.000003e9}, {1700001140, 1.0000071e9}}},
      {"below zero only", {{-730, -0.5}, {-12, -0.02}, {-400, -0.3}}},
      {"1e-3 to 1e3", {{1e-3, 1e-3}, {1e3, 1e3}, {1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    initialize(w);
    fill(w, 0, c.pts, "data");
    w.xtime = c.time;
    ASSERT_TRUE(autoscale(w));
    for (const auto& [px, py] : c.pts) {
      EXPECT_LE(w.xmin, px);
      EXPECT_GE(w.xmax, px);
      EXPECT_LE(w.ymin, py);
      EXPECT_GE(w.ymax, py);
    }
    for (const auto& [lo, hi, step] : {std::tuple{w.xmin, w.xmax, w.xint}, std::tuple{w.ymin, w.ymax, w.yint}}) {
      const size_t ticks = axis::ticks({lo, hi, 0, 1, axis::Scale::Linear}, step).size();
      EXPECT_GE(ticks, 4u) << lo << ".." << hi << " by " << step;
      EXPECT_LE(ticks, 10u) << lo << ".." << hi << " by " << step;
    }
  }
}

// Top right where it is free; else the corner with the fewest points; always
// inside the frame, clear of its ticks and so of every tick label.
TEST(Autoscale, TheLegendGoesToTheFreestCornerInsideTheFrame) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> pts;
    bool right, top;
  };
  const Case cases[] = {
      {"a diagonal misses the corner",
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}},
       true,
       true},
      {"points under the top right", {{0, 0}, {7, 8.9}, {8, 8.7}, {8.5, 8.8}, {9, 9}}, false, true},
      {"the top taken, bottom right free", {{1, 8.8}, {6.5, 8.8}, {7.5, 8.8}, {8.5, 8.8}, {0, 0}, {9, 9}}, true, false},
      {"falling", {{0, 9}, {1, 8}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {8, 1}, {9, 0}}, true, true},
      {"flat low", {{0, 0}, {3, 0.1}, {6, 0}, {9, 0.2}, {4.5, 10}}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace w;
    initialize(w);
    fill(w, 0, c.pts, "a label of some length");
    ASSERT_TRUE(autoscale(w));
    const Box b = legendbox(w);
    EXPECT_GT(b.left, layout::LEFT + 5);
    EXPECT_LT(b.right, layout::RIGHT - 5);
    EXPECT_GT(b.top, layout::TOP + 5);
    EXPECT_LT(b.bottom, layout::BOTTOM - 5);
    EXPECT_EQ(b.left > (layout::LEFT + layout::RIGHT) / 2.0 - 100, c.right);
    EXPECT_EQ(b.top < (layout::TOP + layout::BOTTOM) / 2.0, c.top);
  }
}

// Growth that fills the top right on a log y axis (vapour pressure, 2e-4 to
// 806): placed again by the log axis, the legend goes to the top left.
TEST(Autoscale, TheLegendFollowsALogAxis) {
  Workspace w;
  initialize(w);
  std::vector<std::pair<double, double>> pts;
  for (int k = 0; k <= 18; ++k) pts.push_back({20.0 * k, 2e-4 * std::pow(806 / 2e-4, std::sqrt(k / 18.0))});
  fill(w, 0, pts, "pressure");
  ASSERT_TRUE(autoscale(w));
  w.yscale = AxisScale::Log;
  placelegend(w);
  const axis::Axis x = plot_axis(w, true, layout::LEFT, layout::RIGHT);
  const axis::Axis y = plot_axis(w, false, layout::BOTTOM, layout::TOP);
  EXPECT_LT(x.at(w.legpos[0]), (layout::LEFT + layout::RIGHT) / 2.0);
  EXPECT_LT(y.at(w.legpos[1]), (layout::TOP + layout::BOTTOM) / 2.0);
}

// A time axis's interval is the step its widened limits are ticked with.
TEST(Autoscale, ATimeAxisIntervalIsTheStepDrawn) {
  constexpr double JAN5 = 1704412800, DAY = 86400;
  for (double days : {15.0, 40.0, 400.0}) {
    Workspace w;
    initialize(w);
    fill(w, 0, {{JAN5, 1}, {JAN5 + days * DAY, 2}}, "daily");
    w.xtime = true;
    ASSERT_TRUE(autoscale(w));
    EXPECT_EQ(w.xint, timeaxis::step_seconds(timeaxis::step_for(w.xmin, w.xmax, timeaxis::MAX_TICKS))) << days;
  }
}

TEST(Autoscale, NoPointsLeaveTheWorkspaceAsItIs) {
  Workspace w;
  initialize(w);
  EXPECT_FALSE(autoscale(w));
  EXPECT_EQ(w.xmax, 100);
  EXPECT_EQ(w.legpos[0], 85);
}

}  // namespace
