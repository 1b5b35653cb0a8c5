// The one mapping from data to page that every output draws through: per
// axis its limits, its scale and the page positions the limits land on; the
// ticks placed in data units by a locator of the scale, then mapped; and the
// round limits an autoscale gives. Page positions are doubles: the raster
// rounds each once (pixel), vector outputs keep them.
#pragma once

#include <cstddef>
#include <vector>

namespace axis {

// How values are spread along an axis: evenly (linear), or evenly in their
// decimal logarithm (log, positive values only).
enum class Scale { Linear, Log };

// The value as the scale spreads it: v itself, or log10(v) (NaN for v <= 0).
double scaled(Scale scale, double v);
// The value whose scaled form is s.
double unscaled(Scale scale, double s);

struct Axis {
  double lo = 0, hi = 1;    // the limits: lo lands on from, hi on to
  double from = 0, to = 1;  // page positions; to < from for a page whose y grows downwards
  Scale scale = Scale::Linear;

  // The page position of v, unrounded; NaN where v has none (not finite,
  // or not positive on a log axis).
  double at(double v) const;
  // The value at page position p (the inverse of at).
  double value(double p) const;
  // The value a fraction f of the way from lo to hi, along the scale.
  double fraction(double f) const;
  // True when the limits can be mapped: finite, distinct, and on a log axis
  // both positive.
  bool usable() const;
};

// The nearest pixel of page position p (halves upwards), held to the 16-bit
// range of the graphics calls; NaN gives the far end.
int pixel(double p);

// More ticks than this on one axis could not be told apart on any page;
// such an axis gets none.
inline constexpr size_t MAX_TICKS = 1000;

// A log axis ticks every decade up to this many decades between its limits;
// beyond, every few decades, so that its labels stay apart.
inline constexpr double MAX_DECADE_STEPS = 20;

// The decades from one tick of a log axis from lo to hi to the next: the
// first of 1, 2, 5, 10, 20, 50, ... that gives at most MAX_DECADE_STEPS
// steps. Minor ticks belong to an axis that ticks every decade.
double decade_step(double lo, double hi);

// The ticks from lo to hi, both included when they are ticks: on a linear
// axis k x interval for every whole k from the first multiple of interval at
// or above lo (a reversed axis with a negative interval counts down from lo
// in the same way); on a log axis the powers of ten a decade step apart
// (see decade_step). Each value is one
// multiplication, so none drifts. A multiple within a millionth of an
// interval of a limit counts as on it. No ticks for an interval that is zero,
// not finite or of the wrong sign, or for more than MAX_TICKS.
std::vector<double> ticks(const Axis& a, double interval);

// Round limits for data from lo to hi: both multiples of an interval of 1, 2
// or 5 x 10^k, 4 to 10 ticks from one to the other, every value held.
struct Limits {
  double lo, hi, interval;
};
// False for data that is not finite or whose round limits would not be.
bool autoscale(double lo, double hi, Limits& out);

// m x 10^e for a whole m and e: by division for negative e, so that 0.1 and
// 0.3 are the doubles nearest those decimals.
double decimal(double m, int e);

}  // namespace axis
