#include "src/fit/lsq.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "src/fit/solution.h"
#include "src/fit/transform.h"
#include "src/plot/autoscale.h"
#include "src/workspace.h"

namespace {

// Whether data set d has points, or the refusal when it has none.
bool points(int d, Fit& f) {
  f.refused = nopoints(d);
  return f.refused.empty();
}

bool said(const Fit& f) {
  if (f.refused.empty()) return false;
  console::cprintf("\n %s", f.refused.c_str());
  return true;
}

// The label of a fitted curve: the model's, the order appended to a polynomial's.
void label(int fitype, int op, char (&plbl)[TEXT_SIZE]) {
  if (fitype == POLYNOMIAL) {
    std::snprintf(plbl, sizeof plbl, "polynomial %d", op);
  } else {
    std::snprintf(plbl, sizeof plbl, "%s", model(fitype).label);
  }
}

}  // namespace

std::string nopoints(int d) { return ws.nxy(d) > 0 ? "" : "data set " + std::to_string(d) + " holds no points"; }

Fit fitpoly(int d, int o) {
  Fit f;
  const Points& p = ws.points(d);
  return points(d, f) ? polyfit(p.x, p.y, o) : f;
}

Fit fitlog(int fitype, int d) {
  Fit f;
  f.fitype = fitype;
  if (!points(d, f)) return f;
  const std::vector<double>& x = ws.points(d).x;
  const std::vector<double>& y = ws.points(d).y;
  const Model& m = model(fitype);
  // A fit in y needs the logarithms only of the two points its start takes
  // at least; b·x^a is defined at x = 0 too.
  const bool iny = fitype == EXPONENTIAL_Y || fitype == POWER_Y;
  size_t starts = 0;
  for (size_t i = 0; i < x.size(); ++i) starts += y[i] > 0 && (!m.logx || x[i] > 0);
  const bool logs = !(iny && starts >= 2);
  for (size_t i = 0; i < x.size(); ++i) {
    if (m.logx && (logs || x[i] < 0)) f.refused = nologarithm(static_cast<int>(i) + 1, x[i]);
    if (f.refused.empty() && m.logy && logs) f.refused = nologarithm(static_cast<int>(i) + 1, y[i]);
    if (!f.refused.empty()) return f;
  }
  return logtypefit(fitype, x, y);
}

Fit fitformula(std::shared_ptr<const Formula> formula, const std::vector<double>& start, int d) {
  Fit f;
  f.fitype = FORMULA;
  const Points& p = ws.points(d);
  return points(d, f) ? formulafit(std::move(formula), p.x, p.y, start) : f;
}

namespace {

// The y values of firstds + 1..lastds differ from those of firstds; a point
// that firstds does not have counts as a difference.
bool mismatch(int firstds, int lastds) {
  for (int d = firstds + 1; d <= lastds; ++d) {
    for (int i = 1; i <= ws.nxy(d); ++i) {
      if (i > ws.nxy(firstds) || ws.y(i, d) != ws.y(i, firstds)) return true;
    }
  }
  return false;
}

}  // namespace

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
  const size_t n = static_cast<size_t>(ws.nxy(firstds));
  std::vector<std::span<const double>> columns;
  for (int d = firstds; d <= lastds; ++d) {
    if (static_cast<size_t>(ws.nxy(d)) < n) {
      f.refused = "data set " + std::to_string(d) + " holds fewer points than data set " + std::to_string(firstds);
      return f;
    }
    columns.emplace_back(ws.points(d).x.data(), n);
  }
  return regressfit(columns, ws.points(firstds).y);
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
  // On a log x axis the points are spaced evenly in log x, as the axis
  // draws them: evenly in x, a curve over decades 1e-3 to 1e3 would begin
  // at 10 and leave four of the six decades without it.
  const axis::Axis logx = ws.xscale == AxisScale::Log ? plot_axis(ws, true, 0, 1) : axis::Axis{};
  const bool bydecades = logx.scale == axis::Scale::Log && logx.usable();
  const double span = ws.xmax - ws.xmin;
  for (int i = 1; i <= 100; ++i) {
    const double x = bydecades ? logx.fraction(i / 100.0) : ws.xmin + i * span / 100;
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
  return putcurve(sxfit(fitype, fitype == POLYNOMIAL ? op + 1 : 2), ndsnew, op, true);
}

int putcurve(const Fit& fit, int ndsnew, int op, bool say) {
  const int n = putcurve(fit, ndsnew, op);
  if (!say) return n;
  if (n == 0) {
    console::cputs("\n the curve is not defined anywhere on the x axis");
  } else if (n < 100) {
    console::cprintf("\n the curve is defined at %d of its 100 points; the others are left out", n);
  }
  return n;
}
