// The text-to-number conversions of keyboard and file input: leading blanks,
// an optional sign, digits with an optional point and exponent, stopping at
// the first character that does not fit; no number gives 0.
#pragma once

#include <cstdint>

// The float nearest v into value; false when v lies beyond the float range
// (up to half a unit above the largest float still rounds to it).
bool nearest_float(double v, float& value);
// As a float; magnitudes beyond the float range become infinities.
float text_to_float(const char* text);
// A typed number: false, value untouched, when its magnitude is beyond the
// float range or it names a value that is not finite (inf, nan).
bool typed_float(const char* text, float& value);
// What a number field says when it refuses a typed value.
inline constexpr const char* FLOAT_REFUSED = "not taken: beyond +-3.4e38 or not finite";
// As an integer, keeping the low 16 bits of the value.
int16_t text_to_int16(const char* text);
