// The curve-fit menu driven by key scripts: what each fit shows and writes,
// and the refusals that leave the workspace as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fitdata.h"
#include "platform/console/console.h"
#include "src/fit/curvefit.h"
#include "src/fit/model.h"
#include "src/workspace.h"
#include "support/harness.h"
#include "tests/support/points.h"

namespace {

using fitdata::Points;

// Starts the keys on the default 0..100 axes, data set 0 holding the points
// and data set 1 a point of its own in plot mode 2.
void start(const std::string& keys, const Points& source) {
  harness::start(keys);
  ws.xmax = ws.ymax = 100;
  fitdata::put(0, source);
  fitdata::put(1, {{50, 50}});
  ws.pf[1][3] = 2;
  std::strcpy(ws.plbl[1], "old");
}

bool shows(const std::string& text) { return harness::screen().find(text) != std::string::npos; }

const Points LINE = {{1, 2}, {2, 4}, {3, 6}};

TEST(CurveFitMenu, RowsAndLeavingKeys) {
  harness::start("e");
  curvefit();
  EXPECT_EQ(harness::row(6), "                   ║          CURVE FIT MENU                 ║");
  EXPECT_EQ(harness::row(8), "                   ║  1.  pol(Y)nomial (deg 1-9)        |    ║");
  EXPECT_EQ(harness::row(13), "                   ║  6.  (M)ultiple linear regression  |    ║");
  EXPECT_EQ(harness::row(14), "                   ║  7.  (F)ormula, least squares in y |    ║");
  EXPECT_STREQ(ws.menu2, "ygxwbmf  vodle");
  for (const char* leave : {"e", "<Esc>", "8", "9"}) {
    harness::start(leave);
    curvefit();
    EXPECT_EQ(harness::keys_left(), 0u) << leave;
  }
}

TEST(CurveFitMenu, PolynomialShowsItsCoefficientsAndWritesTheCurve) {
  start("y011", LINE);
  EXPECT_THROW(curvefit(), console::KeysExhausted);  // at "hit any key"
  EXPECT_EQ(harness::screen(),
            "File is :\n"
            "\n"
            "curve fit of the form a(0) + a(1)*x + a(2)*x^2 + a(3)*x^3 + ...\n"
            "a(0) = 0 ± 0   95%: [0, 0]\n"
            "a(1) = 2 ± 0   95%: [2, 2]\n"
            " R^2 = 1\n"
            "\n"
            "hit any key when ready" +
                std::string(17, '\n'));
  start("y011xe", LINE);
  curvefit();
  EXPECT_EQ(ws.nds, 0);
  EXPECT_EQ(ws.nxy(1), 100);
  EXPECT_STREQ(ws.plbl[1], "polynomial 1");
  EXPECT_EQ(ws.pf[1][3], 5);
  for (int i = 1; i <= 100; ++i) {
    EXPECT_EQ(ws.x(i, 1), static_cast<float>(i));
    EXPECT_DOUBLE_EQ(ws.y(i, 1), 2.0 * i) << i;
  }
}

// Order 9 with its standard errors in the dialogue frame: row 1 the status
// line, row 25 the frame's empty row.
TEST(CurveFitMenu, OrderNineWithErrorsFitsTheWorkWindow) {
  Points points;
  for (int i = 1; i <= 100; ++i) {
    points.push_back({static_cast<float>(i), static_cast<float>(50 + 30 * std::sin(i / 15.0) + (i * 7919 % 13) - 6)});
  }
  start("y019", points);
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  // The numbers are those of the exact least squares of these points, in
  // rational arithmetic; the intervals those of R's confint.
  EXPECT_EQ(harness::screen(),
            "File is :\n"
            "\n"
            "curve fit of the form a(0) + a(1)*x + a(2)*x^2 + a(3)*x^3 + ...\n"
            "a(0) = 45.0027 ± 5.08853   95%: [34.8935, 55.112]\n"
            "a(1) = 4.51473 ± 2.71056   95%: [-0.870263, 9.89973]\n"
            "a(2) = -0.385421 ± 0.477353   95%: [-1.33377, 0.562924]\n"
            "a(3) = 0.0259581 ± 0.0393715   95%: [-0.0522603, 0.104176]\n"
            "a(4) = -0.00107026 ± 0.00177763   95%: [-0.00460184, 0.00246131]\n"
            "a(5) = 2.49624e-05 ± 4.73224e-05   95%: [-6.90519e-05, 0.000118977]\n"
            "a(6) = -3.42263e-07 ± 7.62047e-07   95%: [-1.8562e-06, 1.17168e-06]\n"
            "a(7) = 2.76737e-09 ± 7.2892e-09   95%: [-1.17139e-08, 1.72486e-08]\n"
            "a(8) = -1.22411e-11 ± 3.80869e-11   95%: [-8.79074e-11, 6.34252e-11]\n"
            "a(9) = 2.27993e-14 ± 8.36737e-14   95%: [-1.43433e-13, 1.89032e-13]\n"
            " R^2 = 0.969068\n"
            "\n"
            "hit any key when ready" +
                std::string(9, '\n'));
}

TEST(CurveFitMenu, DialoguePromptsOfAFit) {
  start("y01", LINE);
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  EXPECT_EQ(harness::row(3), "data set to curve fit :0");
  EXPECT_EQ(harness::row(4), "data set that curve fit will become : 1");
  EXPECT_EQ(harness::row(5), "order of least squares polynomial to fit to data (<10) :");
}

// A key that is no digit at a data-set or order prompt rings the bell and is
// not taken: "yq11" no longer fits data set 0 into data set 1.
TEST(CurveFitMenu, DataSetAndOrderPromptsTakeOnlyDigits) {
  start("yq0x1<Enter><Down>0", {{1, 1}, {2, 4}, {3, 10}});
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  EXPECT_EQ(harness::bells(), 4);
  EXPECT_TRUE(shows("a(0) = 5 ± 2.64575   95%: [-6.38375, 16.3837]\n R^2 = 0\n")) << harness::screen();
  start("yq11<Esc>e", {{1, 1}, {2, 4}, {3, 10}});
  fitdata::put(1, {{5, 6}});
  const Workspace before = ws;
  curvefit();
  EXPECT_EQ(harness::bells(), 1);
  EXPECT_EQ(fitdata::changes(before), "");
}

TEST(CurveFitMenu, AllYEqualShowsRSquaredAsNotDefined) {
  start("y012", {{1, 3}, {2, 3}, {4, 3}});
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  EXPECT_TRUE(shows("a(0) = 3 ± -\n")) << harness::screen();
  EXPECT_TRUE(shows("\n R^2 = not defined (all y equal)\n"));
}

TEST(CurveFitMenu, SourceAsDestinationIsReplacedByItsCurve) {
  start("y001xe", LINE);
  curvefit();
  EXPECT_EQ(ws.nxy(0), 100);
  EXPECT_DOUBLE_EQ(ws.y(10, 0), 20);
  EXPECT_EQ(ws.pf[0][3], 5);
}

TEST(CurveFitMenu, LogarithmicExponentialAndPowerFits) {
  struct Case {
    const char* keys;
    double (*curve)(double x);
    const char* heading;  // up to a's standard error, which the float rounding of y sets
    const char* bshown;   // b up to its standard error
    const char* r2;       // the R² lines up to the fit in y, or the "Hit any key" text
    const char* label;
    double a, b;
    double (*logx)(double), (*logy)(double);  // the points the destination holds before the curve
  };
  auto same = [](double v) { return v; };
  auto ln = [](double v) { return std::log(v); };
  const Case cases[] = {
      {"g03", [](double x) { return 3 * std::log(x) + 1; }, "\n curve of the form :  y = a*ln(x) + b\n a= 3 ± ",
       "e-08   b= 1 ± ", "e-08\n R^2 = 1\n\n Hit any key when ready", "logarithmic", 3, 1, ln, same},
      {"x03", [](double x) { return 2 * std::exp(0.5 * x); }, "\n curve fit of the form : y = b*exp(a*x)\n a= 0.5 ± ",
       "e-09   b= 2 ± ", "e-08\n R^2 = 1\n R^2 of y = 1\n least squares in y:\n a= 0.5 ± ", "exponential", 0.5, 2, same,
       ln},
      {"w03", [](double x) { return 4 * std::pow(x, 1.5); }, "\n curve fit of the form :  y = b*x^a\n a= 1.5 ± ",
       "e-08   b= 4 ± ", "e-08\n R^2 = 1\n R^2 of y = 1\n least squares in y:\n a= 1.5 ± ", "power", 1.5, 4, ln, ln},
  };
  for (const Case& c : cases) {
    Points points;
    for (int x = 1; x <= 6; ++x) points.push_back({static_cast<float>(x), static_cast<float>(c.curve(x))});
    start(c.keys, points);
    EXPECT_THROW(curvefit(), console::KeysExhausted) << c.keys;
    for (const char* part : {c.heading, c.bshown, c.r2})
      EXPECT_TRUE(shows(part)) << c.keys << "\n" << harness::screen();
    if (c.logy == ln) {
      EXPECT_TRUE(
          shows("\n R^2 of y = 1\n (Y) puts this curve into the data set, any other key the one above\n\n"
                " Hit any key when ready"))
          << c.keys << "\n"
          << harness::screen();
    }
    EXPECT_EQ(ws.nds, 3) << c.keys;
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(ws.x(i, 3), c.logx(points[i - 1].first)) << c.keys;
      EXPECT_EQ(ws.y(i, 3), c.logy(points[i - 1].second)) << c.keys;
    }
    start(std::string(c.keys) + "xe", points);
    curvefit();
    EXPECT_NEAR(ws.sx[2], c.a, 1e-5) << c.keys;
    EXPECT_NEAR(ws.sx[1], c.b, 1e-5) << c.keys;
    EXPECT_EQ(ws.nds, 3) << c.keys;
    EXPECT_STREQ(ws.plbl[3], c.label);
    EXPECT_EQ(ws.nxy(3), 100);
    EXPECT_EQ(ws.pf[3][3], 5);
    for (int i = 1; i <= 100; ++i) {
      EXPECT_NEAR(ws.y(i, 3), c.curve(i), 1e-4 * c.curve(i)) << c.keys << i;
    }
  }
}

