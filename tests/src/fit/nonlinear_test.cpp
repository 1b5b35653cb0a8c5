// Nonlinear least squares against certified results, and its refusals.
#include "src/fit/nonlinear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src/fit/formula.h"

namespace {

// Wraps a compiled formula as the model that nlsfit evaluates for values and derivatives. The
// lambda holds f by reference, so the Formula must outlive the Curve.
Curve curve(const Formula& f) {
  return {f.params(),
          [&f](std::span<const double> x, const double* b, double* v, double* jac) { f.eval(x, b, v, jac); }};
}

// Compiles text and fits it; start and the resulting coef follow the formula's parameters, a
// before b in these tests. The local Formula lives until nlsfit has returned its result, which
// keeps the reference inside the curve valid. A compile error is recorded without stopping,
// because a fatal assertion cannot be used in a function that returns a value.
Nonlinear fit(const std::string& text, const std::vector<double>& x, const std::vector<double>& y,
              const std::vector<double>& start) {
  Formula f;
  std::string why;
  EXPECT_TRUE(f.compile(text, why)) << why;
  return nlsfit(curve(f), x, y, start);
}

// NIST StRD Misra1a, y = b1·(1 - e^(-b2·x)), from its first start: the
// certified values and standard errors, to the digits they are given.
TEST(Nlsfit, CertifiedMisra1a) {
  const std::vector<double> y = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02,
                                 44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78};
  const std::vector<double> x = {77.6,  114.9, 141.1, 190.8, 239.9, 289.0, 332.8,
                                 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
  const Nonlinear r = fit("a*(1-exp(-b*x))", x, y, {500, 1e-4});
  ASSERT_EQ(r.refused, "");
  EXPECT_NEAR(r.coef[0], 2.3894212918E+02, 1e-8 * 2.4e2);
  EXPECT_NEAR(r.coef[1], 5.5015643181E-04, 1e-8 * 5.5e-4);
  EXPECT_NEAR(r.se[0], 2.7070075241E+00, 1e-7 * 2.7);
  EXPECT_NEAR(r.se[1], 7.2668688436E-06, 1e-7 * 7.3e-6);
  EXPECT_NEAR(r.sd, 1.0187876330E-01, 1e-9);
  // 14 points less 2 coefficients.
  EXPECT_EQ(r.dof, 12);
}

// Points on the curve: the coefficients exactly, at every magnitude that
// double holds, and standard errors of 0.
TEST(Nlsfit, PointsOnTheCurveAtAnyScale) {
  // The squares of y at 1e300 overflow a double and those at 1e-300 underflow to 0, so a plain sum
  // of squares would fail at both ends.
  for (double scale : {1e-300, 1e-41, 1.0, 1e41, 1e300}) {
    std::vector<double> x, y;
    for (int i = 0; i < 8; ++i) {
      x.push_back(i);
      y.push_back(scale * 3 * std::exp(-0.5 * i));
    }
    // The start is off in both parameters: a begins at a third of its true value 3·scale, and b at
    // twice its true 0.5.
    const Nonlinear r = fit("a*exp(-b*x)", x, y, {scale, 1});
    ASSERT_EQ(r.refused, "") << scale;
    // Dividing by scale makes the tolerance relative. An absolute 1e-12 would accept anything at
    // 1e-300 and could not be met at 1e300.
    EXPECT_NEAR(r.coef[0] / scale, 3, 1e-12) << scale;
    EXPECT_NEAR(r.coef[1], 0.5, 1e-12) << scale;
    EXPECT_NEAR(r.r2, 1, 1e-15) << scale;
    EXPECT_LT(r.se[0] / scale, 1e-10) << scale;
  }
}

// The line through (1, 3) and (2, 5) has slope 2 and intercept 1. No degrees of freedom remain, so
// the fit succeeds but its standard errors and sd are NaN rather than 0.
TEST(Nlsfit, AsManyPointsAsCoefficientsGiveNoErrors) {
  const Nonlinear r = fit("a*x + b", {1, 2}, {3, 5}, {1, 1});
  ASSERT_EQ(r.refused, "");
  EXPECT_NEAR(r.coef[0], 2, 1e-12);
  EXPECT_NEAR(r.coef[1], 1, 1e-12);
  EXPECT_TRUE(std::isnan(r.se[0]) && std::isnan(r.sd));
}

// A power law with a point at the origin, against R's
// nls(y ~ a*x^b, start = list(a = 1, b = 1)): a = 2.0881333 ± 0.05524368,
// b = 0.4680393 ± 0.02054664. It was refused as not converging.
TEST(Nlsfit, APowerLawThroughTheOrigin) {
  // At x = 0 the derivative by b, a·x^b·ln x, is 0 times minus infinity, a NaN if computed
  // literally, although its limit for b > 0 is 0. Here the factor is coef[0] and the exponent
  // coef[1], the reverse of the order fitlog gives for POWER_Y.
  const Nonlinear r = fit("a*x^b", {0, 1, 2, 3, 4, 5}, {0, 2.1, 2.9, 3.4, 4.1, 4.4}, {1, 1});
  ASSERT_EQ(r.refused, "");
  EXPECT_NEAR(r.coef[0], 2.0881333, 5e-7);
  EXPECT_NEAR(r.coef[1], 0.4680393, 5e-7);
  EXPECT_NEAR(r.se[0], 0.05524368, 5e-8);
  EXPECT_NEAR(r.se[1], 0.02054664, 5e-8);
}

TEST(Nlsfit, Refusals) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<double> x, y, start;
    const char* why;
  };
  const std::vector<double> x = {1, 2, 3, 4}, y = {2, 4.1, 5.9, 8};
  // The singular cases differ in their gradients: 0*b gives a column of zeros, while a*b*x gives
  // the columns b·x and a·x, which are proportional at any a and b. The undefined case takes
  // log(-1) at its first point.
  const Case cases[] = {
      {"too few points", "a*x + b + c", {1, 2}, {1, 2}, {1, 1, 1}, "3 coefficients need 3 points, there are 2"},
      {"undefined at the start",
       "log(a*x)",
       x,
       y,
       {-1},
       "the curve is not defined at point 1 (x = 1) with the starting values"},
      {"a parameter without effect",
       "a*x + 0*b",
       x,
       y,
       {1, 1},
       "the coefficients are not all determined by the data (singular gradient)"},
      {"two parameters as one",
       "a*b*x",
       x,
       y,
       {1, 1},
       "the coefficients are not all determined by the data (singular gradient)"},
      {"drifting off to b without bound",
       "a*x/(b+x)",
       x,
       {-1, 2, -3, 4},
       {1, 1},
       "the fit does not converge after 192 iterations"},
      {"no minimum to converge to",
       "a*exp(b*x)",
       x,
       {1, -1, 1, -1},
       {1, 1},
       "the fit does not converge after 500 iterations"},
  };
  // The whole message is compared, iteration counts included, so a change to the iteration or its
  // stopping rule can alter the last two expected texts.
  for (const Case& c : cases) EXPECT_EQ(fit(c.text, c.x, c.y, c.start).refused, c.why) << c.what;
}

}  // namespace
