#include "src/plot/logscale.h"

#include <cmath>
#include <cstdio>

namespace logscale {
namespace {

// The decimal logarithm of a power of ten may come out a hair off the whole
// number; within this it counts as whole.
constexpr double NEAR = 1e-9;

double power(double e) { return std::pow(10.0, e); }

bool positive(double v) { return std::isfinite(v) && v > 0; }

// Written out with its sign column, the decades from 1e-4 to 1e5 take at
// most 7 characters: " 0.0001", " 100000".
constexpr int FIRST_PLAIN = -4, LAST_PLAIN = 5;

std::string plain(int e) {
  if (e >= 0) return " 1" + std::string(static_cast<size_t>(e), '0');
  return " 0." + std::string(static_cast<size_t>(-e - 1), '0') + "1";
}

std::string exponent(int e) {
  char text[16];
  std::snprintf(text, sizeof text, " 1e%c%02d", e < 0 ? '-' : '+', std::abs(e));
  return text;
}

}  // namespace

std::vector<double> minorticks(double lo, double hi, size_t most) {
  if (!positive(lo) || !positive(hi)) return {};
  if (lo > hi) std::swap(lo, hi);
  const double first = std::floor(std::log10(lo) + NEAR), last = std::floor(std::log10(hi) + NEAR);
  if (!std::isfinite(first) || !std::isfinite(last) || (last - first + 1) * 8 > static_cast<double>(most)) return {};
  std::vector<double> out;
  for (double k = first; k <= last; ++k)
    for (int m = 2; m <= 9; ++m) {
      const double v = m * power(k);
      if (v >= lo * (1 - NEAR) && v <= hi * (1 + NEAR)) out.push_back(v);
    }
  return out;
}

std::vector<std::string> decadelabels(const std::vector<double>& decades) {
  std::vector<int> exponents;
  bool fits = true;
  for (double v : decades) {
    exponents.push_back(static_cast<int>(std::lround(std::log10(v))));
    fits = fits && exponents.back() >= FIRST_PLAIN && exponents.back() <= LAST_PLAIN;
  }
  std::vector<std::string> out;
  for (int e : exponents) out.push_back(fits ? plain(e) : exponent(e));
  return out;
}

void Range::add(double v) {
  if (!positive(v)) return;
  if (lo == 0 || v < lo) lo = v;
  if (v > hi) hi = v;
}

bool decades(const Range& data, double& lo, double& hi) {
  if (data.lo == 0) return false;
  const double a = std::floor(std::log10(data.lo) + NEAR), b = std::ceil(std::log10(data.hi) - NEAR);
  lo = power(a == b ? a - 1 : a);
  hi = power(a == b ? b + 1 : b);
  return lo > 0 && std::isfinite(hi);
}

void limits(const Range& data, double& lo, double& hi) {
  if (positive(lo) && positive(hi)) return;
  double dlo = 1, dhi = 10;  // where no value is positive
  decades(data, dlo, dhi);
  const double a = positive(lo) ? lo : dlo, b = positive(hi) ? hi : dhi;
  lo = a < b ? a : dlo;
  hi = a < b ? b : dhi;
}

}  // namespace logscale
