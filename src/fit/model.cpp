// Every fit is the linear least-squares problem T·β ≈ y whose columns are
// the constant and centred, scaled regressors (t = (u - centre) / scale, so
// that t spans [-1, 1]): on that system Householder QR keeps the digits that
// the normal equations of raw powers of x lose when x lies far from 0 or the
// order is high. The rank is judged relative to the largest pivot of the
// scaled system. The coefficients of the original variables are a = G·β and
// their covariance s²·G·(TᵀT)⁻¹·Gᵀ, with (TᵀT)⁻¹ = P·R⁻¹·R⁻ᵀ·Pᵀ from the
// same factorisation.
// The dependent values are divided by their largest magnitude before the
// solve, so that sums of squares of data near 1e-300 or 1e300 neither
// underflow nor overflow; a fit whose coefficients double cannot hold is
// refused rather than reported.
#include "src/fit/model.h"

#include <gsl/gsl_cdf.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "src/fit/nonlinear.h"

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// A pivot below this fraction of the largest one makes the scaled design
// rank-deficient: the rule of LAPACK's and numpy's rank, machine epsilon times
// the larger dimension. A dependent column leaves a pivot of the rounding of
// the solve (about 1e-16); a design with a unique solution keeps every pivot
// above it however badly its x are spread (ten x in 1..10 and one at 100 at
// order 9: 2.4e-11).
double rank_threshold(const Eigen::MatrixXd& T) {
  return std::numeric_limits<double>::epsilon() * static_cast<double>(std::max(T.rows(), T.cols()));
}

const Model MODELS[] = {
    {"regress", "", "y", false, false},       {"poly", "polynomial", "y", false, false},
    {"log", "logarithmic", "y", true, false}, {"exp", "exponential", "ln y", false, true},
    {"power", "power", "ln y", true, true},   {"exp:y", "exponential", "y", false, true},
    {"power:y", "power", "y", true, true},    {"formula", "formula", "y", false, false},
};

// The midpoint and half-range of v; a half-range of 0 (or one beyond the
// double range) counts as 1, which leaves the centred column zero.
void centring(std::span<const double> v, double& centre, double& scale) {
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  centre = *lo / 2 + *hi / 2;
  scale = *hi / 2 - *lo / 2;
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
}

