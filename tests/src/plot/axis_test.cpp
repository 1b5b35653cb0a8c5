// The mapping from data to page, the tick locator, the tick labels, the
// autoscale and the legend's corner, as pure functions.
#include "src/plot/axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "src/plot/axislabels.h"
#include "src/plot/legend.h"

namespace {

using axis::Axis;
using axis::Scale;

// The screen's full layout: x from 65 to 639, y from 445 (bottom) to 15.
Axis xaxis(double lo, double hi) { return {lo, hi, 65, 639, Scale::Linear}; }
Axis yaxis(double lo, double hi) { return {lo, hi, 445, 15, Scale::Linear}; }

TEST(Axis, MapsLimitsToTheirEdgesAndValuesInBetween) {
  struct Case {
    Axis a;
    double v, page;
  };
  const Case cases[] = {
      {xaxis(0, 100), 0, 65},        {xaxis(0, 100), 100, 639},     {xaxis(0, 100), 25, 208.5},
      {yaxis(0, 100), 0, 445},       {yaxis(0, 100), 100, 15},      {yaxis(0, 100), 25, 337.5},
      {xaxis(0, 12), 5, 304.16667},  {xaxis(100, 0), 25, 495.5},    {xaxis(1e9, 1e9 + 60), 1e9 + 30, 352},
      {{1, 1000, 0, 300, Scale::Log}, 10, 100}, {{1, 1000, 0, 300, Scale::Log}, 1000, 300},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.a.at(c.v), c.page, 1e-4) << c.v;
    EXPECT_NEAR(c.a.value(c.a.at(c.v)), c.v, std::fabs(c.v) * 1e-12 + 1e-9) << c.v;
  }
  EXPECT_TRUE(std::isnan(Axis({1, 1000, 0, 300, Scale::Log}).at(0)));
  EXPECT_TRUE(std::isnan(xaxis(0, 1).at(NAN)));
  EXPECT_FALSE(xaxis(5, 5).usable());
  EXPECT_FALSE(xaxis(-1.7e308, 1.7e308).usable());
  EXPECT_FALSE(Axis({0, 10, 0, 1, Scale::Log}).usable());
  EXPECT_TRUE(xaxis(-3.5, 40000).usable());
}

TEST(Axis, PixelsAreTheNearestAndHeldTo16Bits) {
  const std::pair<double, int> cases[] = {{304.16, 304}, {304.5, 305}, {304.84, 305}, {-0.7, -1},
                                          {-0.2, 0},     {1e300, 32767}, {-1e300, -32768}, {NAN, -32768}};
  for (const auto& [page, px] : cases) EXPECT_EQ(axis::pixel(page), px) << page;
}

// Each tick is where a data point of its value is drawn: on 0..12 by 1 the
// old summed whole-pixel step put x = 10 eight pixels left of its tick.
TEST(Axis, TicksAreMultiplesMappedOnce) {
  const Axis a = xaxis(0, 12);
  const std::vector<double> t = axis::ticks(a, 1);
  ASSERT_EQ(t.size(), 13u);
  for (size_t k = 0; k < t.size(); ++k) {
    EXPECT_EQ(t[k], static_cast<double>(k));
    EXPECT_NEAR(a.at(t[k]), 65 + 574.0 * static_cast<double>(k) / 12, 1e-9);
  }
}