TEST(CurveFitMenu, BezierWritesTheCurveAtOnce) {
  start("b01e", {{0, 0}, {1, 2}, {2, 0}});
  curvefit();
  EXPECT_EQ(harness::keys_left(), 0u);
  EXPECT_EQ(ws.nxy(1), 100);
  EXPECT_DOUBLE_EQ(ws.x(51, 1), 1);
  EXPECT_DOUBLE_EQ(ws.y(51, 1), 1);
  EXPECT_STREQ(ws.plbl[1], "old");
  EXPECT_EQ(ws.pf[1][3], 5);
}

// Data sets 2 to 4 share the y values; x of 2 and 3 are independent, 4 a mix.
void regression_data() {
  for (int i = 1; i <= 8; ++i) {
    float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 3);
    support::xat(ws, i, 2) = a;
    support::xat(ws, i, 3) = b;
    support::xat(ws, i, 4) = c;
    for (int d = 2; d <= 4; ++d) support::yat(ws, i, d) = 1 + 2 * a - b + 0.5f * c;
  }
  for (int d = 2; d <= 4; ++d) support::setcount(ws, d, 8);
}

TEST(CurveFitMenu, RegressionShowsItsCoefficientsAndRSquared) {
  start("m24", {});
  regression_data();
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  EXPECT_TRUE(shows("\ncurve fit of the form a(0) + a(1)*x1 + a(2)*x2 + a(3)*x3 + ...\na(0) = 1 ± "))
      << harness::screen();
  EXPECT_TRUE(shows("\n R^2 = 1\n\nhit any key when ready\n"));
  EXPECT_NEAR(ws.sx[1], 1, 1e-5);
  EXPECT_NEAR(ws.sx[2], 2, 1e-5);
  EXPECT_NEAR(ws.sx[3], -1, 1e-5);
  EXPECT_NEAR(ws.sx[4], 0.5, 1e-5);
  start("m22", {});
  regression_data();
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  EXPECT_TRUE(shows("\na(1) = ")) << harness::screen();
  EXPECT_FALSE(shows("\na(2) = "));
}

