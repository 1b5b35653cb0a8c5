// The residuals are divided by the largest |y| and the solver works on the
// coefficients divided by the magnitudes of their starting values: data of
// any magnitude that double holds (1e-300 or 1e300) then gives residuals,
// sums of squares and Jacobians near 1, which neither underflow nor overflow.
// The covariance is unchanged by the scale of y: both s² and JᵀJ are divided
// by its square.
#include "src/fit/nonlinear.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The solver stops on steps below XTOL of the coefficients (or without
// progress, or at the limit); its gradient test is off, as it passes on any
// small residual. Whether it stopped at a minimum is judged after it.
constexpr int MAX_ITERATIONS = 500;
constexpr double XTOL = 1e-12, GTOL = 0;
// A pivot of the Jacobian's unit columns below this part of the largest
// leaves a coefficient undetermined: the tolerance of the QR by which R's nls
// judges a gradient singular.
constexpr double SINGULAR = 1e-7;
// nls's default tolerance of the relative offset, and the residual, relative
// to the largest |y|, below which the points count as on the curve: a
// remaining step of 1e-11 of the largest |y| is the rounding of the solve.
constexpr double OFFSET = 1e-5, ZERO = 1e-6;

struct Problem {
  const Curve& curve;
  std::span<const double> x, y;
  double scale;               // of y
  std::vector<double> units;  // of the coefficients: β = u·units
  std::vector<double> f, jac, beta;

  const double* coefficients(const gsl_vector* u) {
    for (size_t k = 0; k < units.size(); ++k) beta[k] = gsl_vector_get(u, k) * units[k];
    return beta.data();
  }
};

int residuals(const gsl_vector* u, void* data, gsl_vector* r) {
  Problem& pb = *static_cast<Problem*>(data);
  pb.curve.eval(pb.x, pb.coefficients(u), pb.f.data(), nullptr);
  for (size_t i = 0; i < pb.y.size(); ++i) r->data[i * r->stride] = (pb.f[i] - pb.y[i]) / pb.scale;
  return GSL_SUCCESS;  // a step to where the curve is not defined leaves NaN, which the solver rejects
}

int jacobian(const gsl_vector* u, void* data, gsl_matrix* J) {
  Problem& pb = *static_cast<Problem*>(data);
  const size_t p = pb.units.size();
  pb.curve.eval(pb.x, pb.coefficients(u), pb.f.data(), pb.jac.data());
  // The scales are powers of 2: the factor first rounds the same.
  std::vector<double> factor(p);
  for (size_t k = 0; k < p; ++k) factor[k] = pb.units[k] / pb.scale;
  for (size_t i = 0; i < pb.y.size(); ++i) {
    double* row = J->data + i * J->tda;
    for (size_t k = 0; k < p; ++k) row[k] = pb.jac[i * p + k] * factor[k];
  }
  return GSL_SUCCESS;
}

// The magnitude of v: the power of 2 at or below its largest |v_i| (1 where
// that is 0 or not finite), by which scaling is exact.
double magnitude(std::span<const double> v) {
  double m = 0;
  for (double e : v) m = std::max(m, std::fabs(e));
  return m > 0 && std::isfinite(m) ? std::ldexp(1.0, std::ilogb(m)) : 1;
}

// The first point where the curve is not finite at beta, or -1.
long undefined(const Curve& curve, std::span<const double> x, const std::vector<double>& beta) {
  std::vector<double> f(x.size());
  curve.eval(x, beta.data(), f.data(), nullptr);
  const auto at = std::find_if(f.begin(), f.end(), [](double v) { return !std::isfinite(v); });
  return at == f.end() ? -1 : at - f.begin();
}

// R's nls convergence test, the relative offset: the part of the residual r
// that the tangent plane of the curve (the columns of J) explains, against
// the rest, sqrt(|Q₁ᵀr|² / p) / sqrt(|r|² / (n - p)). A minimum leaves it at
// rounding; a solver that stopped on steps shrunk to nothing far from one
// leaves it large. Residuals of 0, or as many points as coefficients, pass;
// residuals at rounding (points on the curve) are judged against a floor of
// ZERO in the scaled residual (R's scaleOffset), without which no fit of
// exact data would ever pass.
bool minimum(const Eigen::MatrixXd& J, const Eigen::VectorXd& r) {
  const Eigen::Index n = J.rows(), p = J.cols();
  const double rr = r.squaredNorm();
  if (rr == 0 || n == p) return true;
  Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(J);
  const Eigen::VectorXd qtr = qr.householderQ().transpose() * r;
  const double explained = qtr.head(qr.rank()).squaredNorm();
  return std::sqrt(explained / static_cast<double>(p)) <=
         OFFSET * std::sqrt(std::max(rr - explained, 0.0) / static_cast<double>(n - p) + ZERO * ZERO);
}

