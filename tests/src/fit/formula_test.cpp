// Formulas typed by the user: what they compute, their derivatives, and the
// texts that are no formula.
#include "src/fit/formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

Formula compiled(const std::string& text) {
  Formula f;
  std::string why;
  EXPECT_TRUE(f.compile(text, why)) << text << ": " << why;
  return f;
}

double at(const Formula& f, double x, std::vector<double> p) {
  double v = 0;
  f.eval({&x, 1}, p.data(), &v, nullptr);
  return v;
}

TEST(Formula, ValuesFollowTheUsualPrecedence) {
  struct Case {
    const char* text;
    double x;
    std::vector<double> p;  // in alphabetical order of the letters used
    double value;
  };
  const Case cases[] = {
      {"a*x + b", 2, {3, 1}, 7},
      {"-x^2", 3, {}, -9},
      {"2^-1", 0, {}, 0.5},
      {"2^3^2", 0, {}, 512},
      {"2**3", 0, {}, 8},
      {"a*x**2/b", 2, {3, 4}, 3},
      {"x/(b+x)*a", 1, {2, 3}, 0.5},  // a = 2, b = 3
      {"8/2/2", 0, {}, 2},
      {"8-2-2", 0, {}, 4},
      {"pow(x, 0.5) + sqrt(x)", 16, {}, 8},
      {"log(exp(a)) + ln(1) + log10(1000)", 0, {2.5}, 5.5},
      {"abs(-x) + cos(pi) + sin(0) + tan(0)", 4, {}, 3},
      {"asin(1) + acos(1) + atan(0)", 0, {}, std::numbers::pi / 2},
      {"sinh(0) + cosh(0) + tanh(0)", 0, {}, 1},
      {"1e-3*x + .5 + 2.5E2", 1000, {}, 251.5},
      {" c * exp( - h * x ) ", 0, {4, 1}, 4},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(at(compiled(c.text), c.x, c.p), c.value) << c.text;
}

TEST(Formula, LettersAreTheParametersUsedInAlphabeticalOrder) {
  EXPECT_EQ(compiled("c*x + a").letters(), "ac");
  EXPECT_EQ(compiled("h - b*x + b").letters(), "bh");
  EXPECT_EQ(compiled("2*x").letters(), "");
  EXPECT_EQ(compiled("exp(e)").letters(), "e");  // e is a parameter, not Euler's number
}

// The derivatives by forward differentiation against central differences.
TEST(Formula, DerivativesMatchDifferences) {
  const char* texts[] = {
      "a*x/(b+x)",           "a*exp(-b*x) + c",     "a*x^b",
      "pow(a, x) * sqrt(b)", "log(a*x) - log10(b)", "sin(a*x) * cos(b)",
      "tan(a) + atan(b*x)",  "asin(a) + acos(b)",   "sinh(a) * cosh(b) / tanh(a+b)",
      "abs(a - 3) * b^2",    "-(a - b)/(a*b)",      "x^a^b",
  };
  const std::vector<double> p = {0.3, 0.7, 1.2};
  for (const char* text : texts) {
    const Formula f = compiled(text);
    const int n = f.params();
    for (double x : {0.5, 2.0}) {
      double v, jac[3];
      f.eval({&x, 1}, p.data(), &v, jac);
      EXPECT_DOUBLE_EQ(v, at(f, x, p)) << text;
      for (int k = 0; k < n; ++k) {
        const double h = 1e-6;
        std::vector<double> up = p, down = p;
        up[k] += h;
        down[k] -= h;
        const double diff = (at(f, x, up) - at(f, x, down)) / (2 * h);
        EXPECT_NEAR(jac[k], diff, 1e-6 * (1 + std::fabs(diff))) << text << " d/d" << f.letters()[k] << " at " << x;
      }
    }
  }
}

// At x = 0 a power x^b (b > 0) is 0 for every b near, so its derivative in b
// is 0; 0·ln(0) made it NaN, and a power law through a point at the origin
// could not be fitted.
TEST(Formula, APowerOfZeroHasADerivative) {
  struct Case {
    const char* text;
    double da, db;  // at x = 0, a = 2, b = 0.5
  };
  for (const Case& c : {Case{"a*x^b", 0, 0}, Case{"a*pow(x, b)", 0, 0}, Case{"a + x^b", 1, 0}, Case{"a^b*x", 0, 0}}) {
    const Formula f = compiled(c.text);
    double x = 0, v, jac[2];
    const double p[] = {2, 0.5};
    f.eval({&x, 1}, p, &v, jac);
    EXPECT_EQ(jac[0], c.da) << c.text;
    EXPECT_EQ(jac[1], c.db) << c.text;
  }
}

// A parameter that a value does not depend on stays out of its derivative,
// even where the value is infinite.
TEST(Formula, NoDerivativeWhereAParameterDoesNotEnter) {
  const Formula f = compiled("a + 1/x");
  double x = 0, v, jac[1];
  const double p[] = {2};
  f.eval({&x, 1}, p, &v, jac);
  EXPECT_EQ(v, INFINITY);
  EXPECT_EQ(jac[0], 1);
}

TEST(Formula, TextsThatAreNoFormulaSayWhereAndWhy) {
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"", "the formula is empty"},
      {"   ", "the formula is empty"},
      {"a*(x+b", "'(' at character 3 is not closed"},
      {"a*x)", "unexpected ')' at character 4"},
      {"a*x+", "the formula ends where a value is expected"},
      {"a x", "unexpected 'x' at character 3"},
      {"a*foo(x)", "unknown function 'foo' at character 3"},
      {"a*y + b", "unknown name 'y' at character 3"},
      {"k*x", "unknown name 'k' at character 1"},
      {"x(2)", "unknown function 'x' at character 1"},
      {"pow(x)", "pow takes two arguments at character 1"},
      {"exp(x, a)", "exp takes one argument at character 1"},
      {"sqrt(x", "'(' at character 5 is not closed"},
      {"sqrt(x a)", "')' expected at character 8"},
      {"a*#", "unexpected '#' at character 3"},
      {"a*1e999", "number out of range at character 3"},
      {"a**", "the formula ends where a value is expected"},
  };
  for (const Case& c : cases) {
    Formula f;
    std::string why;
    EXPECT_FALSE(f.compile(c.text, why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

}  // namespace

// Starting values as people type them: apart by commas, semicolons or blanks.
TEST(Formula, StartingValuesInEveryCommonLayout) {
  struct Case {
    const char* start;
    std::vector<double> values;  // a, b, c
  };
  const Case cases[] = {
      {"", {1, 1, 1}},
      {"a=70, b=0.05, c=20", {70, 0.05, 20}},
      {"a=70 b=0.05 c=20", {70, 0.05, 20}},
      {" c = 20 ;a= 70\tb =0.05 ", {70, 0.05, 20}},
      {"b=2,,", {1, 2, 1}},
  };
  for (const Case& c : cases) {
    Formula f;
    std::vector<double> values;
    EXPECT_EQ(prepare("c + a*exp(-b*x)", c.start, f, values), "") << c.start;
    EXPECT_EQ(values, c.values) << c.start;
  }
  Formula f;
  std::vector<double> values;
  EXPECT_EQ(prepare("c + a*exp(-b*x)", "a=1 b", f, values), "a starting value is letter=number, not 'b'");
}
