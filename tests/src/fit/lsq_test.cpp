// The least-squares fits, the regression and the fitted curve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fitdata.h"
#include "src/files/csv.h"
#include "src/fit/lsq.h"
#include "src/workspace.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

using fitdata::Points;
using fitdata::put;

// A fresh workspace with the default 0..100 axes and data set 0 holding the points.
void source(const Points& points) {
  harness::start("");
  ws.xmax = ws.ymax = 100;
  put(0, points);
  ws.nds = 0;
}

TEST(Curvfit, SmallFits) {
  struct Case {
    const char* what;
    Points points;
    int order;
    std::vector<float> coefs;
    float r2;
  };
  const Case cases[] = {
      {"straight line through three points", {{1, 2}, {2, 4}, {3, 6}}, 1, {0, 2}, 1},
      {"parabola through three points", {{1, 1}, {2, 4}, {3, 9}}, 2, {0, 0, 1}, 1},
      {"order 0: the mean, R² 0", {{1, 1}, {2, 4}, {3, 10}}, 0, {5}, 0},
      {"noisy line", {{1, 1}, {2, 3}, {3, 2}, {4, 5}}, 1, {0, 1.1f}, 0.6914286f},
  };
  for (const Case& c : cases) {
    source(c.points);
    double r2 = -1;
    ASSERT_TRUE(curvfit(c.order, r2)) << c.what;
    for (size_t k = 0; k < c.coefs.size(); ++k) EXPECT_NEAR(ws.sx[k + 1], c.coefs[k], 2e-6) << c.what << " a" << k;
    EXPECT_NEAR(r2, c.r2, 2e-6) << c.what;
  }
}

TEST(Curvfit, RSquaredIsNotDefinedWhenAllYAreEqual) {
  for (int order : {0, 1, 2}) {
    source({{1, 0.1f}, {2, 0.1f}, {3, 0.1f}, {5, 0.1f}});
    double r2 = 0;
    ASSERT_TRUE(curvfit(order, r2)) << order;
    EXPECT_TRUE(std::isnan(r2)) << order;
    EXPECT_NEAR(ws.sx[1], 0.1f, 1e-7) << order;
  }
}

// Degree 5 through x = 0..20 with every coefficient 1: a certified reference
// problem that single precision gets wrong in every digit.
TEST(Curvfit, CertifiedDegreeFiveProblem) {
  Points points;
  for (int x = 0; x <= 20; ++x) {
    double y = 0;
    for (int k = 5; k >= 0; --k) y = y * x + 1;
    points.push_back({static_cast<float>(x), static_cast<float>(y)});  // exact in float
  }
  source(points);
  double r2 = 0;
  ASSERT_TRUE(curvfit(5, r2));
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(ws.sx[k], 1.0, 1e-6) << k;
  EXPECT_NEAR(r2, 1.0, 1e-9);
}

TEST(Curvfit, FailuresLeaveSxAndSayWhy) {
  struct Case {
    const char* what;
    Points points;
    int order;
    const char* message;
  };
  const Case cases[] = {
      {"no points", {}, 0, "data set 0 holds no points"},
      {"all x equal, straight line", {{2, 1}, {2, 3}}, 1, "order 1 needs 2 different x values, there are 1"},
      {"two x values, order 2", {{1, 1}, {1, 2}, {2, 3}}, 2, "order 2 needs 3 different x values, there are 2"},
      {"-0 and 0 are one x value",
       {{-0.0f, 1}, {0.0f, 2}, {3, 3}},
       2,
       "order 2 needs 3 different x values, there are 2"},
      {"rank-deficient scaled design", fitdata::clustered(), 9, "NO UNIQUE SOLUTION!"},
  };
  for (const Case& c : cases) {
    source(c.points);
    ws.sx[1] = 11;
    ws.sx[2] = 12;
    double r2 = 0;
    EXPECT_FALSE(curvfit(c.order, r2)) << c.what;
    EXPECT_EQ(ws.sx[1], 11.0f) << c.what;
    EXPECT_EQ(ws.sx[2], 12.0f) << c.what;
    EXPECT_NE(harness::screen().find(c.message), std::string::npos) << c.what << "\n" << harness::screen();
  }
}

