// The parts of a log axis: minor ticks between the decades, the decades'
// labels in one form per axis, and limits from the data's decades.
#include "src/plot/logscale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<double> powers(int first, int last) {
  std::vector<double> out;
  for (int e = first; e <= last; ++e) out.push_back(std::pow(10.0, e));
  return out;
}

TEST(LogScale, MinorTicksAreTwoToNineTimesEachDecadeWithinTheLimits) {
  const std::vector<double> one = logscale::minorticks(1, 10);
  ASSERT_EQ(one.size(), 8u);
  for (int m = 2; m <= 9; ++m) EXPECT_DOUBLE_EQ(one[static_cast<size_t>(m - 2)], m);
  // Limits off the decades keep the ticks between them, in either order.
  const std::vector<double> part = logscale::minorticks(250, 3.5e3);
  const std::vector<double> want = {300, 400, 500, 600, 700, 800, 900, 2000, 3000};
  ASSERT_EQ(part.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(part[i], want[i]);
  EXPECT_EQ(logscale::minorticks(3.5e3, 250), part);
  // A tick on a limit counts, though the limit's own rounding lies a hair off.
  EXPECT_DOUBLE_EQ(logscale::minorticks(0.2 * 0.1, 1).front(), 0.02);
  EXPECT_EQ(logscale::minorticks(1e-4, 1e3).size(), 7u * 8u);
  for (auto [lo, hi] : {std::pair{0.0, 10.0}, {-1.0, 10.0}, {1.0, INFINITY}, {NAN, 1.0}})
    EXPECT_TRUE(logscale::minorticks(lo, hi).empty()) << lo << " " << hi;
  EXPECT_TRUE(logscale::minorticks(1e-300, 1e300, 1000).empty());  // more than asked for
}

TEST(LogScale, DecadeLabelsAreTheValuesInOneFormPerAxis) {
  const struct {
    int first, last;
    std::vector<std::string> labels;
  } cases[] = {
      {-3, 3, {" 0.001", " 0.01", " 0.1", " 1", " 10", " 100", " 1000"}},
      {-4, 5, {" 0.0001", " 0.001", " 0.01", " 0.1", " 1", " 10", " 100", " 1000", " 10000", " 100000"}},
      {-5, -3, {" 1e-05", " 1e-04", " 1e-03"}},  // 0.00001 takes 8 characters
      {4, 6, {" 1e+04", " 1e+05", " 1e+06"}},
      {-12, -11, {" 1e-12", " 1e-11"}},
      {99, 100, {" 1e+99", " 1e+100"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " to " << c.last);
    const std::vector<std::string> got = logscale::decadelabels(powers(c.first, c.last));
    EXPECT_EQ(got, c.labels);
    for (const std::string& label : got) EXPECT_LE(label.size(), c.last < 100 ? 7u : 8u);
  }
}

TEST(LogScale, LimitsFromTheDecadesOfThePositiveData) {
  const struct {
    std::vector<double> data;
    double lo, hi;  // 0: none
  } cases[] = {
      {{0.0002, 806}, 1e-4, 1e3},                            // R's pressure
      {{1, 10, 100}, 1, 100},     {{0, -5, 3, 40}, 1, 100},  // what is not positive does not count
      {{100}, 10, 1000},                                     // one decade on each side of a lone power of ten
      {{50, 50}, 10, 100},        {{0.001}, 1e-4, 1e-2},    {{0, -1, NAN, INFINITY}, 0, 0}, {{}, 0, 0},
  };
  for (const auto& c : cases) {
    logscale::Range r;
    for (double v : c.data) r.add(v);
    double lo = 0, hi = 0;
    ASSERT_EQ(logscale::decades(r, lo, hi), c.lo > 0) << testing::PrintToString(c.data);
    if (c.lo == 0) continue;
    EXPECT_DOUBLE_EQ(lo, c.lo) << testing::PrintToString(c.data);
    EXPECT_DOUBLE_EQ(hi, c.hi) << testing::PrintToString(c.data);
  }
}

TEST(LogScale, LimitsNotPositiveFallBackToTheData) {
  logscale::Range pressure;
  for (double v : {0.0002, 0.0012, 17.3, 806.0}) pressure.add(v);
  const struct {
    double lo, hi;  // as given
    double want_lo, want_hi;
  } cases[] = {
      {0.5, 50, 0.5, 50},     // both positive: kept
      {1000, 1, 1000, 1},     // reversed, kept
      {0, 100, 1e-4, 100},    // the lower one from the data
      {-5, 0, 1e-4, 1e3},     // both
      {0, 1e-5, 1e-4, 1e3},   // the kept upper one lies below the data's lower decade: both
      {5000, -1, 1e-4, 1e3},  // the kept lower one lies above the data's upper decade: both
      {NAN, 100, 1e-4, 100},
  };
  for (const auto& c : cases) {
    double lo = c.lo, hi = c.hi;
    logscale::limits(pressure, lo, hi);
    EXPECT_DOUBLE_EQ(lo, c.want_lo) << c.lo << " " << c.hi;
    EXPECT_DOUBLE_EQ(hi, c.want_hi) << c.lo << " " << c.hi;
  }
  double lo = 0, hi = 100;
  logscale::limits(logscale::Range{}, lo, hi);  // no positive data
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 100);
}

}  // namespace
