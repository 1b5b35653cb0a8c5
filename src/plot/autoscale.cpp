// The autoscale of a workspace: round limits from its points, and the corner
// of the frame its legend covers least.
#include "src/plot/autoscale.h"

#include <cmath>
#include <vector>

#include "src/plot/axis.h"
#include "src/plot/layout.h"
#include "src/plot/legend.h"
#include "src/plot/logscale.h"
#include "src/plot/timeaxis.h"

namespace {

// The legend stays this far inside the frame, clear of the 5-pixel ticks.
constexpr double MARGIN = 8;

struct Extent {
  double lo = INFINITY, hi = -INFINITY;
  void add(double v) {
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
  }
};

// A position v on axis a to a short decimal that the form and the data file
// show as such (335.9, not 335.8885017421603): to a power of ten at most a
// thousandth of the axis's span, or on a log axis of the value, which moves it
// by less than a pixel.
double short_decimal(const axis::Axis& a, double v) {
  const double span = a.scale == axis::Scale::Log ? std::fabs(v) : std::fabs(a.hi - a.lo);
  if (!(span > 0) || !std::isfinite(span) || !std::isfinite(v)) return v;
  const int e = static_cast<int>(std::floor(std::log10(span / 1000)));
  const double rounded = axis::decimal(std::round(axis::decimal(v, -e)), e);
  return std::isfinite(rounded) ? rounded : v;
}

// The legend's top-left corner, in data units, in the corner of the frame
// that covers the fewest points.
void placelegend(Workspace& w, const axis::Axis& x, const axis::Axis& y) {
  // Points a log axis leaves out cover nothing.
  const auto drawn = [](const axis::Axis& a, double v) { return a.scale != axis::Scale::Log || v > 0; };
  std::vector<legend::Point> page;
  for (int n = 0; n < 10; ++n)
    for (int i = 1; i <= w.nxy(n); ++i)
      if (drawn(x, w.x(i, n)) && drawn(y, w.y(i, n))) page.push_back({x.at(w.x(i, n)), y.at(w.y(i, n))});
  const layout::Legend size = layout::legend(w);
  const legend::Box frame{layout::LEFT, layout::TOP, layout::RIGHT, layout::BOTTOM};
  const legend::Point c =
      legend::corner(frame, layout::MARK + layout::TEXT + size.text, layout::ROW * size.rows, MARGIN, page);
  w.legpos[0] = short_decimal(x, x.value(c.x + layout::MARK));
  w.legpos[1] = short_decimal(y, y.value(c.y));
}

// Round limits of one axis: on a time axis the whole units of its ticks that
// enclose the values, with the step's length as the interval; values beyond
// the calendar's years get a number axis's limits.
bool limits(const Extent& e, bool time, axis::Limits& out) {
  if (!time || !timeaxis::fits(e.lo, e.hi)) return axis::autoscale(e.lo, e.hi, out);
  out.lo = e.lo;
  out.hi = e.hi > e.lo ? e.hi : e.lo + 1;
  timeaxis::enclose(out.lo, out.hi, timeaxis::MAX_TICKS);
  // The step of the widened limits, which the drawing ticks with.
  out.interval = timeaxis::step_seconds(timeaxis::step_for(out.lo, out.hi, timeaxis::MAX_TICKS));
  return true;
}

}  // namespace

bool autoscale(Workspace& w) {
  Extent ex, ey;
  for (int n = 0; n < 10; ++n) {
    for (int i = 1; i <= w.nxy(n); ++i) {
      ex.add(w.x(i, n));
      ey.add(w.y(i, n));
    }
  }
  axis::Limits lx{}, ly{};
  if (!limits(ex, w.xtime, lx) || !limits(ey, w.ytime, ly)) return false;
  w.xmin = lx.lo;
  w.xmax = lx.hi;
  w.xint = lx.interval;
  w.ymin = ly.lo;
  w.ymax = ly.hi;
  w.yint = ly.interval;
  placelegend(w);
  return true;
}

axis::Axis plot_axis(const Workspace& w, bool along_x, double from, double to) {
  double lo = along_x ? w.xmin : w.ymin, hi = along_x ? w.xmax : w.ymax;
  if ((along_x ? w.xscale : w.yscale) != AxisScale::Log) return {lo, hi, from, to, axis::Scale::Linear};
  logscale::Range data;
  for (int n = 0; n < 10; ++n)
    for (double v : along_x ? w.points(n).x : w.points(n).y) data.add(v);
  logscale::limits(data, lo, hi);
  return {lo, hi, from, to, axis::Scale::Log};
}

void placelegend(Workspace& w) {
  placelegend(w, plot_axis(w, true, layout::LEFT, layout::RIGHT), plot_axis(w, false, layout::BOTTOM, layout::TOP));
}