// x far from 0, where only a centred solve keeps the digits, and tiny x,
// where no pivot may be judged by an absolute bound.
TEST(Curvfit, OffsetAndTinyXAreSolved) {
  Points far, tiny;
  for (int i = 1; i <= 10; ++i) far.push_back({1e7f + static_cast<float>(i), static_cast<float>(2 * i + 3)});
  for (int i = 0; i <= 9; ++i) tiny.push_back({static_cast<float>(i) / 90, static_cast<float>(i % 3)});
  source(far);
  double r2 = 0;
  ASSERT_TRUE(curvfit(1, r2));
  EXPECT_FLOAT_EQ(static_cast<float>(ws.sx[2]), 2);
  EXPECT_FLOAT_EQ(static_cast<float>(ws.sx[1]), 3 - 2e7f);
  EXPECT_EQ(r2, 1);
  for (int o = 4; o <= 9; ++o) {
    source(tiny);
    EXPECT_TRUE(curvfit(o, r2)) << o << harness::screen();
    EXPECT_LE(r2, 1) << o;
  }
}

// One x far beyond the others leaves pivots far below any fixed fraction of
// the largest, yet the solution is unique: order 9 through points of a
// quadratic finds the quadratic.
TEST(Curvfit, AnOutlyingXStillHasItsUniqueSolution) {
  Points points;
  for (int x : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100})
    points.push_back({static_cast<float>(x), static_cast<float>(3 - 2 * x + x * x)});
  source(points);
  double r2 = 0;
  ASSERT_TRUE(curvfit(9, r2)) << harness::screen();
  EXPECT_NEAR(ws.sx[1], 3, 1e-3);
  EXPECT_NEAR(ws.sx[2], -2, 1e-3);
  EXPECT_NEAR(ws.sx[3], 1, 1e-3);
  for (int k = 4; k <= 10; ++k) EXPECT_NEAR(ws.sx[k], 0, 1e-3) << k;
  EXPECT_NEAR(r2, 1, 1e-9);
}

TEST(Mlregress, OneDataSetIsTheStraightLine) {
  source({{1, 1}, {2, 3}, {3, 2}, {4, 5}, {6, 4}});
  double r2 = 0;
  ASSERT_TRUE(curvfit(1, r2));
  const double a0 = ws.sx[1], a1 = ws.sx[2];
  ws.sx[1] = ws.sx[2] = 0;
  ASSERT_TRUE(mlregress(0, 0));
  EXPECT_DOUBLE_EQ(ws.sx[1], a0);
  EXPECT_DOUBLE_EQ(ws.sx[2], a1);
}

TEST(Mlregress, RecoversAnExactPlaneOfSixRegressors) {
  harness::start("");
  const double truth[7] = {1, 2, 3, -1, 0.5, 4, -2};
  for (int i = 1; i <= 40; ++i) {
    double y = truth[0];
    for (int r = 1; r <= 6; ++r) {
      float x = static_cast<float>((i * (r + 3) * 37 + r * r * 11) % 101);  // spread, not collinear
      support::xat(ws, i, r + 1) = x;
      y += truth[r] * x;
    }
    for (int d = 2; d <= 7; ++d) support::yat(ws, i, d) = static_cast<float>(y);  // whole numbers, exact
  }
  for (int d = 2; d <= 7; ++d) support::setcount(ws, d, 40);
  ASSERT_TRUE(mlregress(2, 7));
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(ws.sx[k + 1], truth[k], 1e-5) << k;
}

// The curve holds its values where it leaves the y axis: the drawing cuts
// it at the frame.
// A decay whose noise takes y below 0 at its tail: the fits in y take every
// point, started from the line through ln y of the points above 0, as
// scipy's curve_fit gives them at tolerances of 1e-15 (R's nls agrees to 8
// digits on the exponential; on the power law it stops 2.6e-6 short, at a
// larger sum of squares). They were refused for the logarithm of a y they
// do not take. The straight lines through ln y,
// and a fit in y with fewer than two points above 0 to start from, are
// refused as before.
TEST(Fitlog, TheFitsInYTakePointsAtOrBelowZero) {
  const std::vector<double> y = {2.98396,   1.98447,    1.34302,    0.911992,   0.62841,   0.4082,     0.261101,
                                 0.166735,  0.137262,   0.114667,   0.0604023,  0.0121654, 0.00552394, 0.0485501,
                                 0.0151512, -0.0272064, 0.00331075, -0.0199232, -0.010346, -0.00825876};
  struct Case {
    int fitype;
    double x0;            // x = x0, x0 + 1, ...
    double a, sa, b, sb;  // R's, to its 10 digits
  };
  for (const Case& c : {Case{EXPONENTIAL_Y, 0, -0.3968157581, 0.00386813203, 2.976065631, 0.0170292005},
                        Case{POWER_Y, 1, -1.093805408, 0.08481176682, 3.226366461, 0.2038994208}}) {
    Points points;
    for (size_t i = 0; i < y.size(); ++i) points.push_back({c.x0 + static_cast<double>(i), y[i]});
    source(points);
    const Fit f = fitlog(c.fitype, 0);
    ASSERT_EQ(f.refused, "") << c.fitype;
    EXPECT_NEAR(f.coef[0], c.a, 1e-8 * std::fabs(c.a)) << c.fitype;
    EXPECT_NEAR(f.se[0], c.sa, 1e-7 * c.sa) << c.fitype;
    EXPECT_NEAR(f.coef[1], c.b, 1e-8 * c.b) << c.fitype;
    EXPECT_NEAR(f.se[1], c.sb, 1e-7 * c.sb) << c.fitype;
    EXPECT_EQ(f.n, 20);
    EXPECT_EQ(fitlog(c.fitype == EXPONENTIAL_Y ? EXPONENTIAL : POWER, 0).refused,
              "point 16: no logarithm of -0.0272064");
  }
  source({{1, 2}, {2, 0}, {3, -1}});
  EXPECT_EQ(fitlog(EXPONENTIAL_Y, 0).refused, "point 2: no logarithm of 0");
  EXPECT_EQ(fitlog(POWER_Y, 0).refused, "point 2: no logarithm of 0");
}

