// The text-to-number conversions of keyboard and file input: leading blanks,
// an optional sign, digits with an optional point and exponent, stopping at
// the first character that does not fit; no number gives 0.
#pragma once

#include <cstdint>

// As a double, every digit it holds; magnitudes beyond the double range
// become infinities.
double text_to_double(const char* text);
// A typed number: false, value untouched, when its magnitude is beyond the
// double range or it names a value that is not finite (inf, nan).
bool typed_double(const char* text, double& value);
// Whether text, blanks around it aside, is one decimal number and nothing else.
bool whole_number(const char* text);
// What a number field says when it refuses a typed value.
inline constexpr const char* NUMBER_REFUSED = "not taken: beyond +-1.8e308 or not finite";
// As an integer, keeping the low 16 bits of the value.
int16_t text_to_int16(const char* text);
