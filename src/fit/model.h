// A fitted model: the kinds of fit, each named once with its coefficients in
// the order of its formula; the linear fits by Householder QR with column
// pivoting on centred and scaled regressors in double precision, the
// nonlinear ones in y by nonlinear.h; the coefficients with their standard
// errors and 95 % intervals, R², and the curve evaluated from the
// well-conditioned centred form. Knows nothing of the workspace or the screen.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "src/fit/formula.h"

// The kinds of fit. The first five are the type codes of calcurvfit.
enum Fitype {
  REGRESSION = 0,
  POLYNOMIAL = 1,
  LOGARITHMIC = 2,
  EXPONENTIAL = 3,
  POWER = 4,
  EXPONENTIAL_Y = 5,
  POWER_Y = 6,
  FORMULA = 7,
};

// The refusal of a fit whose coefficients double cannot hold.
inline constexpr const char* OUT_OF_RANGE = "SOLUTION OUT OF RANGE!";

// What a kind is called and how it is fitted.
struct Model {
  const char* name;       // in --fit: "poly", "log", "exp", "power", "exp:y", "power:y", "formula", "regress"
  const char* label;      // of the fitted curve's data set ("polynomial" takes its order)
  const char* fitted_to;  // "y", or "ln y" for the straight lines through logarithmised y
  bool logx, logy;        // the logarithms taken before the straight-line fit (log, exp, power)
};
const Model& model(int fitype);

struct Fit {
  static constexpr int MAXP = 11;  // a constant and ten regressors
  std::string refused;             // why there is no fit; empty when solved
  int fitype = POLYNOMIAL;
  int p = 0;    // coefficients
  int n = 0;    // points
  int dof = 0;  // n - p
  // In the order of the model's formula: a(0), a(1), ... for the polynomial
  // and the regression; a, b for y = a·ln(x) + b, y = b·e^(a·x) and
  // y = b·x^a; the formula's letters in alphabetical order.
  double coef[MAXP] = {};
  double se[MAXP] = {};                 // NaN when n = p
  double lo[MAXP] = {}, hi[MAXP] = {};  // the 95 % intervals; NaN when n = p
  double r2 = 0;       // R² of the solved problem (of ln y for exp and power); NaN when all its y are equal
  double r2y = 0;      // exponential and power: R² of the curve against y
  double sd = 0;       // residual standard deviation; NaN when n = p
  int iterations = 0;  // of a nonlinear fit
  std::shared_ptr<const Formula> formula;  // FORMULA
  // The centred form of the linear fits: the dependent value is
  // mult * e^v (exponential, power) or v, with v = Σ beta[j]·t^j (polynomial,
  // with t = (u - centre[1]) / scale[1]) or v = beta[0] + Σ beta[r]·t_r
  // (t_r = (u_r - centre[r]) / scale[r]); u is ln x for the logarithmic and
  // power models, else x.
  double centre[MAXP] = {}, scale[MAXP] = {}, beta[MAXP] = {};
  double mult = 1;

  // The fitted curve at x: NaN where it is not defined (a logarithm or a
  // power of a negative x), an infinity where it leaves the double range.
  double at(double x) const;
};

// The least-squares polynomial of order o through the points (x, y).
Fit polyfit(std::span<const double> x, std::span<const double> y, int o);
// The regression of y on the m columns u[0..m-1].
Fit regressfit(const std::vector<std::span<const double>>& u, std::span<const double> y);
// y = a·ln(x) + b, y = b·e^(a·x) or y = b·x^a (LOGARITHMIC, EXPONENTIAL,
// POWER) by the straight line through the logarithmised points; the standard
// error of b = e^β by the delta method, b·se(β), its interval e^β's. With
// EXPONENTIAL_Y or POWER_Y the curve is then fitted to y itself, from the
// line through the points of y > 0 (and x > 0 for the power; two at least);
// y may be any there, and x = 0 for the power. The points must lie in the
// model's domain.
Fit logtypefit(int fitype, std::span<const double> x, std::span<const double> y);
// The formula fitted to y from the starting values of its letters.
Fit formulafit(std::shared_ptr<const Formula> formula, std::span<const double> x, std::span<const double> y,
               const std::vector<double>& start);
// A model of type fitype from coefficients as sx holds them, for curves of
// coefficients that no fit of this run produced.
Fit givenfit(int fitype, const double* coef, int p);
