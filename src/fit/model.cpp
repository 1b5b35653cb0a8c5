// Every fit is the linear least-squares problem T·β ≈ y whose columns are
// the constant and centred, scaled regressors (t = (u - centre) / scale, so
// that t spans [-1, 1]): on that system Householder QR keeps the digits that
// the normal equations of raw powers of x lose when x lies far from 0 or the
// order is high. The rank is judged relative to the largest pivot of the
// scaled system. The coefficients of the original variables are a = G·β and
// their covariance s²·G·(TᵀT)⁻¹·Gᵀ, with (TᵀT)⁻¹ = P·R⁻¹·R⁻ᵀ·Pᵀ from the
// same factorisation.
#include "src/fit/model.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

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

// The midpoint and half-range of v[0..n-1]; a half-range of 0 counts as 1,
// which leaves the centred column zero.
void centring(const double* v, int n, double& centre, double& scale) {
  const auto [lo, hi] = std::minmax_element(v, v + n);
  centre = (*lo + *hi) / 2;
  scale = (*hi - *lo) / 2;
  if (!(scale > 0)) scale = 1;
}

// The different values of v[0..n-1], counted up to enough: a fit needs to
// know only whether there are as many as it has coefficients, and comparing
// with the few values seen keeps 100000 points linear, where comparing with
// every earlier point would be quadratic.
int distinct(const double* v, int n, int enough) {
  double seen[Fit::MAXP];
  int count = 0;
  for (int i = 0; i < n && count < enough; ++i) {
    if (std::find(seen, seen + count, v[i]) == seen + count) seen[count++] = v[i];
  }
  return count;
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
bool solve(const MatrixXd& T, const VectorXd& y, const MatrixXd& G, Fit& f) {
  const int n = static_cast<int>(T.rows()), p = static_cast<int>(T.cols());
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
  f.r2 = level ? NAN : p == 1 ? 0 : 1 - rss / tss;
  f.sd = f.dof > 0 ? std::sqrt(rss / f.dof) : NAN;
  const MatrixXd rinv = qr.matrixR().topLeftCorner(p, p).triangularView<Eigen::Upper>().solve(MatrixXd::Identity(p, p));
  const MatrixXd inv = qr.colsPermutation() * (rinv * rinv.transpose()) * qr.colsPermutation().transpose();
  const MatrixXd cov = G * inv * G.transpose();
  for (int k = 0; k < p; ++k) {
    f.beta[k] = beta(k);
    f.coef[k] = original(G, beta, k);
    f.se[k] = f.sd * std::sqrt(cov(k, k));
  }
  return true;
}

}  // namespace

Fit polyfit(const double* x, const double* y, int n, int o) {
  Fit f;
  f.fitype = POLYNOMIAL;
  if (const int d = distinct(x, n, o + 1); d <= o) {
    char text[80];
    std::snprintf(text, sizeof text, "order %d needs %d different x values, there are %d", o, o + 1, d);
    f.refused = text;
    return f;
  }
  const int p = o + 1;
  double c = 0, h = 1;
  centring(x, n, c, h);
  f.centre[1] = c;
  f.scale[1] = h;
  MatrixXd T(n, p);
  for (int i = 0; i < n; ++i) {
    const double t = (x[i] - c) / h;
    double power = 1;
    for (int j = 0; j < p; ++j, power *= t) T(i, j) = power;
  }
  // t^j = h^-j (x - c)^j = h^-j Σ_k C(j, k) (-c)^(j-k) x^k
  MatrixXd G = MatrixXd::Zero(p, p);
  for (int j = 0; j < p; ++j) {
    double binomial = 1;
    for (int k = j; k >= 0; --k) {
      G(k, j) = binomial * std::pow(-c, j - k) / std::pow(h, j);
      binomial = binomial * k / (j - k + 1);
    }
  }
  solve(T, Eigen::Map<const VectorXd>(y, n), G, f);
  return f;
}

Fit regressfit(const double* const* u, const double* y, int n, int m) {
  Fit f;
  f.fitype = REGRESSION;
  const int p = m + 1;
  MatrixXd T(n, p), G = MatrixXd::Identity(p, p);
  T.col(0).setOnes();
  for (int r = 1; r <= m; ++r) {
    centring(u[r - 1], n, f.centre[r], f.scale[r]);
    for (int i = 0; i < n; ++i) T(i, r) = (u[r - 1][i] - f.centre[r]) / f.scale[r];
    // β_r·t_r = (β_r / scale)·u_r - β_r·centre / scale
    G(r, r) = 1 / f.scale[r];
    G(0, r) = -f.centre[r] / f.scale[r];
  }
  solve(T, Eigen::Map<const VectorXd>(y, n), G, f);
  return f;
}

Fit logtypefit(int fitype, const double* x, const double* y, int n) {
  const bool logx = fitype != EXPONENTIAL, logy = fitype != LOGARITHMIC;
  double u[100], v[100];
  for (int i = 0; i < n; ++i) {
    u[i] = logx ? std::log(x[i]) : x[i];
    v[i] = logy ? std::log(y[i]) : y[i];
  }
  Fit f = polyfit(u, v, n, 1);
  f.fitype = fitype;
  if (!f.refused.empty() || !logy) return f;
  const double b = std::exp(f.coef[0]);
  f.coef[0] = b;
  f.se[0] *= b;
  double rss = 0, tss = 0, mean = 0;
  for (int i = 0; i < n; ++i) mean += y[i] / n;
  for (int i = 0; i < n; ++i) {
    rss += (y[i] - f.at(x[i])) * (y[i] - f.at(x[i]));
    tss += (y[i] - mean) * (y[i] - mean);
  }
  f.r2y = std::isnan(f.r2) ? NAN : 1 - rss / tss;
  return f;
}

Fit givenfit(int fitype, const double* coef, int p) {
  Fit f;
  f.fitype = fitype;
  f.p = p;
  f.scale[1] = 1;
  std::copy(coef, coef + p, f.coef);
  std::copy(coef, coef + p, f.beta);
  if (fitype == EXPONENTIAL || fitype == POWER) {
    f.mult = coef[0];
    f.beta[0] = 0;
  }
  return f;
}

double Fit::at(double x) const {
  double u = x;
  if (fitype == LOGARITHMIC || fitype == POWER) {
    if (x < 0 || (x == 0 && fitype == LOGARITHMIC)) return NAN;
    u = std::log(x);
  }
  const double t = (u - centre[1]) / scale[1];
  double v = 0;
  if (fitype == POLYNOMIAL) {
    for (int j = p - 1; j >= 0; --j) v = v * t + beta[j];
  } else {
    v = beta[0] + beta[1] * t;
  }
  return fitype == EXPONENTIAL || fitype == POWER ? mult * std::exp(v) : v;
}
