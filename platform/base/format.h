// printf-style formatting into a std::string, and the numbers of the data
// file, formatted without allocation so that a signal handler may use them.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace base {

// Formats into out; false (out empty) when the format cannot be formatted.
bool vformat(std::string& out, const char* format, va_list args);
// The bytes a number of number_chars, integral_chars or int_chars may take.
inline constexpr size_t NUMBER_SIZE = 32;

// The value as "%g" writes it with the fewest significant digits, from 6 to
// 17, that read back as the same double.
std::string number_text(double value);
// An integral value of up to 15 digits as an integer ("-0" as "0"), any other
// as number_text writes it.
std::string integral_text(double value);

// The same into out, which holds NUMBER_SIZE bytes; the end of the text (no
// terminator). These three allocate nothing and use no locale, so they are
// async-signal-safe.
char* number_chars(double value, char* out);
char* integral_chars(double value, char* out);
// An integer as "%d" writes it.
char* int_chars(long long value, char* out);

}  // namespace base
