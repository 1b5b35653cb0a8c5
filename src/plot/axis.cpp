// The mapping from data to page, the tick locators and the autoscale.
#include "src/plot/axis.h"

#include <cmath>
#include <cstdint>

namespace axis {
namespace {

// A multiple this close to a limit, in intervals, is on it: what the
// rounding of a decimal interval leaves (3 x 0.1 is 0.30000000000000004).
constexpr double NEAR = 1e-6;

std::vector<double> linear_ticks(double lo, double hi, double interval) {
  if (!std::isfinite(interval) || interval == 0 || !((hi - lo) / interval >= 0)) return {};
  const double first = std::ceil(lo / interval - NEAR), last = std::floor(hi / interval + NEAR);
  if (!std::isfinite(first) || !std::isfinite(last) || last - first >= static_cast<double>(MAX_TICKS)) return {};
  // Counted by an integer: beyond 2^53 a double k + 1 is k again. Multiples
  // that round to the same double are one tick.
  std::vector<double> out;
  if (last < first) return out;
  const auto count = static_cast<size_t>(last - first);
  for (size_t i = 0; i <= count; ++i) {
    const double v = (first + static_cast<double>(i)) * interval + 0.0;  // + 0 makes -0 a 0
    if (out.empty() || v != out.back()) out.push_back(v);
  }
  return out;
}

// The exponents of the first and the last power of ten between the limits.
bool decades(double lo, double hi, double& a, double& b) {
  a = std::ceil(std::log10(std::fmin(lo, hi)) - NEAR);
  b = std::floor(std::log10(std::fmax(lo, hi)) + NEAR);
  return std::isfinite(a) && std::isfinite(b);
}

// The powers of ten between the limits whose exponents are multiples of the
// decade step, from lo towards hi.
std::vector<double> log_ticks(double lo, double hi) {
  double a = 0, b = 0;
  if (!decades(lo, hi, a, b)) return {};
  const double step = decade_step(lo, hi);
  std::vector<double> out;
  for (double e = std::ceil(a / step) * step; e <= b; e += step) out.push_back(std::pow(10.0, e));
  if (lo > hi) return {out.rbegin(), out.rend()};
  return out;
}

}  // namespace

double decade_step(double lo, double hi) {
  double a = 0, b = 0;
  if (!decades(lo, hi, a, b)) return 1;
  for (int e = 0;; ++e)
    for (double m : {1.0, 2.0, 5.0})
      if (b - a <= MAX_DECADE_STEPS * decimal(m, e)) return decimal(m, e);
}

double decimal(double m, int e) { return e >= 0 ? m * std::pow(10.0, e) : m / std::pow(10.0, -e); }

double scaled(Scale scale, double v) {
  switch (scale) {
    case Scale::Log: return v > 0 ? std::log10(v) : NAN;
    case Scale::Linear: break;
  }
  return v;
}

double unscaled(Scale scale, double s) {
  switch (scale) {
    case Scale::Log: return std::pow(10.0, s);
    case Scale::Linear: break;
  }
  return s;
}

double Axis::at(double v) const {
  const double s = scaled(scale, v), s0 = scaled(scale, lo);
  if (!std::isfinite(s)) return NAN;
  return from + (s - s0) * ((to - from) / (scaled(scale, hi) - s0));
}

double Axis::value(double p) const {
  const double s0 = scaled(scale, lo);
  return unscaled(scale, s0 + (p - from) * ((scaled(scale, hi) - s0) / (to - from)));
}

double Axis::fraction(double f) const {
  const double s0 = scaled(scale, lo);
  return unscaled(scale, s0 + f * (scaled(scale, hi) - s0));
}

bool Axis::usable() const {
  const double a = scaled(scale, lo), b = scaled(scale, hi);
  return std::isfinite(a) && std::isfinite(b) && a != b && std::isfinite(b - a);
}

int pixel(double p) {
  if (!(p > INT16_MIN)) return p > 0 ? INT16_MAX : INT16_MIN;
  if (p >= INT16_MAX) return INT16_MAX;
  return static_cast<int>(std::floor(p + 0.5));
}

std::vector<double> ticks(const Axis& a, double interval) {
  switch (a.scale) {
    case Scale::Log: return log_ticks(a.lo, a.hi);
    case Scale::Linear: break;
  }
  return linear_ticks(a.lo, a.hi, interval);
}

// The finest interval of 1, 2 or 5 x 10^k whose multiples around the data
// give at most 10 ticks. The interval before it gave more than 10, so this
// one gives at least 4 (a span of 8 of the finer intervals is at least 3.2 of
// the next). Each limit is the multiple nearest the data that holds it.
bool autoscale(double lo, double hi, Limits& out) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return false;
  if (lo == hi) {
    const double d = lo == 0 ? 1 : std::fabs(lo) / 2;
    lo -= d;
    hi += d;
  }
  // Half the span, which a double always holds, starts the search low enough.
  for (int e = static_cast<int>(std::floor(std::log10(hi / 2 - lo / 2))) - 2; e < 310; ++e) {
    for (double m : {1.0, 2.0, 5.0}) {
      const double s = decimal(m, e);
      if (s == 0) continue;  // below the subnormals, where 10^e is 0
      double a = std::floor(lo / s), b = std::ceil(hi / s);
      if (!std::isfinite(a) || !std::isfinite(b) || b - a > 9) continue;
      // The quotients are rounded: a limit may lie one multiple off.
      if (decimal(a * m, e) > lo) --a;
      if (decimal((a + 1) * m, e) <= lo) ++a;
      if (decimal(b * m, e) < hi) ++b;
      if (decimal((b - 1) * m, e) >= hi) --b;
      if (b - a > 9) continue;
      out = {decimal(a * m, e), decimal(b * m, e), s};
      return std::isfinite(out.lo) && std::isfinite(out.hi);
    }
  }
  return false;
}

}  // namespace axis
