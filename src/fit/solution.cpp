#include "src/fit/solution.h"

#include <cfloat>
#include <cmath>

#include "platform/console/console.h"
#include "src/workspace.h"

namespace {

Fit kept;  // the fit behind sx

// Where coefficient k of the fit's formula lies in sx: the two-parameter
// models keep the intercept b in sx[1] and the slope a in sx[2].
int slot(int fitype, int k) {
  const bool line = fitype >= LOGARITHMIC && fitype <= POWER_Y;
  return line ? 2 - k : k + 1;
}

}  // namespace

bool putsx(const Fit& fit) {
  for (int k = 0; k < fit.p; ++k) {
    // A coefficient below the normal doubles would be shown as a few digits.
    const double v = fit.coef[k];
    if (!std::isfinite(v) || (v != 0 && std::fabs(v) < DBL_MIN)) {
      console::cprintf("\n %s", OUT_OF_RANGE);
      return false;
    }
  }
  for (int k = 0; k < fit.p; ++k) ws.sx[slot(fit.fitype, k)] = fit.coef[k];
  kept = fit;
  return true;
}

Fit sxfit(int fitype, int p) {
  bool held = kept.fitype == fitype && kept.p == p;
  for (int k = 0; held && k < p; ++k) held = kept.coef[k] == ws.sx[slot(fitype, k)];
  if (held) return kept;
  double coef[Fit::MAXP];
  for (int k = 0; k < p; ++k) coef[k] = ws.sx[slot(fitype, k)];
  return givenfit(fitype, coef, p);
}