int distinct(std::span<const double> v) {
  std::vector<double> sorted(v.begin(), v.end());
  std::sort(sorted.begin(), sorted.end());
  return static_cast<int>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

// The power of 2 at or below the largest |v_i| (1 where that is 0 or not
// finite): the scale of y, by which division is exact.
double magnitude(const VectorXd& v) {
  const double m = v.size() ? v.cwiseAbs().maxCoeff() : 0;
  return m > 0 && std::isfinite(m) ? std::ldexp(1.0, std::ilogb(m)) : 1;
}

// The quantile of the 95 % interval: Student's t with the residual degrees
// of freedom for the linear fits (R's confint of lm), the normal one for the
// nonlinear fits (R's confint.default, a Wald interval).
double quantile(int dof, bool wald) {
  if (wald) return gsl_cdf_ugaussian_Pinv(0.975);
  return dof > 0 ? gsl_cdf_tdist_Pinv(0.975, dof) : NAN;
}

void intervals(Fit& f, bool wald) {
  const double q = quantile(f.dof, wald);
  for (int k = 0; k < f.p; ++k) {
    f.lo[k] = f.coef[k] - q * f.se[k];
    f.hi[k] = f.coef[k] + q * f.se[k];
  }
}

// The refusal of a solved fit that double cannot carry: a coefficient, an
// error or an interval that is not finite (errors of a fit without a degree
// of freedom are NaN by design), or a coefficient below the normal doubles,
// which holds few digits or none (b = e^β of a β below -708 is 0).
Fit& carried(Fit& f) {
  if (!f.refused.empty()) return f;
  for (int k = 0; k < f.p; ++k) {
    const bool errors = f.dof == 0 || (std::isfinite(f.se[k]) && std::isfinite(f.lo[k]) && std::isfinite(f.hi[k]));
    const bool lost = f.coef[k] == 0 ? model(f.fitype).logy && k == 1 : std::fabs(f.coef[k]) < DBL_MIN;
    if (!std::isfinite(f.coef[k]) || !errors || lost) {
      f.refused = OUT_OF_RANGE;
      break;
    }
  }
  return f;
}

// r = y - T·β with the products summed in long double: the residual keeps
// the digits that refine β, and is exactly 0 for data on the model.
VectorXd residual(const MatrixXd& T, const VectorXd& y, const VectorXd& beta) {
  VectorXd r(y.size());
  for (Eigen::Index i = 0; i < y.size(); ++i) {
    long double v = y(i);
    for (Eigen::Index j = 0; j < beta.size(); ++j) v -= static_cast<long double>(T(i, j)) * beta(j);
    r(i) = static_cast<double>(v);
  }
  return r;
}

// G·β in long double.
double original(const MatrixXd& G, const VectorXd& beta, int k) {
  long double a = 0;
  for (Eigen::Index j = 0; j < beta.size(); ++j) a += static_cast<long double>(G(k, j)) * beta(j);
  return static_cast<double>(a);
}

// Solves T·β ≈ y (column 0 of T the constant) into f, with one step of
// iterative refinement: β, the coefficients G·β with their standard errors,
// R², the residual spread. False with f.refused set when the scaled design is
// rank-deficient.
bool solve(const MatrixXd& T, const VectorXd& yraw, const MatrixXd& G, Fit& f) {
  const int n = static_cast<int>(T.rows()), p = static_cast<int>(T.cols());
  const double sy = magnitude(yraw);
  const VectorXd y = yraw / sy;
  const double mean = y.mean();
  const VectorXd yc = y.array() - mean;
  Eigen::ColPivHouseholderQR<MatrixXd> qr(T);
  qr.setThreshold(rank_threshold(T));
  if (qr.rank() < p) {
    f.refused = "NO UNIQUE SOLUTION!";
    return false;
  }
  VectorXd beta = qr.solve(yc);
  beta += qr.solve(residual(T, yc, beta));
  const double rss = residual(T, yc, beta).squaredNorm(), tss = yc.squaredNorm();
  beta(0) += mean;
  const bool level = (y.array() == y(0)).all();
  f.p = p;
  f.n = n;
  f.dof = n - p;
  // A constant explains nothing of y; 1 - RSS/TSS never exceeds 1.
  f.r2 = level || !(tss > 0) ? NAN : p == 1 ? 0 : 1 - rss / tss;
  f.sd = f.dof > 0 ? sy * std::sqrt(rss / f.dof) : NAN;
  const MatrixXd rinv = qr.matrixR().topLeftCorner(p, p).triangularView<Eigen::Upper>().solve(MatrixXd::Identity(p, p));
  // cov_kk = |row k of G·P·R⁻¹|², its root taken as a norm that does not
  // square its entries: G holds 1e300 for x spread over 1e-300.
  const MatrixXd root = G * (qr.colsPermutation() * rinv);
  for (int k = 0; k < p; ++k) {
    f.beta[k] = sy * beta(k);
    f.coef[k] = sy * original(G, beta, k);
    f.se[k] = f.sd * root.row(k).stableNorm();
  }
  intervals(f, false);
  return true;
}

}  // namespace

const Model& model(int fitype) { return MODELS[fitype]; }

