#include "src/fit/solution.h"

#include <cfloat>
#include <cmath>

#include "platform/console/console.h"
#include "src/workspace.h"

namespace {

double sxd[17];  // the double values behind sx

}  // namespace

bool isfloat(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

void putabb(const Matrix& a, int n) {
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= n + 1; ++c) {
      double v = a[r][c];  // beyond the float range it is held as an infinity
      ws.abb[r][c] = std::fabs(v) > FLT_MAX ? (v > 0 ? HUGE_VALF : -HUGE_VALF) : static_cast<float>(v);
    }
  }
}

bool putsx(const double* s, int n) {
  for (int k = 1; k <= n; ++k) {
    if (!isfloat(s[k])) {
      con::cputs("\n SOLUTION OUT OF RANGE!");
      return false;
    }
  }
  for (int k = 1; k <= n; ++k) {
    sxd[k] = s[k];
    ws.sx[k] = static_cast<float>(s[k]);
  }
  return true;
}

double getsx(int k) { return static_cast<float>(sxd[k]) == ws.sx[k] ? sxd[k] : ws.sx[k]; }
