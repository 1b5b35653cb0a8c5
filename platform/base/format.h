// printf-style formatting into a std::string.
#pragma once

#include <cstdarg>
#include <string>

namespace base {

// Formats into out; false (out empty) when the format cannot be formatted.
bool vformat(std::string& out, const char* format, va_list args);

}  // namespace base