// b·x^a in y takes a point at the origin, as R's nls(y ~ b*x^a) does
// (a = 0.4680393 ± 0.02054664, b = 2.0881333 ± 0.05524368); x < 0 has no
// power and the straight line through ln x none at 0: both refused as before.
TEST(Fitlog, ThePowerInYTakesAPointAtTheOrigin) {
  source({{0, 0}, {1, 2.1}, {2, 2.9}, {3, 3.4}, {4, 4.1}, {5, 4.4}});
  const Fit f = fitlog(POWER_Y, 0);
  ASSERT_EQ(f.refused, "");
  EXPECT_NEAR(f.coef[0], 0.4680393, 1e-7);
  EXPECT_NEAR(f.se[0], 0.02054664, 5e-9);
  EXPECT_NEAR(f.coef[1], 2.0881333, 1e-7);
  EXPECT_NEAR(f.se[1], 0.05524368, 5e-9);
  EXPECT_EQ(fitlog(POWER, 0).refused, "point 1: no logarithm of 0");
  source({{-1, 1}, {1, 2}, {2, 3}, {3, 4}});
  EXPECT_EQ(fitlog(POWER_Y, 0).refused, "point 1: no logarithm of -1");
}

TEST(Calcurvfit, SamplesTheXAxisAndKeepsTheCurvesValues) {
  struct Case {
    int xmin, xmax;
    float first, last;
  };
  for (const Case& c :
       {Case{0, 100, 1, 100}, Case{-50, 50, -49, 50}, Case{0, 1000, 10, 1000}, Case{-30000, 30000, -29400, 30000}}) {
    source({});
    ws.xmin = static_cast<int16_t>(c.xmin);
    ws.xmax = static_cast<int16_t>(c.xmax);
    ws.ymin = -10;
    ws.ymax = 10;
    ws.sx[1] = 0;
    ws.sx[2] = 0.5f;
    ASSERT_EQ(calcurvfit(1, 3, 1), 100);
    EXPECT_EQ(ws.nxy(3), 100);
    EXPECT_EQ(ws.x(1, 3), c.first) << c.xmin;
    EXPECT_EQ(ws.x(100, 3), c.last) << c.xmin;
    for (int i = 1; i <= 100; ++i) {
      EXPECT_DOUBLE_EQ(ws.y(i, 3), 0.5 * ws.x(i, 3)) << c.xmin << " " << i;
    }
    EXPECT_STREQ(ws.plbl[3], "polynomial 1");
  }
}

// On a log x axis the 100 x values are spaced evenly in log x over the
// axis's decades (its limits, or the data's where a limit is not positive),
// so a power curve on log-log axes spans them all; evenly in x it began at
// 10 of 0.001..1000.
TEST(Calcurvfit, ALogXAxisIsSampledEvenlyInLogX) {
  struct Case {
    double xmin, xmax;  // the axis's limits
    double lo, hi;      // as the plot draws them
  };
  for (const Case& c : {Case{0.001, 1000, 0.001, 1000}, Case{0, 100, 0.1, 100}, Case{2, 7, 2, 7}}) {
    source({{0.25, 1}, {50, 2}});
    ws.xscale = AxisScale::Log;
    ws.xmin = c.xmin;
    ws.xmax = c.xmax;
    ws.sx[1] = 3;
    ws.sx[2] = 0.5;
    ASSERT_EQ(calcurvfit(4, 3, 1), 100) << c.xmin;
    const double step = std::log10(c.hi / c.lo) / 100;
    for (int i = 1; i <= 100; ++i) {
      EXPECT_NEAR(std::log10(ws.x(i, 3) / c.lo), i * step, 1e-12) << c.xmin << " " << i;
      EXPECT_NEAR(ws.y(i, 3), 3 * std::sqrt(ws.x(i, 3)), 1e-12 * ws.y(i, 3)) << c.xmin << " " << i;
    }
  }
}

