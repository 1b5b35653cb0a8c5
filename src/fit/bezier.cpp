// The curve is evaluated in the factored form (1 - t)^n · Σ C(n, j)·P_j·u^j
// with u = t / (1 - t). The binomial coefficients are exact 128-bit integers
// up to degree 99, and the evaluation runs in double precision, where
// (1 - t)^n and u^n stay in range for every degree up to 99 and t <= 0.99.
// All terms of the sum have the sign of their control point, so the result
// keeps double precision relative to the largest control point.
#include "src/fit/bezier.h"

#include <cmath>

#include "src/workspace.h"

namespace {

__extension__ typedef unsigned __int128 Wide;

}  // namespace

double polyval(const double* c, int n, double t) {
  double p = 0;
  for (int k = n; k >= 1; --k) p = (p + c[k]) * t;
  return p + c[0];
}

void bplot(int ndsnew) {
  const int n = ws.nxy[ws.nds] - 1;
  double cx[100], cy[100];
  Wide binom = 1;
  for (int j = 0; j <= n; ++j) {
    if (j > 0) binom = binom * static_cast<unsigned>(n - j + 1) / static_cast<unsigned>(j);
    double weight = static_cast<double>(binom);
    cx[j] = static_cast<double>(ws.x[j + 1][ws.nds]) * weight;
    cy[j] = static_cast<double>(ws.y[j + 1][ws.nds]) * weight;
  }
  for (int i = 1; i <= 100; ++i) {
    double t = static_cast<double>(static_cast<float>(i - 1) / 100.0f);
    double f = std::pow(1 - t, n), u = t / (1 - t);
    ws.x[i][ndsnew] = static_cast<float>(polyval(cx, n, u) * f);
    ws.y[i][ndsnew] = static_cast<float>(polyval(cy, n, u) * f);
  }
  ws.nxy[ndsnew] = 100;
}
