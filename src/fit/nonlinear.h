// Nonlinear least squares in y: y ≈ f(x; β) by Levenberg–Marquardt (GSL's
// trust-region solver), with the standard errors of the coefficients from the
// Jacobian at the solution, s²·(JᵀJ)⁻¹, as R's nls gives them.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

// A model of p coefficients: f(x_i; β) into f[i] for every x, and with jac
// (not null) also ∂f/∂β_k into jac[i·p + k].
struct Curve {
  int p = 0;
  std::function<void(std::span<const double> x, const double* beta, double* f, double* jac)> eval;
};

struct Nonlinear {
  std::string refused;           // why there is no fit; empty when solved
  std::vector<double> coef, se;  // se NaN when there are as many points as coefficients
  double r2 = 0;                 // 1 - RSS/TSS of y; NaN when all y are equal
  double sd = 0;                 // residual standard deviation; NaN with no degree of freedom
  int dof = 0;
  int iterations = 0;
};

// Fits the curve to the points (x, y) from the starting values; refuses
// (refused set) when the curve is not defined at the start, the solver does
// not converge within its iterations, the Jacobian at the solution does not
// determine every coefficient, or the result leaves the double range.
Nonlinear nlsfit(const Curve& curve, std::span<const double> x, std::span<const double> y, std::vector<double> start);
