// Up to degree 99 the curve is evaluated in the factored form
// (1 - t)^n · Σ C(n, j)·P_j·u^j with u = t / (1 - t). The binomial
// coefficients are exact 128-bit integers up to degree 99, and the evaluation
// runs in double precision, where (1 - t)^n and u^n stay in range for every
// degree up to 99 and t <= 0.99. All terms of the sum have the sign of their
// control point, so the result keeps double precision relative to the largest
// control point. Beyond degree 99 each Bernstein weight C(n, j)·t^j·(1 - t)^(n-j)
// is formed from its logarithm.
#include "src/fit/bezier.h"

#include <cmath>
#include <vector>

#include "src/workspace.h"

namespace {

__extension__ typedef unsigned __int128 Wide;

}  // namespace

double polyval(const double* c, int n, double t) {
  double p = 0;
  for (int k = n; k >= 1; --k) p = (p + c[k]) * t;
  return p + c[0];
}

namespace {

// The parameter of curve point i (1..100), as it has always been sampled.
double parameter(int i) { return static_cast<double>(static_cast<float>(i - 1) / 100.0f); }

// Up to degree 99: the factored form with exact binomials.
void factored(const Points& p, Points& out) {
  const int n = static_cast<int>(p.x.size()) - 1;
  std::vector<double> cx(p.x.size()), cy(p.x.size());
  Wide binom = 1;
  for (int j = 0; j <= n; ++j) {
    if (j > 0) binom = binom * static_cast<unsigned>(n - j + 1) / static_cast<unsigned>(j);
    const double weight = static_cast<double>(binom);
    cx[static_cast<size_t>(j)] = p.x[static_cast<size_t>(j)] * weight;
    cy[static_cast<size_t>(j)] = p.y[static_cast<size_t>(j)] * weight;
  }
  for (int i = 1; i <= 100; ++i) {
    const double t = parameter(i), f = std::pow(1 - t, n), u = t / (1 - t);
    out.x.push_back(polyval(cx.data(), n, u) * f);
    out.y.push_back(polyval(cy.data(), n, u) * f);
  }
}

// Higher degrees: each Bernstein weight from its logarithm, which does not
// overflow, and underflows only where a weight adds nothing.
void bernstein(const Points& p, Points& out) {
  const int n = static_cast<int>(p.x.size()) - 1;
  std::vector<double> logbinom(p.x.size());
  for (int j = 0; j <= n; ++j)
    logbinom[static_cast<size_t>(j)] = std::lgamma(n + 1.0) - std::lgamma(j + 1.0) - std::lgamma(n - j + 1.0);
  for (int i = 1; i <= 100; ++i) {
    const double t = parameter(i), logt = std::log(t), log1t = std::log1p(-t);
    double x = 0, y = 0;
    for (int j = 0; j <= n; ++j) {
      const double w = j == 0 && t == 0 ? 1.0
                       : t == 0         ? 0.0
                                        : std::exp(logbinom[static_cast<size_t>(j)] + j * logt + (n - j) * log1t);
      x += w * p.x[static_cast<size_t>(j)];
      y += w * p.y[static_cast<size_t>(j)];
    }
    out.x.push_back(x);
    out.y.push_back(y);
  }
}

}  // namespace

void bplot(int ndsnew) {
  const Points& p = ws.points(ws.nds);
  Points out;
  if (p.x.size() <= 100)
    factored(p, out);
  else
    bernstein(p, out);
  ws.edit(ndsnew) = std::move(out);
}