Fit polyfit(std::span<const double> x, std::span<const double> y, int o) {
  Fit f;
  f.fitype = POLYNOMIAL;
  if (const int d = distinct(x); d <= o) {
    char text[80];
    std::snprintf(text, sizeof text, "order %d needs %d different x values, there are %d", o, o + 1, d);
    f.refused = text;
    return f;
  }
  const int n = static_cast<int>(x.size()), p = o + 1;
  double c = 0, h = 1;
  centring(x, c, h);
  f.centre[1] = c;
  f.scale[1] = h;
  MatrixXd T(n, p);
  for (int i = 0; i < n; ++i) {
    const double t = (x[i] - c) / h;
    double power = 1;
    for (int j = 0; j < p; ++j, power *= t) T(i, j) = power;
  }
  // t^j = h^-j (x - c)^j = h^-j Σ_k C(j, k) (-c)^(j-k) x^k; h^-j may
  // overflow (x within 1e-41 of each other), which refuses the fit below.
  MatrixXd G = MatrixXd::Zero(p, p);
  for (int j = 0; j < p; ++j) {
    double binomial = 1;
    for (int k = j; k >= 0; --k) {
      G(k, j) = binomial * std::pow(-c, j - k) * std::pow(1 / h, j);
      binomial = binomial * k / (j - k + 1);
    }
  }
  solve(T, Eigen::Map<const VectorXd>(y.data(), n), G, f);
  return carried(f);
}

Fit regressfit(const std::vector<std::span<const double>>& u, std::span<const double> y) {
  Fit f;
  f.fitype = REGRESSION;
  const int n = static_cast<int>(y.size()), p = static_cast<int>(u.size()) + 1;
  MatrixXd T(n, p), G = MatrixXd::Identity(p, p);
  T.col(0).setOnes();
  for (int r = 1; r < p; ++r) {
    centring(u[r - 1], f.centre[r], f.scale[r]);
    for (int i = 0; i < n; ++i) T(i, r) = (u[r - 1][i] - f.centre[r]) / f.scale[r];
    // β_r·t_r = (β_r / scale)·u_r - β_r·centre / scale
    G(r, r) = 1 / f.scale[r];
    G(0, r) = -f.centre[r] / f.scale[r];
  }
  solve(T, Eigen::Map<const VectorXd>(y.data(), n), G, f);
  return carried(f);
}

namespace {

// The straight line v = β0 + β1·u through the logarithmised points, as
// coefficients a = β1 and b = β0 (or b = e^β0).
Fit logline(int fitype, std::span<const double> x, std::span<const double> y) {
  const Model& m = model(fitype);
  const size_t n = x.size();
  std::vector<double> u(n), v(n);
  for (size_t i = 0; i < n; ++i) {
    u[i] = m.logx ? std::log(x[i]) : x[i];
    v[i] = m.logy ? std::log(y[i]) : y[i];
  }
  Fit f = polyfit(u, v, 1);
  f.fitype = fitype;
  if (!f.refused.empty()) return f;
  std::swap(f.coef[0], f.coef[1]);
  std::swap(f.se[0], f.se[1]);
  std::swap(f.lo[0], f.lo[1]);
  std::swap(f.hi[0], f.hi[1]);
  if (!m.logy) return f;
  const double b = std::exp(f.coef[1]);
  f.coef[1] = b;
  f.se[1] *= b;
  f.lo[1] = std::exp(f.lo[1]);
  f.hi[1] = std::exp(f.hi[1]);
  double rss = 0, tss = 0, mean = 0, sy = magnitude(Eigen::Map<const VectorXd>(y.data(), static_cast<Eigen::Index>(n)));
  for (size_t i = 0; i < n; ++i) mean += y[i] / sy / static_cast<double>(n);
  for (size_t i = 0; i < n; ++i) {
    const double r = (y[i] - f.at(x[i])) / sy, d = y[i] / sy - mean;
    rss += r * r;
    tss += d * d;
  }
  f.r2y = std::isnan(f.r2) || !(tss > 0) ? NAN : 1 - rss / tss;
  return carried(f);
}

// b·e^(a·x) or b·x^a with its derivatives.
Curve incurve(bool power) {
  return {2, [power](std::span<const double> x, const double* c, double* f, double* jac) {
            for (size_t i = 0; i < x.size(); ++i) {
              const double g = power ? std::pow(x[i], c[0]) : std::exp(c[0] * x[i]);
              f[i] = c[1] * g;
              if (!jac) continue;
              // x^a·ln x goes to 0 with x (a > 0): 0, not 0·ln 0 = NaN, at x = 0.
              jac[2 * i] = f[i] == 0 ? 0 : f[i] * (power ? std::log(x[i]) : x[i]);
              jac[2 * i + 1] = g;
            }
          }};
}

// The solved nonlinear fit into f.
Fit& nonlinear(const Nonlinear& r, std::span<const double> y, Fit& f) {
  f.refused = r.refused;
  f.iterations = r.iterations;
  if (!f.refused.empty()) return f;
  f.p = static_cast<int>(r.coef.size());
  f.n = static_cast<int>(y.size());
  f.dof = r.dof;
  std::copy(r.coef.begin(), r.coef.end(), f.coef);
  std::copy(r.se.begin(), r.se.end(), f.se);
  f.r2 = f.r2y = r.r2;
  f.sd = r.sd;
  intervals(f, true);
  return carried(f);
}

}  // namespace