// Ten data sets of 20 points sharing y = 1 + Σ r·x_r + noise: the results
// take the work window, and the status line and the command bar stay.
TEST(CurveFitMenu, RegressionOfTenDataSetsFitsTheWorkWindow) {
  start("m09", {});
  for (int i = 1; i <= 20; ++i) {
    double y = 1 + ((i * 7919) % 13 - 6) * 20.0;
    for (int d = 0; d < 10; ++d) {
      const unsigned hash =
          ((static_cast<unsigned>(i) * 73856093u) ^ (static_cast<unsigned>(d) * 19349663u)) * 2654435761u;
      support::xat(ws, i, d) = static_cast<float>((hash >> 20) % 100);
      y += d * static_cast<double>(ws.x(i, d));
    }
    for (int d = 0; d < 10; ++d) support::yat(ws, i, d) = static_cast<float>(y);
  }
  for (int d = 0; d < 10; ++d) support::setcount(ws, d, 20);
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  // The numbers are numpy's lstsq and s²·(XᵀX)⁻¹ of these points.
  EXPECT_EQ(harness::screen(),
            "File is :\n"
            "\n"
            "curve fit of the form a(0) + a(1)*x1 + a(2)*x2 + a(3)*x3 + ...\n"
            "a(0) = 20.3898 ± 151.341   95%: [-321.967, 362.747]\n"
            "a(1) = 0.0978041 ± 0.80984   95%: [-1.73418, 1.92979]\n"
            "a(2) = -0.76493 ± 0.673125   95%: [-2.28764, 0.757784]\n"
            "a(3) = 2.20999 ± 0.799208   95%: [0.402056, 4.01793]\n"
            "a(4) = 3.32565 ± 0.674792   95%: [1.79916, 4.85213]\n"
            "a(5) = 4.23779 ± 0.907925   95%: [2.18392, 6.29167]\n"
            "a(6) = 4.82014 ± 1.49251   95%: [1.44385, 8.19642]\n"
            "a(7) = 5.51753 ± 0.652704   95%: [4.04101, 6.99405]\n"
            "a(8) = 6.23454 ± 1.03179   95%: [3.90046, 8.56861]\n"
            "a(9) = 8.67563 ± 0.59368   95%: [7.33263, 10.0186]\n"
            "a(10) = 10.4079 ± 0.902141   95%: [8.3671, 12.4487]\n"
            " R^2 = 0.990099\n"
            "\n"
            "hit any key when ready\n"
            "\n\n\n\n\n\n\n"
            " (V)IEW    D(O)S COMMAND     (D)IR    (L)OOK/CHANGE    (E)XIT <=");
}