TEST(Calcurvfit, ModelsAndLabels) {
  struct Case {
    int fitype;
    float a1, a2;  // sx[1], sx[2]
    const char* label;
    double (*expect)(double x);
  };
  const Case cases[] = {
      {1, 7, 0, "polynomial 0", [](double) { return 7.0; }},
      {2, 1, 2, "logarithmic", [](double x) { return 2 * std::log(x) + 1; }},
      {3, 2, 0.05f, "exponential", [](double x) { return 2 * std::exp(static_cast<double>(0.05f) * x); }},
      {4, 3, 0.5f, "power", [](double x) { return 3 * std::sqrt(x); }},
  };
  for (const Case& c : cases) {
    source({});
    ws.sx[1] = c.a1;
    ws.sx[2] = c.a2;
    ASSERT_EQ(calcurvfit(c.fitype, 4, c.fitype == 1 ? 0 : 1), 100) << c.label;
    EXPECT_STREQ(ws.plbl[4], c.label);
    for (int i = 1; i <= 100; ++i) {
      const double e = c.expect(i);
      EXPECT_NEAR(ws.y(i, 4), e, 1e-5 * std::fabs(e)) << c.label << " x=" << i;
    }
  }
}

// The CSV export of a fitted curve gives the fit's values, also where the
// curve runs far beyond the y axis (the README's quick start stored 45 there).
TEST(Calcurvfit, TheCsvExportHoldsTheFitsValuesBeyondTheAxes) {
  source({{0, 1}, {10, 31}});
  ws.xmax = 30;
  ws.ymax = 45;
  double r2 = 0;
  ASSERT_TRUE(curvfit(1, r2));
  ASSERT_EQ(calcurvfit(1, 2, 1), 100);
  std::istringstream rows(csv::csv_text(ws));
  std::string row;
  int seen = 0, beyond = 0;
  while (std::getline(rows, row)) {
    if (row.rfind("2,", 0) != 0) continue;
    const size_t y = row.rfind(','), x = row.rfind(',', y - 1);
    const double xv = std::stod(row.substr(x + 1, y - x - 1)), yv = std::stod(row.substr(y + 1));
    EXPECT_NEAR(yv, 1 + 3 * xv, 1e-9 * (1 + 3 * xv)) << row;
    beyond += yv > ws.ymax;
    ++seen;
  }
  EXPECT_EQ(seen, 100);
  EXPECT_EQ(beyond, 52);  // x from 14.7 on: y above 45
}

// The curve comes from the double coefficients of the solve while sx holds
// their rounding, and from sx itself once sx has been set otherwise.
TEST(Calcurvfit, UsesTheCoefficientsThatSxHolds) {
  source({{1, 1}, {2, 3}, {3, 2}, {4, 5}});
  double r2 = 0;
  ASSERT_TRUE(curvfit(1, r2));
  ws.sx[1] = 42;
  ws.sx[2] = 0;
  ASSERT_EQ(calcurvfit(1, 2, 1), 100);
  for (int i = 1; i <= 100; ++i) EXPECT_EQ(ws.y(i, 2), 42.0f);
}

