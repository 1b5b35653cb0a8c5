#include "src/fit/lsq.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "src/fit/solution.h"
#include "src/fit/transform.h"
#include "src/workspace.h"

namespace {

// Whether data set d has points, or the refusal when it has none.
bool points(int d, Fit& f) {
  if (ws.nxy(d) > 0) return true;
  f.refused = "data set " + std::to_string(d) + " holds no points";
  return false;
}

bool said(const Fit& f) {
  if (f.refused.empty()) return false;
  console::cprintf("\n %s", f.refused.c_str());
  return true;
}

// The label of a fitted curve; an unknown type keeps the old one.
void label(int fitype, int op, char (&plbl)[TEXT_SIZE]) {
  switch (fitype) {
    case POLYNOMIAL: std::snprintf(plbl, sizeof plbl, "polynomial %d", op); break;
    case LOGARITHMIC: std::strcpy(plbl, "logarithmic"); break;
    case EXPONENTIAL: std::strcpy(plbl, "exponential"); break;
    case POWER: std::strcpy(plbl, "power"); break;
    default: break;
  }
}

}  // namespace

Fit fitpoly(int d, int o) {
  Fit f;
  const Points& p = ws.points(d);
  return points(d, f) ? polyfit(p.x.data(), p.y.data(), ws.nxy(d), o) : f;
}

Fit fitlog(int fitype, int d) {
  Fit f;
  f.fitype = fitype;
  if (!points(d, f)) return f;
  const double* x = ws.points(d).x.data();
  const double* y = ws.points(d).y.data();
  for (int i = 0; i < ws.nxy(d); ++i) {
    if (fitype != EXPONENTIAL) f.refused = nologarithm(i + 1, x[i]);
    if (f.refused.empty() && fitype != LOGARITHMIC) f.refused = nologarithm(i + 1, y[i]);
    if (!f.refused.empty()) return f;
  }
  return logtypefit(fitype, x, y, ws.nxy(d));
}

bool mismatch(int firstds, int lastds) {
  for (int d = firstds + 1; d <= lastds; ++d) {
    for (int i = 1; i <= ws.nxy(d); ++i) {
      if (i > ws.nxy(firstds) || ws.y(i, d) != ws.y(i, firstds)) return true;
    }
  }
  return false;
}

Fit fitregress(int firstds, int lastds) {
  Fit f;
  f.fitype = REGRESSION;
  if (mismatch(firstds, lastds)) {
    f.refused = "Data Sets must have the same dependent (y) variables";
    return f;
  }
  if (lastds < firstds) {
    f.refused = "the last data set is below the first";
    return f;
  }
  if (!points(firstds, f)) return f;
  const int n = ws.nxy(firstds), m = lastds - firstds + 1;
  const double* columns[10];
  for (int r = 0; r < m; ++r) {
    const int d = firstds + r;
    if (ws.nxy(d) < n) {
      f.refused = "data set " + std::to_string(d) + " holds fewer points than data set " + std::to_string(firstds);
      return f;
    }
    columns[r] = ws.points(d).x.data();
  }
  return regressfit(columns, ws.points(firstds).y.data(), n, m);
}

bool curvfit(int o, double& rsquared) {
  const Fit f = fitpoly(ws.nds, o);
  if (said(f) || !putsx(f)) return false;
  rsquared = f.r2;
  return true;
}

bool mlregress(int firstds, int lastds) {
  const Fit f = fitregress(firstds, lastds);
  return !said(f) && putsx(f);
}

int putcurve(const Fit& fit, int ndsnew, int op) {
  Points curve;
  const double span = ws.xmax - ws.xmin;
  for (int i = 1; i <= 100; ++i) {
    const double x = ws.xmin + i * span / 100;
    const double y = fit.at(x);
    if (!std::isfinite(y)) continue;  // undefined there, or beyond the doubles
    curve.x.push_back(x);
    curve.y.push_back(y);
  }
  const int n = static_cast<int>(curve.x.size());
  if (n == 0) return 0;
  ws.edit(ndsnew) = std::move(curve);
  label(fit.fitype, op, ws.plbl[ndsnew]);
  return n;
}

int calcurvfit(int fitype, int ndsnew, int op) {
  const int n = putcurve(sxfit(fitype, fitype == POLYNOMIAL ? op + 1 : 2), ndsnew, op);
  if (n == 0) {
    console::cputs("\n the curve is not defined anywhere on the x axis");
  } else if (n < 100) {
    console::cprintf("\n the curve is defined at %d of its 100 points; the others are left out", n);
  }
  return n;
}