// The standard errors from the scaled Jacobian J and the scaled residual
// variance s2; false when J does not determine every coefficient.
bool errors(const Eigen::MatrixXd& J, double s2, std::vector<double>& se) {
  const Eigen::Index p = J.cols();
  Eigen::VectorXd norm = J.colwise().norm();
  if (!norm.allFinite() || (norm.array() == 0).any()) return false;
  // Columns of unit length: the rank test then ignores the units of β.
  const Eigen::MatrixXd unit = J * norm.cwiseInverse().asDiagonal();
  Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(unit);
  qr.setThreshold(SINGULAR);
  if (qr.rank() < p) return false;
  const Eigen::MatrixXd rinv =
      qr.matrixR().topLeftCorner(p, p).triangularView<Eigen::Upper>().solve(Eigen::MatrixXd::Identity(p, p));
  const Eigen::MatrixXd inv = qr.colsPermutation() * (rinv * rinv.transpose()) * qr.colsPermutation().transpose();
  se.resize(static_cast<size_t>(p));
  for (Eigen::Index k = 0; k < p; ++k) se[k] = std::sqrt(s2 * inv(k, k)) / norm(k);
  return true;
}

std::string point(long i, double x) {
  char text[96];
  std::snprintf(text, sizeof text, "point %ld (x = %g)", i + 1, x);
  return text;
}

}  // namespace

Nonlinear nlsfit(const Curve& curve, std::span<const double> x, std::span<const double> y, std::vector<double> start) {
  Nonlinear out;
  const size_t n = y.size(), p = static_cast<size_t>(curve.p);
  if (n < p || n == 0) {
    out.refused = std::to_string(p) + " coefficients need " + std::to_string(std::max<size_t>(p, 1)) +
                  " points, there are " + std::to_string(n);
    return out;
  }
  if (const long i = undefined(curve, x, start); i >= 0) {
    out.refused = "the curve is not defined at " + point(i, x[i]) + " with the starting values";
    return out;
  }
  gsl_set_error_handler_off();
  Problem pb{curve, x, y, magnitude(y), {}, std::vector<double>(n), std::vector<double>(n * p), start};
  for (double& b : start) {
    pb.units.push_back(magnitude({&b, 1}));
    b /= pb.units.back();
  }
  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = residuals;
  fdf.df = jacobian;
  fdf.n = n;
  fdf.p = p;
  fdf.params = &pb;
  gsl_multifit_nlinear_parameters params = gsl_multifit_nlinear_default_parameters();
  params.trs = gsl_multifit_nlinear_trs_lm;
  const std::unique_ptr<gsl_multifit_nlinear_workspace, void (*)(gsl_multifit_nlinear_workspace*)> w(
      gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &params, n, p), gsl_multifit_nlinear_free);
  const gsl_vector_view b0 = gsl_vector_view_array(start.data(), p);
  int info = 0;
  int status = gsl_multifit_nlinear_init(&b0.vector, &fdf, w.get());
  if (status == GSL_SUCCESS)
    status = gsl_multifit_nlinear_driver(MAX_ITERATIONS, XTOL, GTOL, 0, nullptr, nullptr, &info, w.get());
  out.iterations = static_cast<int>(gsl_multifit_nlinear_niter(w.get()));
  const gsl_vector* r = gsl_multifit_nlinear_residual(w.get());
  const gsl_matrix* J = gsl_multifit_nlinear_jac(w.get());
  Eigen::MatrixXd jm(n, p);
  Eigen::VectorXd rv(n);
  for (size_t i = 0; i < n; ++i) {
    rv(static_cast<Eigen::Index>(i)) = gsl_vector_get(r, i);
    for (size_t k = 0; k < p; ++k)
      jm(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(k)) = gsl_matrix_get(J, i, k);
  }
  // The solver's own tests stop it; whether it stopped at a minimum is
  // judged as nls judges it. Data on the curve itself may end without
  // further progress, or at the limit, right at the minimum.
  const bool stopped = status == GSL_SUCCESS || status == GSL_ENOPROG || status == GSL_EMAXITER;
  if (!stopped || !minimum(jm, rv)) {
    out.refused = "the fit does not converge after " + std::to_string(out.iterations) + " iterations";
    return out;
  }
  const double* beta = pb.coefficients(gsl_multifit_nlinear_position(w.get()));
  out.coef.assign(beta, beta + p);
  const double rss = rv.squaredNorm();
  double mean = 0, tss = 0;
  for (size_t i = 0; i < n; ++i) mean += y[i] / pb.scale / static_cast<double>(n);
  for (size_t i = 0; i < n; ++i) tss += (y[i] / pb.scale - mean) * (y[i] / pb.scale - mean);
  out.dof = static_cast<int>(n - p);
  out.sd = out.dof > 0 ? pb.scale * std::sqrt(rss / out.dof) : NAN;
  out.r2 = tss > 0 ? 1 - rss / tss : NAN;
  if (!errors(jm, out.dof > 0 ? rss / out.dof : NAN, out.se)) {
    out.refused = "the coefficients are not all determined by the data (singular gradient)";
    return out;
  }
  for (size_t k = 0; k < p; ++k) out.se[k] *= pb.units[k];
  const auto finite = [](double v) { return std::isfinite(v); };
  if (!std::all_of(out.coef.begin(), out.coef.end(), finite) || !std::isfinite(rss))
    out.refused = "the fit leaves the range of double precision";
  return out;
}