// A cubic fitted to 12 noisy points at x = 1e4 + i, the axes around the
// data: every curve point is the float nearest the least-squares cubic at its
// x, as a long-double solve of the normal equations in x - 10006.5 gives it.
TEST(Calcurvfit, CubicFarFromZeroIsExact) {
  Points points;
  for (int i = 1; i <= 12; ++i) {
    const double t = i - 6.5;
    points.push_back({1e4f + static_cast<float>(i), static_cast<float>(0.25 * t * t * t - 3 * t + (i * 37 % 11) - 5)});
  }
  source(points);
  ws.xmin = 10000;
  ws.xmax = 10013;
  ws.ymin = -1000;
  ws.ymax = 3200;
  double r2 = 0;
  ASSERT_TRUE(curvfit(3, r2));
  ASSERT_EQ(calcurvfit(1, 1, 3), 100);
  long double m[4][5] = {};
  for (const auto& [x, y] : points) {
    const long double t = static_cast<long double>(x) - 10006.5L, p[4] = {1, t, t * t, t * t * t};
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) m[r][c] += p[r] * p[c];
      m[r][4] += p[r] * static_cast<long double>(y);
    }
  }
  for (int i = 0; i < 4; ++i) {
    for (int r = 0; r < 4; ++r) {
      if (r == i) continue;
      const long double f = m[r][i] / m[i][i];
      for (int c = i; c < 5; ++c) m[r][c] -= f * m[i][c];
    }
  }
  for (int i = 1; i <= 100; ++i) {
    const long double t = static_cast<long double>(ws.x(i, 1)) - 10006.5L;
    long double v = 0;
    for (int k = 3; k >= 0; --k) v = v * t + m[k][4] / m[k][k];
    EXPECT_NEAR(ws.y(i, 1), static_cast<double>(v), 1e-10 * std::fmax(1.0, std::fabs(static_cast<double>(v))))
        << "x = " << ws.x(i, 1);
  }
}

// Where the curve is not defined (a logarithm of x <= 0, a power of x < 0)
// or infinite (a pole) its points are left out; defined nowhere, nothing
// changes.
TEST(Calcurvfit, UndefinedAndInfinitePointsAreLeftOut) {
  struct Case {
    const char* what;
    int fitype;
    float a1, a2;  // sx[1], sx[2]
    int xmin, xmax;
    int points;
    float firstx;
    const char* message;
  };
  const Case cases[] = {
      {"logarithm over -10..10", 2, 1, 1, -10, 10, 50, 0.2f, "defined at 50 of its 100 points"},
      {"power of negative x, 0^0.5 = 0", 4, 1, 0.5f, -100, 100, 51, 0, "defined at 51 of its 100 points"},
      {"power with a pole at 0, left out", 4, 1, -1, -100, 100, 50, 2, "defined at 50 of its 100 points"},
      {"logarithm where the axis ends at 0", 2, 1, 1, -100, 0, 0, 0, "not defined anywhere on the x axis"},
  };
  for (const Case& c : cases) {
    source({{5, 6}});
    ws.xmin = static_cast<int16_t>(c.xmin);
    ws.xmax = static_cast<int16_t>(c.xmax);
    ws.ymin = -10;
    std::strcpy(ws.plbl[0], "kept");
    ws.sx[1] = c.a1;
    ws.sx[2] = c.a2;
    EXPECT_EQ(calcurvfit(c.fitype, 0, 1), c.points) << c.what;
    EXPECT_NE(harness::screen().find(c.message), std::string::npos) << c.what << harness::screen();
    if (c.points == 0) {
      EXPECT_EQ(ws.nxy(0), 1) << c.what;
      EXPECT_EQ(ws.x(1, 0), 5.0f) << c.what;
      EXPECT_STREQ(ws.plbl[0], "kept") << c.what;
      continue;
    }
    EXPECT_EQ(ws.nxy(0), c.points) << c.what;
    EXPECT_FLOAT_EQ(static_cast<float>(ws.x(1, 0)), c.firstx) << c.what;
    EXPECT_FLOAT_EQ(static_cast<float>(ws.x(c.points, 0)), static_cast<float>(c.xmax)) << c.what;
    for (int i = 1; i <= c.points; ++i) EXPECT_GE(ws.x(i, 0), c.firstx - 1e-6) << c.what;
    EXPECT_FLOAT_EQ(static_cast<float>(ws.y(1, 0)), c.a2 < 0        ? 0.5f
                                                    : c.fitype == 4 ? 0.0f
                                                                    : std::log(0.2f) + 1)
        << c.what;
  }
}

// e^x over an x axis of 0..1000: far above the y axis from x = 20 on, its
// values kept; from 710 on beyond the doubles, those points left out.
TEST(Calcurvfit, ExponentialBeyondTheDoublesIsLeftOut) {
  source({});
  ws.xmax = 1000;
  ws.ymin = -5;
  ws.ymax = 30000;
  ws.sx[1] = 1;
  ws.sx[2] = 1;
  ASSERT_EQ(calcurvfit(3, 2, 1), 70);
  for (int i = 1; i <= 70; ++i) EXPECT_DOUBLE_EQ(ws.y(i, 2), std::exp(10.0 * i)) << i;
  EXPECT_EQ(ws.x(70, 2), 700);
  EXPECT_NE(harness::screen().find("the curve is defined at 70 of its 100 points"), std::string::npos);
}

}  // namespace
