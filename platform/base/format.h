// printf-style formatting into a std::string.
#pragma once

#include <cstdarg>
#include <string>

namespace base {

// Formats into out; false (out empty) when the format cannot be formatted.
bool vformat(std::string& out, const char* format, va_list args);
// The value as "%g" writes it with the fewest significant digits, from 6 to
// 17, that read back as the same double.
std::string number_text(double value);
// An integral value of up to 15 digits as an integer ("-0" as "0"), any other
// as number_text writes it.
std::string integral_text(double value);

}  // namespace base