TEST(Axis, TickLocator) {
  struct Case {
    double lo, hi, interval;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {0, 100, 20, {0, 20, 40, 60, 80, 100}},
      {0, 1, 0.1, {0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6000000000000001, 0.7000000000000001, 0.8, 0.9, 1}},
      {0.7, 0.9, 0.1, {0.7000000000000001, 0.8, 0.9}},  // 7 x 0.1 lies above 0.7 by rounding only
      {-10, 10, 2.5, {-10, -7.5, -5, -2.5, 0, 2.5, 5, 7.5, 10}},
      {-3.7, 40000, 10000, {0, 10000, 20000, 30000, 40000}},
      {3, 17, 5, {5, 10, 15}},
      {3, 4, 5, {}},  // no multiple between the limits
      {100, 0, -20, {100, 80, 60, 40, 20, 0}},  // reversed, counting down
      {100, 0, 20, {}},
      {0, 100, -20, {}},
      {0, 100, 150, {0}},  // the minimum is a tick
      {0, 100, 0, {}},
      {0, 100, INFINITY, {}},
      {0, 100, NAN, {}},
      {0, 100, 0.1, {}},  // 1001 ticks: more than could be told apart
      {0, 100, 1e-30, {}},
      // multiples beyond 2^53, where whole numbers are 16 apart
      {1e17, 1e17 + 40, 1, {1e17, 1e17 + 16, 1e17 + 32}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(axis::ticks(xaxis(c.lo, c.hi), c.interval), c.ticks) << c.lo << ".." << c.hi << " by " << c.interval;
  }
  EXPECT_EQ(axis::ticks(xaxis(-1, 1), 0.5)[2], 0.0);
  EXPECT_FALSE(std::signbit(axis::ticks(xaxis(-0.3, 1), 0.5)[0]));  // 0, not -0
  EXPECT_EQ(axis::ticks({0.5, 2000, 0, 1, Scale::Log}, 0), (std::vector<double>{1, 10, 100, 1000}));
}

// A log axis over many decades ticks every few, at most 20 steps, so that
// its labels stay apart (1e-300 to 1e300 had 601 labels over one another).
TEST(Axis, LogTicksStepThroughManyDecades) {
  struct Case {
    double lo, hi, step;
    size_t count;
    double first, last;
  };
  const Case cases[] = {
      {1e-3, 1e3, 1, 7, 1e-3, 1e3},      {1e-10, 1e10, 1, 21, 1e-10, 1e10},      {1e-11, 1e10, 2, 11, 1e-10, 1e10},
      {1e-30, 1e30, 5, 13, 1e-30, 1e30}, {1e-300, 1e300, 50, 13, 1e-300, 1e300}, {1e300, 1e-300, 50, 13, 1e300, 1e-300},
      {3e-7, 2e94, 5, 20, 1e-5, 1e90},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(axis::decade_step(c.lo, c.hi), c.step) << c.lo << ".." << c.hi;
    const std::vector<double> t = axis::ticks({c.lo, c.hi, 0, 1, Scale::Log}, 0);
    ASSERT_EQ(t.size(), c.count) << c.lo << ".." << c.hi;
    EXPECT_EQ(t.front(), c.first);
    EXPECT_EQ(t.back(), c.last);
    for (double v : t) EXPECT_EQ(std::fmod(std::round(std::log10(v)), c.step), 0) << v;
  }
}

std::vector<double> numbers(const std::vector<std::string>& labels) {
  std::vector<double> out;
  for (const std::string& l : labels) out.push_back(std::strtod(l.c_str(), nullptr));
  return out;
}

// Labels read as their ticks, are distinct, and keep the old form where it
// shows the value.
TEST(TickLabels, ReadAsTheirValuesAtEveryMagnitude) {
  struct Case {
    double lo, hi, interval;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {0, 100, 20, {" 0.00", " 20.00", " 40.00", " 60.00", " 80.00", " 100.00"}},
      {0, 1, 0.25, {" 0.00", " .25", " .50", " .75", " 1.00"}},
      {1e9, 1.5e9, 1e8, {" 1e+09", "1.1e+09", "1.2e+09", "1.3e+09", "1.4e+09", "1.5e+09"}},
      {0, 5e-4, 1e-4, {" 0.00", " 1e-04", " 2e-04", " 3e-04", " 4e-04", " 5e-04"}},
      {-1.2e6, -8e5, 1e5, {"-1.2e+06", "-1.1e+06", "-1e+06", "-9e+05", "-8e+05"}},
      {1.5e6, 2e6, 5e5, {"1.5e+06", " 2e+06"}},
      {-2e5, 2e5, 1e5, {"-2e+05", "-1e+05", " 0.00", " 1e+05", " 2e+05"}},
      // maklab would give " .01" to every one of them: all take "%g"
      {0.01, 0.013, 0.001, {" 0.01", " 0.011", " 0.012", " 0.013"}},
      {1e9, 1e9 + 100, 50, {" 1e+09", "1000000050", "1000000100"}},
      {1e9 + 1, 1e9 + 121, 60, {"1000000020", "1000000080"}},  // multiples of the interval
      // 2e11 x 5e-12 is 0.9999999999999999, a rounding below the limit 1:
      // its label was those 18 characters
      {1, 1.00000000002, 5e-12, {" 1", "1.000000000005", "1.00000000001", "1.000000000015", "1.00000000002"}},
      {2, 2.000000000002, 5e-13, {" 2", "2.0000000000005", "2.000000000001", "2.0000000000015", "2.000000000002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    const std::vector<double> t = axis::ticks(xaxis(c.lo, c.hi), c.interval);
    const std::vector<std::string> labels = ticklabels(t);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size());
    const std::vector<double> read = numbers(labels);
    for (size_t k = 0; k < t.size(); ++k) EXPECT_NEAR(read[k], t[k], c.interval * 1e-6 + 4e-16 * std::fabs(t[k]));
  }
}

TEST(TickLabels, ShortestForm) {
  EXPECT_EQ(shortest(1e9, 1), " 1e+09");
  EXPECT_EQ(shortest(2e-4, 1e-10), " 2e-04");
  EXPECT_EQ(shortest(1.5e6, 1), "1.5e+06");
  EXPECT_EQ(shortest(-1250000, 1), "-1250000");
  EXPECT_EQ(shortest(0.30000000000000004, 1e-7), " 0.3");
  EXPECT_EQ(shortest(1700000060, 1e-3), "1700000060");
}

// The plotter's numbers: "%g" as ever, except where six digits would not
// tell a tick from its neighbours.
TEST(TickLabels, PlotterNumbers) {
  EXPECT_EQ(plotterlabels(axis::ticks(xaxis(0, 100), 20)), (std::vector<std::string>{"0", "20", "40", "60", "80", "100"}));
  EXPECT_EQ(plotterlabels(axis::ticks(xaxis(0, 1), 0.1))[3], "0.3");
  EXPECT_EQ(plotterlabels(axis::ticks(xaxis(-1.2e6, -1e6), 1e5)),
            (std::vector<std::string>{"-1.2e+06", "-1.1e+06", "-1e+06"}));
  EXPECT_EQ(plotterlabels(axis::ticks(xaxis(1234560, 1234562), 1)),
            (std::vector<std::string>{"1.23456e+06", "1234561", "1234562"}));  // the first reads as 1234560
}

TEST(Autoscale, RoundLimitsHoldEveryValueWithFourToTenTicks) {
  struct Case {
    double lo, hi;
    double want_lo, want_hi, want_interval;
  };
  const Case cases[] = {
      {0, 0.001, 0, 0.001, 0.0002},
      {0.00013, 0.00087, 0.0001, 0.0009, 0.0001},
      {1e9, 1.37e9, 1e9, 1.4e9, 5e7},
      {1700000000, 1700001140, 1700000000, 1700001200, 200},
      {-730, -12, -800, 0, 100},
      {-1.23e6, -0.98e6, -1.25e6, -0.95e6, 5e4},
      {1e-3, 1e3, 0, 1000, 200},
      {0.3, 0.7, 0.3, 0.7, 0.05},
      {3, 3, 1.5, 4.5, 0.5},
      {0, 0, -1, 1, 0.5},
      {-1e300, 1e300, -1e300, 1e300, 5e299},
      {0, 100, 0, 100, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    axis::Limits got{};
    ASSERT_TRUE(axis::autoscale(c.lo, c.hi, got));
    EXPECT_DOUBLE_EQ(got.lo, c.want_lo);
    EXPECT_DOUBLE_EQ(got.hi, c.want_hi);
    EXPECT_DOUBLE_EQ(got.interval, c.want_interval);
    EXPECT_LE(got.lo, c.lo);
    EXPECT_GE(got.hi, c.hi);
    const std::vector<double> t = axis::ticks(xaxis(got.lo, got.hi), got.interval);
    EXPECT_GE(t.size(), 4u);
    EXPECT_LE(t.size(), 10u);
    ASSERT_FALSE(t.empty());
    EXPECT_NEAR(t.front(), got.lo, got.interval * 1e-6);  // both limits are ticks
    EXPECT_NEAR(t.back(), got.hi, got.interval * 1e-6);
    const double mantissa = got.interval / std::pow(10.0, std::floor(std::log10(got.interval) + 1e-9));
    EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
        << got.interval;
  }
  axis::Limits none{};
  EXPECT_FALSE(axis::autoscale(NAN, 1, none));
  EXPECT_FALSE(axis::autoscale(0, INFINITY, none));
  EXPECT_FALSE(axis::autoscale(-1.7e308, 1.7e308, none));  // its round limits lie beyond the doubles
  // Subnormal data: the search starts where 10^e is 0, and skips it.
  axis::Limits tiny{};
  ASSERT_TRUE(axis::autoscale(8e-323, 2.4e-322, tiny));
  EXPECT_LE(tiny.lo, 8e-323);
  EXPECT_GE(tiny.hi, 2.4e-322);
  EXPECT_GT(tiny.interval, 0);
}

TEST(Legend, AnchorInsideTheLimitsOrTheDefaultCorner) {
  struct Case {
    double lx, ly, x, y;
  };
  const Case cases[] = {
      {85, 95, 85, 95}, {150, 50, 80, 95}, {100, 100, 100, 100}, {0, 0, 0, 0}, {-0.01, 50, 80, 95}, {NAN, 50, 80, 95},
  };
  for (const Case& c : cases) {
    const legend::Point p = legend::anchor(xaxis(0, 100), yaxis(0, 100), c.lx, c.ly);
    EXPECT_DOUBLE_EQ(p.x, c.x);
    EXPECT_DOUBLE_EQ(p.y, c.y);
  }
  const legend::Point reversed = legend::anchor(xaxis(100, 0), yaxis(0, 100), 50, 50);
  EXPECT_DOUBLE_EQ(reversed.x, 20);
  EXPECT_DOUBLE_EQ(reversed.y, 95);
}

TEST(Legend, CornerWithTheFewestPoints) {
  const legend::Box frame{65, 15, 639, 445};
  struct Case {
    std::vector<legend::Point> points;
    double x, y;
  };
  const Case cases[] = {
      {{}, 531, 23},                                       // top right
      {{{600, 30}}, 73, 23},                               // top left
      {{{600, 30}, {100, 30}}, 531, 337},                  // bottom right
      {{{600, 30}, {100, 30}, {600, 400}}, 73, 337},       // bottom left
      {{{600, 30}, {100, 30}, {600, 400}, {100, 400}, {610, 40}}, 73, 23},  // fewest: top left
  };
  for (const Case& c : cases) {
    const legend::Point p = legend::corner(frame, 100, 100, 8, c.points);
    EXPECT_DOUBLE_EQ(p.x, c.x);
    EXPECT_DOUBLE_EQ(p.y, c.y);
  }
}

}  // namespace
