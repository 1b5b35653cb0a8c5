// Fixed-point decimal conversion of the C runtime kind: the digits of a value
// rounded to a given number of places after the point, with the position of the
// point and the sign reported apart.
#pragma once

#include <string>

namespace base {

// Digits of |value| rounded to ndigit (>= 0) places after the point, without
// sign, point or leading zeros; dec receives the number of digits that stand
// before the point (zero or negative below 1) and sign is set for a negative
// value (negative zero included). A value that rounds to zero gives ndigit + 1
// zeros with dec 1. Infinity and NaN give "inf" and "nan" with dec 3.
std::string fcvt(double value, int ndigit, int* dec, int* sign);

}  // namespace base