// Each refusal names the problem, waits for a key and leaves the workspace as
// it was; keys up to the wait, and the data the command sees.
struct Refusal {
  const char* keys;
  Points source;
  const char* message;
  int xmin = 0, xmax = 100;
};

void refused(const Refusal& c, void (*data)()) {
  start(c.keys, c.source);
  ws.xmin = static_cast<int16_t>(c.xmin);
  ws.xmax = static_cast<int16_t>(c.xmax);
  data();
  const Workspace before = ws;
  EXPECT_THROW(curvefit(), console::KeysExhausted) << c.keys;
  EXPECT_TRUE(shows(c.message)) << c.keys << "\n" << harness::screen();
  start(std::string(c.keys) + "xe", c.source);
  ws.xmin = static_cast<int16_t>(c.xmin);
  ws.xmax = static_cast<int16_t>(c.xmax);
  data();
  curvefit();
  EXPECT_EQ(harness::keys_left(), 0u) << c.keys;
  EXPECT_EQ(fitdata::changes(before), "") << c.keys;
}

TEST(CurveFitMenu, FitRefusals) {
  const Refusal cases[] = {
      {"y012", {}, "\n data set 0 holds no points"},
      {"g01", {}, "\n data set 0 holds no points"},
      {"b01", {}, "\n data set 0 holds no points"},
      {"y011", {{2, 1}, {2, 5}}, "\n order 1 needs 2 different x values, there are 1"},
      {"y013", {{1, 1}, {2, 5}, {1, 3}}, "\n order 3 needs 4 different x values, there are 2"},
      {"g01", {{1, 1}, {0, 5}}, "\n point 2: no logarithm of 0"},
      {"x01", {{1, 1}, {2, -5}}, "\n point 2: no logarithm of -5"},
      {"w01", {{-1, 1}, {2, 5}}, "\n point 1: no logarithm of -1"},
      {"w01", {{1, 1}, {2, 0}}, "\n point 2: no logarithm of 0"},
      {"x01", {{3, 1}, {3, 5}}, "\n order 1 needs 2 different x values, there are 1"},
      {"y019", fitdata::clustered(), "\n NO UNIQUE SOLUTION!"},
      {"x01", {{-10, 1e300}, {-9, 1e308}}, "\n SOLUTION OUT OF RANGE!"},  // b = e^875
      {"g01x", {{1, 1}, {2, 5}}, "\n the curve is not defined anywhere on the x axis", -50, 0},
      {"w01x", {{1, 1}, {2, 5}}, "\n the curve is not defined anywhere on the x axis", -50, -1},
  };
  for (const Refusal& c : cases) refused(c, [] {});
}

