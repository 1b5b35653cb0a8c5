// The Bezier curve of a data set's points and its polynomial evaluator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fitdata.h"
#include "src/fit/bezier.h"
#include "src/workspace.h"
#include "support/harness.h"

namespace {

using fitdata::Points;

void control(int d, const Points& points) {
  harness::start("");
  fitdata::put(d, points);
  ws.nds = static_cast<int16_t>(d);
}

float param(int i) { return static_cast<float>(i - 1) / 100.0f; }

// B(t) by de Casteljau's repeated interpolation in long double: an independent reference.
std::pair<double, double> casteljau(const Points& p, long double t) {
  std::vector<long double> xs, ys;
  for (const auto& [x, y] : p) {
    xs.push_back(x);
    ys.push_back(y);
  }
  for (size_t level = p.size() - 1; level > 0; --level) {
    for (size_t j = 0; j < level; ++j) {
      xs[j] = (1 - t) * xs[j] + t * xs[j + 1];
      ys[j] = (1 - t) * ys[j] + t * ys[j + 1];
    }
  }
  return {static_cast<double>(xs[0]), static_cast<double>(ys[0])};
}

TEST(Polyval, Horner) {
  const double c[] = {1, 2, 3};
  EXPECT_EQ(polyval(c, 2, 2), 17);
  EXPECT_EQ(polyval(c, 0, 5), 1);
  EXPECT_EQ(polyval(c, -1, 5), 1);
}

TEST(Bplot, SmallCurves) {
  struct Case {
    const char* what;
    Points points;
    int index;
    float x, y;
  };
  const Case cases[] = {
      {"a single control point everywhere", {{3, 4}}, 77, 3, 4},
      {"a line stops short of its end", {{0, 0}, {10, 10}}, 100, 9.9f, 9.9f},
      {"the first point is the first control point", {{0, 0}, {1, 2}, {2, 0}}, 1, 0, 0},
      {"the middle of a parabola", {{0, 0}, {1, 2}, {2, 0}}, 51, 1, 1},
  };
  for (const Case& c : cases) {
    control(0, c.points);
    bplot(2);
    EXPECT_EQ(ws.nxy(2), 100) << c.what;
    // the parameter of a point is still sampled in single precision
    EXPECT_NEAR(ws.x(c.index, 2), c.x, 1e-6) << c.what;
    EXPECT_NEAR(ws.y(c.index, 2), c.y, 1e-6) << c.what;
  }
}

// Degrees far beyond 16-bit binomials, where the factored form overflows and
// underflows in single precision near t = 0.99: every curve point is B(t_i)
// to float precision.
TEST(Bplot, HighDegreesMatchDeCasteljau) {
  for (int count : {15, 16, 30, 64, 99, 100}) {
    Points p;
    for (int j = 0; j < count; ++j) {
      p.push_back({static_cast<float>(j * 3 % 17) - 8.5f, static_cast<float>(std::sin(j) * 1e4)});
    }
    control(1, p);
    bplot(5);
    for (int i = 1; i <= 100; ++i) {
      auto [x, y] = casteljau(p, param(i));
      EXPECT_NEAR(ws.x(i, 5), x, 2e-6 * 8.5) << count << " " << i;
      EXPECT_NEAR(ws.y(i, 5), y, 2e-6 * 1e4) << count << " " << i;
    }
  }
}

// Equal control points give that point, and control points spaced evenly on
// a line give n·t along it: both need every binomial coefficient exact.
TEST(Bplot, ConstantAndLinearPolygonsAtEveryDegree) {
  for (int count = 1; count <= 100; ++count) {
    Points p;
    for (int j = 0; j < count; ++j) p.push_back({static_cast<float>(j), 7.25f});
    control(3, p);
    bplot(3);  // in place
    for (int i = 1; i <= 100; ++i) {
      ASSERT_NEAR(ws.y(i, 3), 7.25f, 4e-6f) << count << " " << i;
      ASSERT_NEAR(ws.x(i, 3), (count - 1) * static_cast<double>(param(i)), 4e-6 * count) << count << " " << i;
    }
  }
}

TEST(Bplot, InPlaceGivesTheSameCurve) {
  const Points p = {{0, 0}, {1, 5}, {4, -2}, {6, 3}, {9, 9}};
  control(0, p);
  bplot(1);
  control(0, p);
  bplot(0);
  for (int i = 1; i <= 100; ++i) {
    auto [x, y] = casteljau(p, param(i));
    EXPECT_NEAR(ws.x(i, 0), x, 1e-5);
    EXPECT_NEAR(ws.y(i, 0), y, 1e-5);
  }
}

}  // namespace
