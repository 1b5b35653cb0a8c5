// A fitted least-squares model: the solve by Householder QR with column
// pivoting on centred and scaled regressors in double precision, the
// coefficients and their standard errors in the original variables, R², and
// the curve evaluated from the well-conditioned centred form. Knows nothing
// of the workspace or the screen.
#pragma once

#include <string>

// The model of a fit, by the fit type codes of calcurvfit (1 polynomial,
// 2 logarithmic, 3 exponential, 4 power) and 0 for the regression.
enum Fitype { REGRESSION = 0, POLYNOMIAL = 1, LOGARITHMIC = 2, EXPONENTIAL = 3, POWER = 4 };

struct Fit {
  static constexpr int MAXP = 11;  // a constant and ten regressors
  std::string refused;             // why there is no fit; empty when solved
  int fitype = POLYNOMIAL;
  int p = 0;    // coefficients
  int n = 0;    // points
  int dof = 0;  // n - p
  // In the order sx receives them: a(0), a(1), ... for the polynomial and
  // the regression; b, a for the logarithmic, exponential and power models.
  double coef[MAXP] = {};
  double se[MAXP] = {};  // NaN when n = p
  double r2 = 0;         // R² of the solved linear problem; NaN when all its y are equal
  double r2y = 0;        // exponential and power: R² of the curve against y
  double sd = 0;         // residual standard deviation; NaN when n = p
  // The centred form: the linear problem's dependent value is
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

// The least-squares polynomial of order o through the n points (x, y).
Fit polyfit(const double* x, const double* y, int n, int o);
// The regression of y on the m columns u[r][0..n-1] (r = 0..m-1).
Fit regressfit(const double* const* u, const double* y, int n, int m);
// y = a·ln(x) + b, y = b·e^(a·x) or y = b·x^a (fitype 2..4) by the straight
// line through the logarithmised points; the standard error of b = e^β by the
// delta method, b·se(β). The points must lie in the model's domain.
Fit logtypefit(int fitype, const double* x, const double* y, int n);
// A model of type fitype from coefficients as sx holds them, for curves of
// coefficients that no fit of this run produced.
Fit givenfit(int fitype, const double* coef, int p);