TEST(CurveFitMenu, NoUniqueSolutionShowsNoCoefficients) {
  start("y019", fitdata::clustered());
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  EXPECT_EQ(harness::row(5), "order of least squares polynomial to fit to data (<10) :9");
  EXPECT_EQ(harness::row(6), " NO UNIQUE SOLUTION!");
  EXPECT_FALSE(shows("a(0)"));
}

TEST(CurveFitMenu, RegressionRefusals) {
  const Refusal cases[] = {
      {"m32", {}, "\n the last data set is below the first"},
      {"m24", {}, "\n data set 3 holds fewer points than data set 2"},
      {"m56", {}, "\n data set 5 holds no points"},
      {"m23", {}, "\n NO UNIQUE SOLUTION!"},  // data set 3 a copy of 2: collinear regressors
      {"m24", {}, "\n Data Sets must have the same dependent (y) variables"},
  };
  void (*data[])() = {
      regression_data,
      [] {
        regression_data();
        support::setcount(ws, 3, 7);
      },
      [] {},
      [] {
        regression_data();
        for (int i = 1; i <= 8; ++i) support::xat(ws, i, 3) = ws.x(i, 2);
      },
      [] {
        regression_data();
        support::yat(ws, 5, 3) += 1;
      },
  };
  for (int k = 0; k < 5; ++k) refused(cases[k], data[k]);
}

TEST(CurveFitMenu, RegressionWithMorePointsThanTheFirstIsAMismatch) {
  start("m23", {});
  regression_data();
  support::setcount(ws, 3, 9);
  support::yat(ws, 9, 3) = 5;
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  EXPECT_TRUE(shows("Data Sets must have the same dependent (y) variables"));
}

// Vapour pressure of water (kPa) against °C: the straight line through ln y
// and the least squares in y differ; the key y puts the latter into the
// destination, any other key the former.
TEST(CurveFitMenu, TheExponentialInYOnTheKeyY) {
  const Points vapour = {{0, 0.61f}, {20, 2.34f}, {40, 7.38f}, {60, 19.9f}, {80, 47.4f}, {100, 101.3f}};
  std::vector<double> x, y;
  for (auto [u, v] : vapour) {
    x.push_back(u);
    y.push_back(v);
  }
  const Fit line = logtypefit(EXPONENTIAL, x, y), iny = logtypefit(EXPONENTIAL_Y, x, y);
  ASSERT_EQ(iny.refused, "");
  ASSERT_GT(std::fabs(iny.coef[0] / line.coef[0] - 1), 0.01);
  for (const char* key : {"y", "Y", "<Enter>", "n"}) {
    const bool chosen = (key[0] | 0x20) == 'y';
    const Fit& f = chosen ? iny : line;
    start(std::string("x03") + key + "e", vapour);
    curvefit();
    EXPECT_EQ(harness::keys_left(), 0u) << key;
    EXPECT_STREQ(ws.plbl[3], "exponential") << key;
    EXPECT_NEAR(ws.sx[2], f.coef[0], 1e-6 * f.coef[0]) << key;
    EXPECT_NEAR(ws.sx[1], f.coef[1], 1e-6 * f.coef[1]) << key;
    for (int i = 1; i <= 100; i += 11) EXPECT_NEAR(ws.y(i, 3), f.at(i), 1e-4 * f.at(i)) << key << i;
  }
  start("x03", vapour);
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  char shown[160];
  std::snprintf(shown, sizeof shown, "\n least squares in y:\n a= %g ± %g   b= %g ± %g\n R^2 of y = %g", iny.coef[0],
                iny.se[0], iny.coef[1], iny.se[1], iny.r2);
  EXPECT_TRUE(shows(shown)) << shown << "\n" << harness::screen();
}

