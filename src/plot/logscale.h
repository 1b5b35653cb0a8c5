// What a log axis adds to the mapping: the minor ticks between the decades,
// the decades' labels, and the limits that data gives an axis whose own limits
// cannot be spread by their logarithm.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace logscale {

// The minor ticks from lo to hi (either may be the larger): m x 10^k for m
// of 2 to 9, ascending, none beyond the limits; none for limits that are not
// positive and finite, or when there would be more than most.
std::vector<double> minorticks(double lo, double hi, size_t most = 10000);

// The labels of decade ticks (powers of ten) as the values: written out
// ("0.001", "1000") when every one of them fits 7 characters with its sign
// column, else all as "1e-03", "1e+03". Each has the blank sign column.
std::vector<std::string> decadelabels(const std::vector<double>& decades);

// The smallest and largest positive finite values seen.
struct Range {
  double lo = 0, hi = 0;  // 0: none seen
  void add(double v);
};

// Limits for a log axis from its data: the decades around the positive
// values (one decade on each side of a value that is itself a power of ten
// only when all the data is that value). False when no value is positive.
bool decades(const Range& data, double& lo, double& hi);

// The limits of a log axis: as given where both are positive; else a limit
// that is not positive becomes the data's decade on its side, and both do
// where the one kept would then not lie below the other; 1 and 10 stand for
// the decades of data with no positive value.
void limits(const Range& data, double& lo, double& hi);

}  // namespace logscale