Fit logtypefit(int fitype, std::span<const double> x, std::span<const double> y) {
  if (fitype != EXPONENTIAL_Y && fitype != POWER_Y) return logline(fitype, x, y);
  // Started from the straight line through ln y of the points above the x
  // axis (and of x > 0 for the power); the fit in y takes every point, as a
  // decay's noise below 0 or a power law's point at the origin.
  const bool power = fitype == POWER_Y;
  std::vector<double> xs, ys;
  for (size_t i = 0; i < y.size(); ++i) {
    if (!(y[i] > 0 && (!power || x[i] > 0))) continue;
    xs.push_back(x[i]);
    ys.push_back(y[i]);
  }
  const Fit start = logline(power ? POWER : EXPONENTIAL, xs, ys);
  Fit f;
  f.fitype = fitype;
  if (!start.refused.empty()) {
    f.refused = start.refused;
    return f;
  }
  return nonlinear(nlsfit(incurve(power), x, y, {start.coef[0], start.coef[1]}), y, f);
}

Fit formulafit(std::shared_ptr<const Formula> formula, std::span<const double> x, std::span<const double> y,
               const std::vector<double>& start) {
  Fit f;
  f.fitype = FORMULA;
  f.formula = formula;
  const Curve curve{formula->params(), [formula](std::span<const double> xs, const double* c, double* v, double* jac) {
                      formula->eval(xs, c, v, jac);
                    }};
  return nonlinear(nlsfit(curve, x, y, start), y, f);
}

Fit givenfit(int fitype, const double* coef, int p) {
  Fit f;
  f.fitype = fitype;
  f.p = p;
  f.scale[1] = 1;
  std::copy(coef, coef + p, f.coef);
  std::copy(coef, coef + p, f.beta);
  if (fitype == LOGARITHMIC || fitype == EXPONENTIAL || fitype == POWER) {
    f.beta[0] = fitype == LOGARITHMIC ? coef[1] : 0;
    f.beta[1] = coef[0];
    f.mult = fitype == LOGARITHMIC ? 1 : coef[1];
  }
  return f;
}

double Fit::at(double x) const {
  const bool logx = model(fitype).logx;
  if (logx && (x < 0 || (x == 0 && fitype == LOGARITHMIC))) return NAN;
  if (fitype == EXPONENTIAL_Y || fitype == POWER_Y) {
    double v = 0;
    incurve(fitype == POWER_Y).eval({&x, 1}, coef, &v, nullptr);
    return v;
  }
  if (fitype == FORMULA) {
    double v = 0;
    formula->eval({&x, 1}, coef, &v, nullptr);
    return v;
  }
  const double u = logx ? std::log(x) : x;
  const double t = (u - centre[1]) / scale[1];
  double v = 0;
  if (fitype == POLYNOMIAL) {
    for (int j = p - 1; j >= 0; --j) v = v * t + beta[j];
  } else {
    v = beta[0] + beta[1] * t;
  }
  return model(fitype).logy ? mult * std::exp(v) : v;
}