// e^x on an x axis to 1000 leaves the doubles beyond x = 709: whichever
// curve the exponential screen writes, the message that counts the points
// left out waits for a key (the fit in y's went by with the menu drawn over
// it). The fit in y grows a little slower: 71 points against 70.
TEST(CurveFitMenu, PointsLeftOutAreSaidForEitherCurve) {
  Points growth;
  for (int x = 0; x <= 10; ++x) growth.push_back({x, std::exp(x) * (1 + 0.01 * std::sin(x))});
  for (const char* key : {"n", "y"}) {
    start(std::string("x01") + key, growth);
    ws.xmax = 1000;
    EXPECT_THROW(curvefit(), console::KeysExhausted) << key;
    const std::string said = "\n the curve is defined at " + std::to_string(*key == 'y' ? 71 : 70) +
                             " of its 100 points; the others are left out";
    EXPECT_TRUE(shows(said)) << key << "\n" << harness::screen();
    start(std::string("x01") + key + " e", growth);
    ws.xmax = 1000;
    curvefit();
    EXPECT_EQ(harness::keys_left(), 0u) << key;
    EXPECT_EQ(ws.nxy(1), *key == 'y' ? 71 : 70) << key;
  }
}

// A decay at 1e300 gives the widest numbers %g writes (a = -1.24235e-05,
// b = 1.23848e+300 with errors of as many digits): the fit in y keeps its a
// and b on one row within the 80 columns, as the straight line's above it.
TEST(CurveFitMenu, TheFitInYKeepsToItsRowAtAnyMagnitude) {
  Points decay;
  std::vector<double> x, y;
  for (int i = 0; i < 30; ++i) {
    x.push_back(i * 3500.0);
    y.push_back(1.2345e300 * std::exp(-1.2345e-5 * x.back()) * (1 + 0.01 * std::sin(i)));
    decay.push_back({x.back(), y.back()});
  }
  const Fit line = logtypefit(EXPONENTIAL, x, y), iny = logtypefit(EXPONENTIAL_Y, x, y);
  ASSERT_EQ(iny.refused, "");
  start("x03", decay);
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  char shown[2][120];
  std::snprintf(shown[0], sizeof shown[0], " a= %g ± %g   b= %g ± %g", line.coef[0], line.se[0], line.coef[1],
                line.se[1]);
  std::snprintf(shown[1], sizeof shown[1], " a= %g ± %g   b= %g ± %g", iny.coef[0], iny.se[0], iny.coef[1], iny.se[1]);
  EXPECT_EQ(harness::row(6), shown[0]) << harness::screen();
  EXPECT_EQ(harness::row(9), " least squares in y:") << harness::screen();
  EXPECT_EQ(harness::row(10), shown[1]) << harness::screen();
}

// The longest refusal of the fit in y takes its own row whole too: a power
// law over x = 1e9 .. 1e9 + 1140 leaves b and a undetermined in y.
TEST(CurveFitMenu, TheRefusalOfTheFitInYKeepsToItsRow) {
  Points narrow;
  std::vector<double> x, y;
  for (int i = 0; i < 20; ++i) {
    x.push_back(1e9 + 60 * i);
    y.push_back(1e-5 * std::pow(x.back() / 1e9, 3));
    narrow.push_back({x.back(), y.back()});
  }
  const std::string why = logtypefit(POWER_Y, x, y).refused;
  ASSERT_EQ(why, "the coefficients are not all determined by the data (singular gradient)");
  start("w03", narrow);
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  EXPECT_EQ(harness::row(9), " least squares in y:") << harness::screen();
  EXPECT_EQ(harness::row(10), " " + why) << harness::screen();
  EXPECT_EQ(harness::row(12), " Hit any key when ready") << harness::screen();
}

