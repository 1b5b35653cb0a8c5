// The fits at the edges of double precision, and the 95 % intervals.
#include "src/fit/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Kind {
  const char* name;
  int fitype, order;
};
const Kind KINDS[] = {
    {"poly:1", POLYNOMIAL, 1},  {"poly:2", POLYNOMIAL, 2}, {"poly:9", POLYNOMIAL, 9},   {"log", LOGARITHMIC, 1},
    {"exp", EXPONENTIAL, 1},    {"power", POWER, 1},       {"exp:y", EXPONENTIAL_Y, 1}, {"power:y", POWER_Y, 1},
    {"regress", REGRESSION, 1}, {"formula", FORMULA, 1},
};

Fit fitted(const Kind& k, const std::vector<double>& x, const std::vector<double>& y) {
  switch (k.fitype) {
    case POLYNOMIAL: return polyfit(x, y, k.order);
    case REGRESSION: return regressfit({x}, y);
    case FORMULA: {
      auto f = std::make_shared<Formula>();
      std::string why;
      f->compile("a*x + b", why);
      return formulafit(f, x, y, {1, 1});
    }
    default: return logtypefit(k.fitype, x, y);
  }
}

// The points of a curve of each kind's shape, y = g(u), with x = u or y
// scaled: every fit gives back its points to the digits of double, or is
// refused with a reason; none reports a coefficient, an error or an interval
// that is not a number.
TEST(Fit, AtTheEdgesOfDoublePrecisionExactOrRefused) {
  for (double scale : {1e-41, 1e-300, 1e300}) {
    for (bool onx : {true, false}) {
      for (const Kind& k : KINDS) {
        const auto g = [&k](double u) {
          switch (k.fitype) {
            case LOGARITHMIC: return 2 + 3 * std::log(u);
            case EXPONENTIAL:
            case EXPONENTIAL_Y: return 2 * std::exp(0.3 * u);
            case POWER:
            case POWER_Y: return 2 * std::pow(u, 1.5);
            default: return 2 + 3 * u;
          }
        };
        std::vector<double> x, y;
        for (int i = 1; i <= 12; ++i) {
          const double u = i + 0.25 * (i % 3);
          x.push_back(onx ? scale * u : u);
          y.push_back((onx ? 1 : scale) * g(u));
        }
        const Fit f = fitted(k, x, y);
        char at[32];
        std::snprintf(at, sizeof at, " at %g", scale);
        const std::string what = std::string(k.name) + (onx ? " x" : " y") + at;
        if (!f.refused.empty()) {
          // what a double cannot carry; the straight lines it can
          EXPECT_FALSE(k.fitype == POLYNOMIAL && k.order == 1) << what << ": " << f.refused;
          continue;
        }
        for (int j = 0; j < f.p; ++j) {
          EXPECT_TRUE(std::isfinite(f.coef[j]) && std::isfinite(f.se[j]) && std::isfinite(f.lo[j]) &&
                      std::isfinite(f.hi[j]))
              << what << " coefficient " << j;
        }
        for (size_t i = 0; i < x.size(); ++i)
          EXPECT_NEAR(f.at(x[i]) / y[i], 1, k.order == 9 ? 1e-6 : 1e-9) << what << " point " << i;
      }
    }
  }
}

// Ten x values within 1e-40: an order-9 polynomial through them has
// coefficients of some 1e369, beyond double; it is refused, not reported as
// null coefficients.
TEST(Fit, CoefficientsBeyondDoubleAreRefused) {
  std::vector<double> x, y;
  for (int i = 1; i <= 10; ++i) {
    x.push_back(i * 1e-41);
    y.push_back(i * i * 0.5 + (i % 2));
  }
  EXPECT_EQ(polyfit(x, y, 9).refused, OUT_OF_RANGE);
}

// The intervals against R's confint of lm(dist ~ speed, cars) and of
// lm(log(y) ~ x) for b = e^β, printed by R 4.2.2.
TEST(Fit, IntervalsOfTheLinearFits) {
  const std::vector<double> speed = {4,  4,  7,  7,  8,  9,  10, 10, 10, 11, 11, 12, 12, 12, 12, 13, 13,
                                     13, 13, 14, 14, 14, 14, 15, 15, 15, 16, 16, 17, 17, 17, 18, 18, 18,
                                     18, 19, 19, 19, 20, 20, 20, 20, 20, 22, 23, 24, 24, 24, 24, 25};
  const std::vector<double> dist = {2,  10, 4,  22, 16, 10, 18, 26, 34, 17, 28, 14, 20, 24, 28,  26, 34,
                                    34, 46, 26, 36, 60, 80, 20, 26, 54, 32, 40, 32, 40, 50, 42,  56, 76,
                                    84, 36, 46, 68, 32, 48, 52, 56, 64, 66, 54, 70, 92, 93, 120, 85};
  const Fit f = polyfit(speed, dist, 1);
  ASSERT_EQ(f.refused, "");
  EXPECT_NEAR(f.lo[0], -31.16784960239, 1e-9 * 31.2);
  EXPECT_NEAR(f.hi[0], -3.99034017863, 1e-9 * 4);
  EXPECT_NEAR(f.lo[1], 3.09696432814, 1e-9 * 3.1);
  EXPECT_NEAR(f.hi[1], 4.76785319011, 1e-9 * 4.8);
  // a from confint(lm(log(dist) ~ speed)), b from its exp
  const Fit e = logtypefit(EXPONENTIAL, speed, dist);
  ASSERT_EQ(e.refused, "");
  EXPECT_NEAR(e.lo[0], 0.0965197795367, 1e-12);
  EXPECT_NEAR(e.hi[0], 0.14501059450, 1e-12);
  EXPECT_NEAR(e.lo[1], 3.60299223558, 1e-10);
  EXPECT_NEAR(e.hi[1], 7.92864660295, 1e-10);
}

}  // namespace
