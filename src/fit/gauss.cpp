/*
 * Reduces the 1-based augmented matrix to upper triangular form, passes it to putabb even when a
 * pivot fails, then solves from the last unknown upward.
 */
#include "src/fit/gauss.h"

#include <cmath>
#include <utility>

#include "platform/console/console.h"

namespace {

constexpr double TINY = 1e-10;  // absolute pivot threshold

// Forward elimination; false when a pivot column or the last pivot fails.
bool eliminate(int n, Matrix& a) {
  for (int i = 1; i < n; ++i) {
    int r = i;
    while (r <= n && std::fabs(a[r][i]) < TINY) ++r;
    if (r > n) return false;
    if (r != i) {
      for (int k = 1; k <= n + 1; ++k) std::swap(a[i][k], a[r][k]);
    }
    for (int j = i + 1; j <= n; ++j) {
      double m = a[j][i] / a[i][i];
      // Column i is left out: its entries cancel by construction, so an exact zero is stored
      // below.
      for (int k = i + 1; k <= n + 1; ++k) a[j][k] -= a[i][k] * m;
      a[j][i] = 0;
    }
  }
  // The loop ends at n - 1, so the last pivot is tested here.
  return std::fabs(a[n][n]) >= TINY;
}

}  // namespace

bool gauss(int o, Matrix& a) {
  const int n = o + 1;
  bool solved = eliminate(n, a);
  putabb(a, n);
  if (!solved) {
    con::cputs("\n NO UNIQUE SOLUTION!");
    return false;
  }
  // Slot 0 stays unused, so n may be at most 16.
  double s[17];
  s[n] = a[n][n + 1] / a[n][n];
  for (int i = n - 1; i >= 1; --i) {
    double t = a[i][n + 1];
    for (int k = i + 1; k <= n; ++k) t -= a[i][k] * s[k];
    s[i] = t / a[i][i];
  }
  return putsx(s, n);
}