// The formula item: the dialogue, the result with errors and intervals, and
// 100 points of the curve labelled "formula".
TEST(CurveFitMenu, FormulaEndToEnd) {
  const Points mm = {{0.02f, 76}, {0.06f, 97}, {0.11f, 123}, {0.22f, 159}, {0.56f, 191}, {1.1f, 207}};
  start("f01a*x/(b+x)<Enter>b=0.1, a=200", mm);
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  EXPECT_EQ(harness::row(5), "formula of x and the parameters a to h :");
  EXPECT_EQ(harness::row(6), " y = a*x/(b+x)");
  EXPECT_EQ(harness::row(7), "starting values (as a=1, b=0.5; Enter: all 1) :");
  EXPECT_EQ(harness::row(8), " b=0.1, a=200");
  // scipy's curve_fit on these points: a = 210.857 ± 13.1833, b = 0.0625749 ± 0.0155831
  start("f01a*x/(b+x)<Enter>b=0.1, a=200<Enter>", mm);
  EXPECT_THROW(curvefit(), console::KeysExhausted);
  EXPECT_EQ(harness::row(3), "curve fit of the form y = a*x/(b+x)") << harness::screen();
  EXPECT_EQ(harness::row(4).rfind("a = 210.857 ± 13.183", 0), 0u) << harness::row(4);
  EXPECT_NE(harness::row(4).find("   95%: [185.0"), std::string::npos) << harness::row(4);
  EXPECT_EQ(harness::row(5).rfind("b = 0.062575", 0), 0u) << harness::row(5);
  EXPECT_EQ(harness::row(7).rfind(" residual sd = 14.787", 0), 0u) << harness::row(7);
  start("f01a*x/(b+x)<Enter>b=0.1, a=200<Enter>xe", mm);
  ws.xmax = 2;
  ws.ymax = 300;
  curvefit();
  EXPECT_EQ(harness::keys_left(), 0u);
  EXPECT_STREQ(ws.plbl[1], "formula");
  EXPECT_EQ(ws.nxy(1), 100);
  EXPECT_EQ(ws.pf[1][3], 5);
  const double a = ws.sx[1], b = ws.sx[2];
  EXPECT_NEAR(a, 210.857, 1e-3);
  for (int i = 1; i <= 100; ++i) {
    const double x = i * 2.0 / 100;
    EXPECT_NEAR(ws.y(i, 1), a * x / (b + x), 1e-3) << i;
  }
}

TEST(CurveFitMenu, FormulaRefusals) {
  const Points line = {{1, 2}, {2, 4.1f}, {3, 5.9f}, {4, 8}};
  const Refusal cases[] = {
      {"f01a*(x+b<Enter><Enter>", line, "\n '(' at character 3 is not closed"},
      {"f01a*foo(x)<Enter><Enter>", line, "\n unknown function 'foo' at character 3"},
      {"f01a*x+q<Enter><Enter>", line, "\n unknown name 'q' at character 5"},
      {"f012*x<Enter><Enter>", line, "\n the formula has none of the parameters a to h"},
      {"f01a*x<Enter>b=2<Enter>", line, "\n the formula has no parameter b"},
      {"f01a*x<Enter>a=two<Enter>", line, "\n a starting value is letter=number, not 'a=two'"},
      {"f01a*exp(b*x)<Enter><Enter>",
       {{1, 1}, {2, -1}, {3, 1}, {4, -1}},
       "\n the fit does not converge after 500 iterations"},
      {"f01a*b*x<Enter><Enter>", line, "\n the coefficients are not all determined by the data (singular gradient)"},
      {"f01a*x<Enter><Enter>", {}, "\n data set 0 holds no points"},
  };
  for (const Refusal& c : cases) refused(c, [] {});
}

}  // namespace